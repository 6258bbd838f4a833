// The town in the assembled client, against the stand-in with the demo
// scenario: the demo login opens the town from "/empire", and its running
// construction ends with the building one level higher.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <thread>

#include "tests/app/standin_client_fixture.hpp"
#include "town/chantier.hpp"
#include "town/extended_flycam.hpp"
#include "town/follow_mouse.hpp"
#include "town/objets_ville.hpp"

namespace app_test {
namespace {
using testing_support::pressButton;
using testing_support::typeInto;

class TownOnStandin : public ClientOnStandin {
  protected:
    engine::Object* maisons() { return h.scene().findPath("Empire/Ville/MaisonParent"); }
    template <class T>
    std::vector<T*> tous() {
        std::vector<T*> out;
        for (size_t i = 0; maisons() && i < maisons()->childCount(); ++i)
            if (auto* t = maisons()->child(i)->getComponent<T>()) out.push_back(t);
        return out;
    }
};

TEST_F(TownOnStandin, TheDemoLoginOpensTheTownAndItsConstructionEnds) {
    start();
    ASSERT_TRUE(framesUntil(
        [&] { return !testing_support::isShown(h, "CanvasLogin/LoginParent/Chargement"); },
        1.0 / 60, std::chrono::seconds(5)));
    ASSERT_TRUE(pressButton(h, std::string(kLoginPanel) + "/connexionButton"));
    ASSERT_TRUE(typeInto(h, std::string(kLoginForm) + "/LoginUsernameInput", "demo"));
    ASSERT_TRUE(typeInto(h, std::string(kLoginForm) + "/LoginPasswordInput", "demo"));
    ASSERT_TRUE(pressButton(h, std::string(kLoginForm) + "/LoginLoginButton"));
    ASSERT_TRUE(framesUntil([&] { return maisons() && maisons()->find("B112"); }, 1.0 / 60,
                            std::chrono::seconds(5)))
        << "the town was not built";
    auto* vue = h.scene().findPath("Empire/Ville")->getComponent<town::ExtendedFlycam>();
    EXPECT_TRUE(vue->header);
    bool demande = false;
    for (const auto& r : server->requests())
        demande |= r.method == "POST" && r.target == "/empire?id=demo";
    EXPECT_TRUE(demande);
    EXPECT_FALSE(tous<town::CadenasScript>().empty());
    auto sites = tous<town::ConstructeursEncours>();
    ASSERT_EQ(sites.size(), 1u);
    ASSERT_EQ(tous<town::TimerBatment>().size(), 1u);
    const long long plot = sites[0]->id;
    const long long duree = sites[0]->dure;
    EXPECT_EQ(sites[0]->object().name(), "CC" + std::to_string(plot));
    auto* maison = maisons()
                       ->find("B" + std::to_string(plot))
                       ->getComponent<town::MaisonRoyalBehaviourScript>();
    ASSERT_NE(maison, nullptr);
    const std::string avant = maison->niveaubatiementScript->texte();
    ASSERT_TRUE(framesUntil([&] { return !tous<town::FollowMouse>().empty(); }, 1.0 / 60,
                            std::chrono::seconds(2)));

    // Whole seconds until the time is up: the countdown goes, the site takes
    // its workers, and the label reads one more.
    ASSERT_TRUE(framesUntil([&] { return tous<town::ConstructeursEncours>().empty(); }, 1.0,
                            std::chrono::seconds(10)));
    EXPECT_GE(h.time(), static_cast<double>(duree));
    EXPECT_TRUE(tous<town::TimerBatment>().empty());
    for (auto* w : tous<town::FollowMouse>())
        EXPECT_TRUE(w->typebatiment == "m") << "a worker is left";
    EXPECT_EQ(maison->niveaubatiementScript->texte(), std::to_string(std::stoll(avant) + 1));
}

}  // namespace
}  // namespace app_test
