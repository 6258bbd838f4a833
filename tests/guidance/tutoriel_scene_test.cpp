// The tutorial end to end, in the assembled client on the real transport
// against the stand-in's demo scenario: a quick sign-up founds a new empire,
// the header offers the tutorial, and the player follows it through its nine
// stages with the screen's buttons.
#include <gtest/gtest.h>

#include <chrono>
#include <string>

#include "engine/ui/button.hpp"
#include "guidance/tutoriel.hpp"
#include "tests/app/standin_client_fixture.hpp"

namespace app_test {
namespace {

using testing_support::isShown;
using testing_support::pressButton;
using testing_support::textAt;

constexpr const char* kTuto = "Canvas/Ecrans/TutoParent";
constexpr const char* kConseil = "Canvas/Header/MessageZimor";

class TutorielSurLaDemo : public ClientOnStandin {
  protected:
    guidance::Tutoriel* tutoriel() {
        engine::Object* racine = h.scene().findPath(kTuto);
        return racine ? racine->getComponent<guidance::Tutoriel>() : nullptr;
    }

    // Waits for the reply that shows this stage's figures.
    bool stade(long long statut) {
        return attendre([&] { return tutoriel()->Tableau["tuto"]["statut"].entier() == statut; });
    }
    bool etapeDuStade5(long long bois, long long terre) {
        return attendre([&] {
            auto tuto = tutoriel()->Tableau["tuto"];
            return tuto["statut"].entier() == 5 && tuto["champsCauris"].entier() == bois &&
                   tuto["champsOr"].entier() == terre;
        });
    }
    // Waits for the next reply after a press.
    bool apres(const std::string& bouton) {
        const std::string avant = tutoriel()->Tableau.json();
        if (!pressButton(h, bouton)) return false;
        return attendre([&] { return tutoriel()->Tableau.json() != avant; });
    }

    std::vector<bool> drapeaux() {
        std::vector<bool> out;
        for (auto* b : tutoriel()->boutons()) out.push_back(*b && (*b)->interactable);
        return out;
    }
};

TEST_F(TutorielSurLaDemo, ANewEmpireIsLedThroughEveryStageAndGetsEveryButtonBack) {
    // A quick sign-up, then the empire's name.
    start();
    ASSERT_TRUE(attendre([&] { return !isShown(h, "CanvasLogin/LoginParent/Chargement"); }));
    ASSERT_TRUE(pressButton(h, std::string(kLoginPanel) + "/connexionButton"));
    ASSERT_TRUE(pressButton(h, std::string(kLoginForm) + "/LoginRegisterButton"));
    ASSERT_TRUE(attendre([&] {
        return isShown(h, kCreationPanel) && !isShown(h, std::string(kCreationPanel) + "/Chargement");
    }));
    ASSERT_TRUE(testing_support::typeInto(h, std::string(kCreationPanel) + "/CreerEmpireInput", "Songhai"));
    ASSERT_TRUE(pressButton(h, std::string(kCreationPanel) + "/CreerEmpireButton"));
    ASSERT_TRUE(attendre([&] { return gameOpen(); }));

    // The home reply of a new empire offers the tutorial.
    ASSERT_TRUE(attendre([&] { return isShown(h, "Canvas/Header/Menu/TutoButton"); }));
    ASSERT_TRUE(pressButton(h, "Canvas/Header/Menu/TutoButton"));
    ASSERT_TRUE(stade(1));
    EXPECT_TRUE(isShown(h, kConseil));
    EXPECT_NE(textAt(h, std::string(kConseil) + "/MessageZimorText").find("Bienvenue"), std::string::npos);

    // The advisor stages move on with the advisor's close button.
    for (long long s = 2; s <= 5; ++s) {
        SCOPED_TRACE(s);
        ASSERT_TRUE(pressButton(h, std::string(kConseil) + "/FermerZimor"));
        EXPECT_FALSE(isShown(h, kConseil));
        ASSERT_TRUE(stade(s));
        EXPECT_TRUE(isShown(h, kConseil));
    }

    // Stage 5: the wood view's arrow and highlight, the hint in the town, and
    // only the wood button to press; the advisor closes through the hub.
    EXPECT_FALSE(isShown(h, std::string(kConseil) + "/FermerZimor"));
    ASSERT_TRUE(pressButton(h, std::string(kHubButtons) + "/FermerPanelZimor"));
    EXPECT_FALSE(isShown(h, kConseil));
    EXPECT_TRUE(isShown(h, std::string(kHubButtons) + "/BtnAfficherRessourcesC/CaurisFleche"));
    EXPECT_TRUE(isShown(h, std::string(kHubButtons) + "/BtnAfficherRessourcesC/CaurisLimiere"));
    EXPECT_TRUE(isShown(h, "Empire/Tutoriel/RessourcesParent/Cauris"));
    EXPECT_TRUE(isShown(h, "Empire/Tutoriel/CaurisFlecheP"));
    std::vector<bool> seulBois(19, false);
    seulBois[0] = true;
    EXPECT_EQ(drapeaux(), seulBois);
    EXPECT_FALSE(pressButton(h, std::string(kHeaderMenu) + "/ArmeeButton"));
    EXPECT_FALSE(pressButton(h, std::string(kHubButtons) + "/BtnGlobals"));
    EXPECT_TRUE(isShown(h, kTuto));

    // The fields open one by one (the stand-in moves on at each "Suivant").
    ASSERT_TRUE(apres(std::string(kTuto) + "/BtnSuivant"));
    ASSERT_TRUE(etapeDuStade5(1, 0));
    EXPECT_TRUE(isShown(h, std::string(kHubButtons) + "/BtnAfficherRessourcesO/OrFleche"));
    EXPECT_FALSE(isShown(h, std::string(kHubButtons) + "/BtnAfficherRessourcesC/CaurisFleche"));
    for (int k = 0; k < 3; ++k) ASSERT_TRUE(apres(std::string(kTuto) + "/BtnSuivant"));
    // All four open: the gift, whose button moves on to stage 6.
    ASSERT_TRUE(isShown(h, std::string(kTuto) + "/CadeauPanel"));
    EXPECT_EQ(textAt(h, std::string(kTuto) + "/CadeauPanel/CadeauCaurisPanelText"), "+200 bois");
    ASSERT_TRUE(apres(std::string(kTuto) + "/CadeauPanel/CadeauButton"));
    ASSERT_TRUE(stade(6));
    EXPECT_TRUE(isShown(h, std::string(kHeaderMenu) + "/ArmeeButton/ArmeeFleche"));

    // Stages 6, 7 and 8, each without and then with its task done.
    for (long long s = 6; s <= 8; ++s) {
        SCOPED_TRACE(s);
        ASSERT_TRUE(apres(std::string(kTuto) + "/BtnSuivant"));
        ASSERT_TRUE(isShown(h, std::string(kTuto) + "/CadeauPanel"));
        if (s == 8) {
            // The assembly raised: every button is given back.
            EXPECT_EQ(drapeaux(), std::vector<bool>(19, true));
        }
        ASSERT_TRUE(apres(std::string(kTuto) + "/CadeauPanel/CadeauButton"));
    }
    ASSERT_TRUE(stade(9));
    EXPECT_EQ(drapeaux(), std::vector<bool>(19, true));
    ASSERT_TRUE(pressButton(h, std::string(kConseil) + "/FermerZimor"));
    ASSERT_TRUE(stade(0));
    // The tutorial is over: the home poll no longer offers it.
    ASSERT_TRUE(attendre([&] { return !isShown(h, "Canvas/Header/Menu/TutoButton"); }, 0.25));
    EXPECT_EQ(drapeaux(), std::vector<bool>(19, true));
    for (const std::string& line : h.log.texts())
        EXPECT_EQ(line.find("Error downloading"), std::string::npos) << line;
}

}  // namespace
}  // namespace app_test
