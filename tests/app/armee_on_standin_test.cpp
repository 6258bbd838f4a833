// The army road in the assembled client, against the stand-in with the demo
// scenario: the hub's army button shows the army screen (the tutorial's arrow
// at the button hidden), the workers' panel opens their detail, a
// recruitment goes out and counts down 90 seconds, and its end asks the
// server once; the detail's moves choose an origin and a destination, and a
// move sent after a periodic refresh carries the places chosen before it.
#include "empire_paths.hpp"
#include <gtest/gtest.h>

#include <chrono>
#include <string>

#include "shell/screen_manager.hpp"
#include "social/alliances_behaviour_script.hpp"
#include "tests/app/standin_client_fixture.hpp"
#include "warfare/my_armees.hpp"
#include "warfare/setting_detail_armee.hpp"

namespace app_test {
namespace {

using std::chrono::seconds;
constexpr double kDtArmee = 1.0 / 60;
constexpr const char* kEcranArmee = "Canvas/Ecrans/armeeParent";
constexpr const char* kDetail = "Canvas/Popups/SettingdetailarmeeBehaviourScript";
constexpr const char* kMoves = "Canvas/Popups/MyArmees";

class ArmeeOnStandin : public ClientOnStandin {
  protected:
    bool montre(const std::string& chemin) { return testing_support::isShown(h, chemin); }
    std::string texte(const std::string& chemin) { return testing_support::textAt(h, chemin); }
    // A place chosen as the player does: the list opened, an option tapped.
    ::testing::AssertionResult choisir(const std::string& liste, int index) {
        glm::vec2 centre{};
        if (auto r = testing_support::screenCentre(h, liste, centre); !r) return r;
        testing_support::tap(h, centre);
        engine::Dropdown* d = testing_support::objectAt(h, liste)->getComponent<engine::Dropdown>();
        engine::Object* options = d ? d->listObject() : nullptr;
        if (!options) return ::testing::AssertionFailure() << liste << " did not open";
        return testing_support::pressButton(h, options->child(static_cast<size_t>(index))->path());
    }
};

TEST_F(ArmeeOnStandin, ArmyDetailRecruitmentWithItsCountdownEndThenAMoveAfterARefresh) {
    ASSERT_TRUE(ouvrirJeuDemo());

    // 1. The hub's army button: the screen, with the server's captions and locks.
    ASSERT_TRUE(joue(std::string("press ") + kHeaderMenu + "/ArmeeButton\nframes 1\n"));
    ASSERT_TRUE(montre(kEcranArmee));
    auto* hub = h.scene().findComponent<shell::ScreenManager>();
    ASSERT_NE(hub, nullptr);
    EXPECT_FALSE(hub->ArmeeFleche && hub->ArmeeFleche->activeSelf());
    const std::string ecran = kEcranArmee;
    ASSERT_TRUE(attendre([&] {
            return texte(ecran +
                         "/SofasdeKelbruPatrevoDulveskPanel/"
                         "MonArmeTextSofasdeKelbruPatrevoDulveskTitre") ==
                   "Sofas de Kelbrun Patrevo Dulvesk";
        }));
    EXPECT_TRUE(montre(ecran + "/NiagouwasPanel/NiagouwaLock"));
    EXPECT_FALSE(montre(ecran + "/Chargement"));
    EXPECT_GE(recus("/myarmy?id=demo"), 1u);
    // The alliance hub's way to the army is this screen's root.
    auto allies = h.scene().root().getComponentsInChildren<social::AlliancesBehaviourScript>(true);
    ASSERT_EQ(allies.size(), 1u);
    EXPECT_EQ(allies[0]->SettingsArmees.get(), testing_support::objectAt(h, kEcranArmee));

    // 2. The workers' detail, asked by the army screen.
    ASSERT_TRUE(joue("press " + ecran + "/OuvriersPanel\n"));
    const std::string detail = kDetail;
    ASSERT_TRUE(attendre([&] { return texte(detail + "/SofasInputHeader") == "Ouvrière"; }));
    EXPECT_EQ(recus("/army/detailarmy?id=demo&nom=ouvriere"), 1u);
    EXPECT_EQ(texte(detail + "/nombretotalText"), "48 / 120");
    EXPECT_TRUE(montre(detail + "/BtArmes"));

    // 3. A recruitment: accepted, its countdown from 90 s, the header's food.
    ASSERT_TRUE(joue("press " + detail + "/Bte\n"));
    ASSERT_TRUE(attendre([&] {
            return texte(detail + "/MessageSuccessPanel/MessageSuccessTexts") ==
                   "Recrutement lancé.";
        }));
    EXPECT_EQ(
        recus("/army/"
              "detailarmy?id=demo&recrutement=recrutement&type=ouvriere&nombre=10&nom=ouvriere"),
        1u);
    // The food the recruitment left, ten workers at 30 taken.
    EXPECT_EQ(texte("Canvas/Header/Stocks/NourritureText"), "1800");
    h.frame(kDtArmee);
    EXPECT_EQ(texte(detail + "/SofasTextHorloge"), "00:01:30");
    ASSERT_TRUE(joue("press " + detail + "/MessageSuccessPanel/Fermer\n"));
    const std::string fin = "/army/detailarmy?id=demo&type=ouvriere&nombre=10&nom=ouvriere";
    ASSERT_TRUE(attendre([&] { return texte(detail + "/SofasTextHorloge") == "00:00:01"; }, 0.25));
    EXPECT_EQ(recus(fin), 0u);
    // Its end: one request, whose reply brings the recruits to the lodge
    // (the stand-in's own 90 seconds run too).
    server->responder().advanceClock(std::chrono::seconds(90));
    ASSERT_TRUE(
        attendre([&] { return texte(detail + "/NbLogeText") == "40"; }, 0.25));
    EXPECT_EQ(recus(fin), 1u);
    ASSERT_TRUE(attendre([&] { return curl.inFlight() == 0; }, 0.25));
    h.runFor(100, 0.25);
    EXPECT_EQ(recus(fin), 1u);

    // 4. The moves: from the dome to the territory, sent after a refresh.
    ASSERT_TRUE(joue("press " + detail + "/BtDeplacer\n"));
    const std::string moves = kMoves;
    ASSERT_TRUE(
        attendre([&] { return texte(moves + "/SofaHeader") == "Deplacement de Ouvrière"; }));
    ASSERT_TRUE(attendre([&] { return curl.inFlight() == 0; }));
    const std::string ouverture = "/myarmy/deplacement?id=demo&TypeSofa=ouvriere";
    EXPECT_EQ(recus(ouverture), 2u) << "its opening and its first refresh";
    ASSERT_TRUE(choisir(moves + "/DeplacementDeLaDropdown", 2));
    ASSERT_TRUE(choisir(moves + "/DeplacementVersDropdown", 3));
    auto* m = h.scene().findComponent<warfare::MyArmees>();
    ASSERT_NE(m, nullptr);
    EXPECT_EQ(m->DeplacementSlider->maxValue, 12.0f);
    m->DeplacementSlider->setValue(5);
    // A refresh after the choices, answered. At least one: on a loaded
    // machine the next one may leave before this one's reply comes.
    ASSERT_TRUE(attendre([&] { return recus(ouverture) >= 3 && curl.inFlight() == 0; }, 0.25));
    h.frame(kDtArmee);
    EXPECT_EQ(m->DeplacementDeLaDropdown->value(), 2);
    EXPECT_EQ(m->DeplacementVersDropdown->value(), 3);
    ASSERT_TRUE(joue("press " + moves + "/BtnDeplacer\n"));
    const std::string deplacer =
        "/myarmy/"
        "deplacement?id=demo&move&nombre=5&type=ouvriere&origine=2&destination=3&TypeSofa=ouvriere";
    ASSERT_TRUE(attendre([&] {
            return texte(moves + "/MessageSuccessPanel/MessageSuccessTexts") ==
                   "Tes troupes sont en route.";
        }));
    EXPECT_EQ(recus(deplacer), 1u);
}

// tests/app/armee_walk.txt replayed from the client's first frame, as
// `empire --script` runs it: the army, the workers' recruitment and their
// move from the dome to the territory.
TEST_F(ArmeeOnStandin, TheArmyWalkRecruitsAndMovesTheWorkers) {
    std::string error;
    auto script =
        app::Script::load(std::string(EMPIRE_SOURCE_DIR) + "/tests/app/armee_walk.txt", error);
    ASSERT_TRUE(script) << error;
    start();
    ASSERT_EQ(rejouer(*script), app::Script::Status::Done) << script->error();
    EXPECT_EQ(
        recus("/army/"
              "detailarmy?id=demo&recrutement=recrutement&type=ouvriere&nombre=10&nom=ouvriere"),
        1u);
    EXPECT_TRUE(h.log.contains("script: Canvas/Header/Stocks/NourritureText = 1800"));
    EXPECT_TRUE(h.log.contains("script: Canvas/Popups/MyArmees/NbreSofasdeplaces = 5"));
    EXPECT_EQ(recus("/myarmy/"
                    "deplacement?id=demo&move&nombre=5&type=ouvriere&origine=2&destination=3&"
                    "TypeSofa=ouvriere"),
              1u);
    EXPECT_TRUE(
        h.log.contains("script: Canvas/Popups/MyArmees/MessageSuccessPanel/MessageSuccessTexts = "
                       "Tes troupes sont en route."));
}

}  // namespace
}  // namespace app_test
