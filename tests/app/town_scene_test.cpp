// The town in the assembled client, against the stand-in with the demo
// scenario: the demo login opens the town from "/empire", and its running
// construction ends with the building one level higher; taps, the harvest
// and the beings, scripted.
#include "empire_paths.hpp"
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <thread>

#include "app/script.hpp"
#include "engine/world/camera.hpp"
#include "engine/world/navigation.hpp"
#include "shell/header.hpp"
#include "shell/screen_manager.hpp"
#include "tests/app/standin_client_fixture.hpp"
#include "town/chantier.hpp"
#include "town/extended_flycam.hpp"
#include "town/follow_mouse.hpp"
#include "town/objets_ville.hpp"

namespace app_test {
namespace {

using testing_support::isShown;

class TownOnStandin : public ClientOnStandin {
  protected:
    template <class T>
    std::vector<T*> tous() {
        std::vector<T*> out;
        for (size_t i = 0; maisons() && i < maisons()->childCount(); ++i)
            if (auto* t = maisons()->child(i)->getComponent<T>()) out.push_back(t);
        return out;
    }
};

TEST_F(TownOnStandin, TheDemoLoginOpensTheTownAndItsConstructionEnds) {
    ASSERT_TRUE(loginAsDemo());
    ASSERT_TRUE(attendre([&] { return maisons() && maisons()->find("B112"); }))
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
    ASSERT_TRUE(attendre([&] { return !tous<town::FollowMouse>().empty(); }));

    // Whole seconds until the time is up: the countdown goes, the site takes
    // its workers, and the label reads one more.
    ASSERT_TRUE(attendre([&] { return tous<town::ConstructeursEncours>().empty(); }, 1.0));
    EXPECT_GE(h.time(), static_cast<double>(duree));
    EXPECT_TRUE(tous<town::TimerBatment>().empty());
    for (auto* w : tous<town::FollowMouse>())
        EXPECT_TRUE(w->typebatiment == "m") << "a worker is left";
    EXPECT_EQ(maison->niveaubatiementScript->texte(), std::to_string(std::stoll(avant) + 1));
}

// In the demo town the running site's workers walk from their granary to the
// site, wait there and walk back.
TEST_F(TownOnStandin, ASitesWorkerWalksToTheSiteWaitsAndWalksBack) {
    ASSERT_TRUE(loginAsDemo());
    ASSERT_TRUE(attendre([&] { return maisons() && maisons()->find("B112"); }));
    town::FollowMouse* f = nullptr;
    ASSERT_TRUE(attendre([&] {
            for (auto* w : tous<town::FollowMouse>())
                if (w->gameObjects && w->gameObjects->name().rfind("CC", 0) == 0 && w->_agent)
                    f = w;
            return f != nullptr;
        }, 1.0 / 30));
    engine::Ref<town::FollowMouse> ouvrier = *f;
    const glm::vec3 site = f->gameObjects->transform().position();
    auto aPlat = [](glm::vec3 v) { return glm::vec2(v.x, v.z); };
    ASSERT_TRUE(attendre([&] { return ouvrier && ouvrier->boolean == 1; }, 1.0 / 30));
    EXPECT_LT(glm::distance(aPlat(ouvrier->transform().position()), aPlat(site)), 3.0f);
    const double arrivee = h.time();
    ASSERT_TRUE(attendre([&] { return ouvrier && ouvrier->boolean == 0; }, 1.0 / 30));
    EXPECT_GT(h.time() - arrivee, 5.0);
    EXPECT_LT(glm::distance(aPlat(ouvrier->_agent->destination()),
                            aPlat(ouvrier->departpossition)),
              1.0f);
}

// A replayed script: the wood view, a tap on a wood field with produce, a
// drag; the harvest's one request writes the header's stocks.
TEST_F(TownOnStandin, AScriptedTapHarvestsAndTheCameraStaysInTheWoodView) {
    ASSERT_TRUE(enVille());
    std::string error;
    auto script = app::Script::parse(std::string("press ") + kHubButtons +
                                         "/BtnAfficherRessourcesC\n"
                                         "frames 3\n"
                                         "tapworld Empire/Ville/Champs/C1\n"
                                         "frames 3\n",
                                     error);
    ASSERT_TRUE(script) << error;
    engine::Object* camera = h.scene().findPath("Main Camera");
    ASSERT_NE(camera, nullptr);
    glm::vec3 vueBois{0.0f};
    app::Script::Status status = app::Script::Status::Running;
    for (int i = 0; i < 60 && status == app::Script::Status::Running; ++i) {
        status = script->beforeFrame(h.scene());
        h.frame();
        if (i == 2) vueBois = camera->transform().position();
    }
    ASSERT_EQ(status, app::Script::Status::Done) << script->error();
    auto recoltes = [&] {
        size_t n = 0;
        for (const auto& r : server->requests())
            n += r.method == "POST" &&
                 r.target == "/ressources/recolteressources?id=demo&type=bois&emplacement=1";
        return n;
    };
    auto* header = h.scene().findComponent<shell::Header>();
    ASSERT_NE(header, nullptr);
    ASSERT_TRUE(attendre([&] { return header->CaurisText->text == "1290"; }));
    EXPECT_EQ(recoltes(), 1u);
    EXPECT_EQ(header->OrText->text, "860");
    EXPECT_EQ(vueBois, shell::kVueBois.position);
    EXPECT_EQ(camera->transform().position(), vueBois);

    // A drag to the right brings z back toward the town's bounds.
    auto drag = app::Script::parse("drag 640 360 900 360\nframes 3\n", error);
    ASSERT_TRUE(drag) << error;
    status = app::Script::Status::Running;
    for (int i = 0; i < 60 && status == app::Script::Status::Running; ++i) {
        status = drag->beforeFrame(h.scene());
        h.frame();
    }
    ASSERT_EQ(status, app::Script::Status::Done) << drag->error();
    EXPECT_LT(camera->transform().position().z, vueBois.z);
    EXPECT_FLOAT_EQ(camera->transform().position().y, 40.6f);
}

// tests/app/town_walk.txt replayed from the client's first frame, as
// `empire --script` runs it: once the player has answered the header's
// prompts, which lie over the screen's centre after the login, a tap on the
// being "mori" shows the prediction screen with its page alone; its close
// button closes it, the wood view's field is harvested and the wheel zooms.
TEST_F(TownOnStandin, TheTownWalkTapsMoriThenHarvests) {
    std::string error;
    auto script =
        app::Script::load(std::string(EMPIRE_SOURCE_DIR) + "/tests/app/town_walk.txt", error);
    ASSERT_TRUE(script) << error;
    const std::string ecran = std::string(kScreens) + "/BonusPredictionParent";
    const char* etres[] = {"mori", "colo", "tourabou", "djina"};
    // What the prediction screen showed while it was up.
    std::vector<std::string> vus;
    start();
    const app::Script::Status status = rejouer(*script, [&] {
        if (isShown(h, ecran) && vus.empty())
            for (const char* e : etres)
                if (isShown(h, ecran + "/BonusPrediction/Pages/" + e)) vus.push_back(e);
    });
    ASSERT_EQ(status, app::Script::Status::Done) << script->error();
    EXPECT_EQ(vus, std::vector<std::string>{"mori"});
    EXPECT_FALSE(isShown(h, ecran));
    size_t recoltes = 0;
    for (const auto& r : server->requests())
        recoltes += r.target == "/ressources/recolteressources?id=demo&type=bois&emplacement=1";
    EXPECT_EQ(recoltes, 1u);
    EXPECT_TRUE(h.log.contains("script: Canvas/Header/Stocks/CaurisText = 1290"));
    // The wood view's field of view, 8, less a notch of 10, held at 4.
    EXPECT_FLOAT_EQ(h.scene().findPath("Main Camera")->getComponent<engine::Camera>()->fieldOfView,
                    4.0f);
}

}  // namespace
}  // namespace app_test
