// The running actions in the assembled client, against the stand-in with the
// demo scenario: the hub's button shows the counters (an unknown kind's slot
// hidden), a counter opens its kind's list with the rows the stand-in sends,
// the next poll makes the list again beside the first copy, and the first
// copy goes 10 seconds after it came.
#include <gtest/gtest.h>

#include <chrono>
#include <string>

#include "tests/app/client_fixture.hpp"
#include "tests/app/standin_client_fixture.hpp"
#include "town/actions_en_cours.hpp"
#include "town/lignes_actions_en_cours.hpp"

namespace app_test {
namespace {

using std::chrono::seconds;
constexpr const char* kEcran = "Canvas/Ecrans/ActionEnCoursParent";

class ActionsEnCoursOnStandin : public ClientOnStandin {
  protected:
    std::string compteur(int i) {
        const std::string n = std::to_string(i);
        return std::string(kEcran) + "/Compteurs/EnCours" + n + "/ImageEncours" + n;
    }
    size_t listes(const std::string& cible) {
        size_t n = 0;
        for (const auto& r : server->requests()) n += r.method == "GET" && r.target == cible;
        return n;
    }
};

TEST_F(ActionsEnCoursOnStandin, CountersThenAListOfRowsMadeAgainAtTheNextPoll) {
    ASSERT_TRUE(ouvrirJeuDemo());
    ASSERT_TRUE(joue(std::string("press ") + kHubButtons + "/BtnActionEnCours\nframes 1\n"));
    ASSERT_TRUE(testing_support::isShown(h, kEcran));
    auto* ecran = h.scene().findComponent<town::ActionsEnCours>();
    ASSERT_NE(ecran, nullptr);

    // 1. The counters, in the reply's order, each its list's length (one
    // construction, the granary's); the unknown kind's slot hidden.
    ASSERT_TRUE(attendre([&] { return testing_support::textAt(h, compteur(0) + "/EnCoursText0") == " 1"; }));
    EXPECT_GE(recus("/empire/construction?id=demo"), 1u);
    const char* textes[] = {" 1", " 1", " 1", " 1", nullptr, " 1", " 2"};
    for (int i = 0; i < 7; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(testing_support::isShown(h, compteur(i)), textes[i] != nullptr);
        if (textes[i]) {
            EXPECT_EQ(testing_support::textAt(h, compteur(i) + "/EnCoursText" + std::to_string(i)), textes[i]);
        }
    }
    EXPECT_EQ(ecran->ImageEncours[1]->sprite, ecran->SpriteEncours[3]);

    // 2. The hunting counter opens the hunting list, which fetches its rows;
    // pressed a second after the screen's poll, so that the next poll's copy
    // comes a second before the first copy's 10 s are up.
    h.runFor(1.0);
    ASSERT_TRUE(joue("press " + compteur(1) + "\n"));
    const double ouverture = h.time();
    const std::string parent = std::string(kEcran) + "/LesActionsEnCoursPanel/ChassesEnCoursPanl/parentsChassesEnCours";
    engine::Object* copies = testing_support::objectAt(h, parent);
    ASSERT_NE(copies, nullptr);
    ASSERT_TRUE(testing_support::isShown(h, parent));
    auto lignes = [&] { return copies->getComponentsInChildren<town::Chasser>(); };
    // Replies come over frames that hardly move the clock.
    ASSERT_TRUE(attendre([&] { return !lignes().empty(); }));
    EXPECT_EQ(listes("/empire/construction/chasse?id=demo"), 1u);
    EXPECT_EQ(lignes()[0]->ChasserVousAvezText->text, " Vous avez envoyé 40 ouvrières à la chasse");
    EXPECT_EQ(lignes()[0]->ChasserfinText->text, " fin à 03:45");
    ASSERT_EQ(copies->childCount(), 1u);
    engine::Ref<engine::Object> premiere(copies->child(0));

    // 3. The next poll makes a second copy, which fetches the rows again.
    const double poll = ecran->temps + 10.0;
    while (h.time() <= poll + 0.05) h.frame(0.05);
    ASSERT_TRUE(attendre([&] { return listes("/empire/construction/chasse?id=demo") == 2; }));
    EXPECT_EQ(copies->childCount(), 2u);
    EXPECT_TRUE(premiere);

    // 4. The first copy goes 10 s after it came; the second stays.
    while (h.time() <= ouverture + 10.05) h.frame(0.05);
    EXPECT_FALSE(premiere);
    EXPECT_EQ(copies->childCount(), 1u);
    ASSERT_TRUE(attendre([&] { return lignes().size() == 1; }));
}

}  // namespace
}  // namespace app_test
