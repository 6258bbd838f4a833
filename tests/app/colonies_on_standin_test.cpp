// The colonies in the assembled client, against the stand-in with the demo
// scenario: the hub's colonies held, a colony freed with its message on the
// screen's panel; its holder's card, a spying with 3 spies and a liberation
// with a threshold of 90 %; the header's colonisation screen, its 5-second
// refresh and the rebellion.
#include <gtest/gtest.h>

#include <chrono>
#include <string>

#include "tests/app/standin_client_fixture.hpp"
#include "tests/support/ui_driver.hpp"
#include "warfare/colonies.hpp"
#include "warfare/decoloniser.hpp"

namespace app_test {
namespace {

using std::chrono::seconds;
constexpr const char* kEcran = "Canvas/Ecrans/MesColoniesParent";
constexpr const char* kInfo = "Canvas/Ecrans/InfColonisationParent";

class ColoniesOnStandin : public ClientOnStandin {
  protected:
    std::string texte(const std::string& chemin) { return testing_support::textAt(h, chemin); }
    size_t gets(const std::string& cible) {
        size_t n = 0;
        for (const auto& r : server->requests()) n += r.method == "GET" && r.target == cible;
        return n;
    }
    bool recuDebut(const std::string& debut) {
        for (const auto& r : server->requests())
            if (r.method == "POST" && r.target.rfind(debut, 0) == 0) return true;
        return false;
    }
    warfare::Colonies* ligne(const std::string& colonie) {
        for (auto* c : h.scene().root().getComponentsInChildren<warfare::Colonies>())
            if (c->Colonie && c->Colonie->text == " " + colonie && c->object().activeInHierarchy()) return c;
        return nullptr;
    }
};

TEST_F(ColoniesOnStandin, ColoniesHeldSpyingLiberationAndTheColonisationSuffered) {
    ASSERT_TRUE(ouvrirJeuDemo());
    const std::string ecran = kEcran;

    // 1. The hub's colonies held: the screen's success, its two lists.
    ASSERT_TRUE(joue(std::string("press ") + kHubButtons + "/BtnMesColoniesC\nframes 1\n"));
    ASSERT_TRUE(testing_support::isShown(h, ecran));
    ASSERT_TRUE(attendre([&] { return texte(ecran + "/MessageSuccessPanel/MessageSuccessText") == "Vous dominez 2 colonies."; }));
    EXPECT_EQ(recus("/army/MesColonies?id=demo"), 1u);
    ASSERT_TRUE(attendre([&] { return ligne("Sanké") != nullptr; }));
    ASSERT_TRUE(joue("press " + ecran + "/MessageSuccessPanel/Fermer\nframes 1\n"));

    // 2. Sanké freed: a GET, its message on the screen's panel.
    ASSERT_TRUE(testing_support::pressButton(h, ligne("Sanké")->ActionButton->object().path()));
    ASSERT_TRUE(attendre([&] { return texte(ecran + "/MessageSuccessPanel/MessageSuccessText") == "La colonie Sanké est libérée."; }));
    EXPECT_TRUE(testing_support::isShown(h, ecran + "/MessageSuccessPanel"));
    EXPECT_EQ(gets("/army/MesColonies?id=demo&free=21"), 1u);
    ASSERT_TRUE(joue("press " + ecran + "/MessageSuccessPanel/Fermer\nframes 1\n"));

    // 3. Its holder's card, then the spying: the screen filled, 3 spies sent.
    ASSERT_TRUE(testing_support::pressButton(h, ligne("Sanké")->ProfilButton->object().path()));
    ASSERT_TRUE(attendre([&] { return testing_support::isShown(h, "Canvas/Popups/Profil/Actions/EspionnerButton") &&
                                           !testing_support::isShown(h, "Canvas/Popups/Profil/Chargement"); }));
    ASSERT_TRUE(joue("press Canvas/Popups/Profil/Actions/EspionnerButton\n"));
    const std::string espion = "Canvas/Popups/Espionnage";
    ASSERT_TRUE(attendre([&] { return texte(espion + "/EspionnageText") == "Espionner l'armée de cette colonie"; }));
    EXPECT_EQ(recus("/espionner?id=demo&colonie=21"), 1u);
    EXPECT_TRUE(testing_support::isShown(h, espion + "/EspionnageDjinetigi/EspionnageDjinetigiServiceSecretLabel"));
    EXPECT_FALSE(testing_support::isShown(h, espion + "/EspionnageDjinetigi/EspionnageDjinetigiEspionnerButton"));
    EXPECT_TRUE(testing_support::isShown(h, espion + "/EspionnageColomassa/EspionnageColomassaEspionnerButton"));
    ASSERT_TRUE(joue("type " + espion + "/EspionnageInput 3\npress " + espion + "/LancerEspionnageButton\n"));
    ASSERT_TRUE(attendre([&] { return texte(espion + "/MessageSuccessPanel/MessageSuccessTexts") == "Vos espions sont en route."; }));
    // Sent to the colony the screen opened for.
    EXPECT_EQ(recus("/espionner?id=demo&colonie=21&envoyer&nombre=3"), 1u);
    // Its message, over the whole window, read first.
    ASSERT_TRUE(joue("press " + espion + "/MessageSuccessPanel/Fermer\npress " + espion +
                     "/DestroyScriptInstance\nframes 1\n"));

    // 4. The card's decolonisation, sent with a threshold of 90 %.
    ASSERT_TRUE(joue("press Canvas/Popups/Profil/Actions/DecoloniserButton\n"));
    const std::string deco = "Canvas/Popups/DecoloniserBehaviour";
    ASSERT_TRUE(attendre([&] { return texte(deco + "/decoRappelTitreText") == "Choisissez vos troupes et le seuil de perte avant repli."; }));
    auto* panneau = testing_support::objectAt(h, deco)->getComponent<warfare::DecoloniserBehaviour>();
    ASSERT_NE(panneau, nullptr);
    panneau->percent->setValue(7);
    panneau->bandes[0].Input->setValue(5);
    ASSERT_TRUE(joue("press " + deco + "/BtnDecoloniser\n"));
    ASSERT_TRUE(attendre([&] { return texte(deco + "/MessageSuccessPanel/MessageSuccessTexts") == "Vos troupes partent libérer la colonie."; }));
    EXPECT_TRUE(recuDebut("/colonisations/decoloniser?id=demo&colonie=17&percent=90&soldate=5&"));
    ASSERT_TRUE(joue("press " + deco + "/MessageSuccessPanel/Fermer\npress " + deco +
                     "/DestroyScriptInstance\npress Canvas/Popups/Profil/Fermer\nframes 1\n"));

    // 5. The header's colonisation screen: the report, a refresh after 5 s, the rebellion.
    ASSERT_TRUE(joue(std::string("press ") + kHeaderMenu + "/InfoColonisationButton\nframes 1\n"));
    const std::string info = kInfo;
    ASSERT_TRUE(attendre([&] { return texte(info + "/InfoColonisationRapportCommun").rfind("Votre empire est colonisé", 0) == 0; }));
    const size_t avant = recus("/army/infoColonisation?id=demo");
    ASSERT_TRUE(attendre([&] { return recus("/army/infoColonisation?id=demo") > avant; }, 0.25));
    ASSERT_TRUE(joue("press " + info + "/InfoColonisationSeRebelleButton\n"));
    ASSERT_TRUE(attendre([&] { return texte(info + "/InfoColonisationRapportCommun").rfind("Votre peuple se soulève", 0) == 0; }));
    EXPECT_EQ(recus("/army/infoColonisation?id=demo&rebellion"), 1u);
}

}  // namespace
}  // namespace app_test
