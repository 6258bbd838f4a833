// The alliance directory and diplomacy in the assembled client, against the
// stand-in with the demo scenario, driven by replayed scripts: the directory
// without an alliance and a join request, an alliance founded, its directory
// with the attack and pact buttons, an attack sent, a pact proposed, the
// diplomacy list at the next refresh and a proposal accepted.
#include <gtest/gtest.h>

#include <chrono>
#include <string>

#include "engine/ui/dropdown.hpp"
#include "tests/app/standin_client_fixture.hpp"

namespace app_test {
namespace {

using testing_support::isShown;
using testing_support::objectAt;
using testing_support::textAt;

const std::string kHub = "Canvas/Ecrans/AllianceParent/AlliancesBehaviourScript";
const std::string kVue = kHub + "/SettingsAlliance";
const std::string kAttaqueDiplomatie = "Canvas/Popups/AttaquerAlliance";
const std::string kPacte = "Canvas/Popups/Pacte";

// Row `n` of a list, as a script names it.
std::string cellule(const std::string& liste, int n) {
    return liste + "/Table View Content/Cell " + std::to_string(n);
}

class DiplomatieOnDemo : public ClientOnStandin {
  protected:
    std::string message() { return textAt(h, kHub + "/MessageSuccessPanel/MessageSuccessTexts"); }
    ::testing::AssertionResult presser(const std::string& chemin) {
        return joue("press \"" + chemin + "\"\nframes 1\n");
    }
    bool recu(const std::string& methode, const std::string& cible) {
        for (const auto& r : server->requests())
            if (r.method == methode && r.target == cible) return true;
        return false;
    }
    void choisir(const std::string& liste, int option) {
        engine::Object* o = objectAt(h, liste);
        ASSERT_NE(o, nullptr) << liste;
        o->getComponent<engine::Dropdown>()->setValue(option);
    }
};

TEST_F(DiplomatieOnDemo, JoinFoundAttackProposeAPactAndAcceptOne) {
    ASSERT_TRUE(ouvrirJeuDemo());

    // 1. Without an alliance: the directory, a join request, the pending text.
    ASSERT_TRUE(joue("press Canvas/Header/Menu/AllianceButton\nframes 1\n"));
    const std::string annuaire = kHub + "/ListesAlliances/AlliancesTableView";
    ASSERT_TRUE(attendre([&] { return isShown(h, cellule(annuaire, 2) + "/ListeAlliancePanel"); }));
    EXPECT_TRUE(isShown(h, cellule(annuaire, 0) + "/ListeAlliancePanel/Rejoindre"));
    EXPECT_FALSE(isShown(h, cellule(annuaire, 0) + "/ListeAlliancePanel/Attaquer"));
    EXPECT_TRUE(isShown(h, cellule(annuaire, 1) + "/ListeAlliancePanel/EncoursAllianceText"));
    EXPECT_EQ(textAt(h, cellule(annuaire, 0) + "/ListeAlliancePanel/NomAllianceText"),
              " Les Aigles");
    ASSERT_TRUE(presser(cellule(annuaire, 0) + "/ListeAlliancePanel/Rejoindre"));
    ASSERT_TRUE(attendre([&] { return message() == "Votre demande est envoyée à l'alliance."; }));
    EXPECT_TRUE(recu("GET", "/alliance?id=demo&rechercher&nom_alliance=Les%20Aigles"));
    ASSERT_TRUE(presser(kHub + "/MessageSuccessPanel/Fermer"));

    // 2. An alliance founded: its own directory, an attack and a pact for each
    // alliance but the one already in a pact, and the placeholder row last.
    const std::string creation = kHub + "/CreationAlliancePanel/DetailleCreationAlliancePanel";
    ASSERT_TRUE(joue("press " + kHub + "/ButtonCreerAllianceButton\nframes 1\ntype " + creation +
                     "/CreeationAllianceNomInput Les Lions\nframes 1\npress " + creation +
                     "/CreeationAllianceCreerButton\nframes 1\n"));
    ASSERT_TRUE(attendre([&] { return isShown(h, kVue); }));
    ASSERT_TRUE(presser(kHub + "/MessageSuccessPanel/Fermer"));
    ASSERT_TRUE(presser(kVue + "/BtnListeAlliance"));
    const std::string autres = kVue + "/Listes/AlliancesTableView";
    ASSERT_TRUE(attendre([&] { return isShown(h, cellule(autres, 3) + "/AucuneAlliancePanel"); }));
    EXPECT_TRUE(isShown(h, cellule(autres, 0) + "/ListeAlliancePanel/Attaquer"));
    EXPECT_TRUE(isShown(h, cellule(autres, 0) + "/ListeAlliancePanel/Pacte"));
    EXPECT_FALSE(isShown(h, cellule(autres, 0) + "/ListeAlliancePanel/Rejoindre"));
    EXPECT_FALSE(isShown(h, cellule(autres, 1) + "/ListeAlliancePanel/Pacte"));

    // 3. The attack: refused with no share chosen, sent with one.
    ASSERT_TRUE(presser(cellule(autres, 0) + "/ListeAlliancePanel/Attaquer"));
    ASSERT_TRUE(
        attendre([&] { return textAt(h, kAttaqueDiplomatie + "/AttaqueSorciereText") == "Artilleuses"; }));
    EXPECT_TRUE(recu("POST", "/alliance/attaque?id=demo&id_alliance=a7"));
    ASSERT_TRUE(presser(kAttaqueDiplomatie + "/AttaqueButton"));
    const std::string texteAttaque = kAttaqueDiplomatie + "/MessageSuccessPanel/MessageSuccessTexts";
    ASSERT_TRUE(attendre(
        [&] { return textAt(h, texteAttaque) == "Choisissez au moins une part de vos troupes."; }));
    ASSERT_TRUE(presser(kAttaqueDiplomatie + "/MessageSuccessPanel/Fermer"));
    choisir(kAttaqueDiplomatie + "/AttaqueSofasdeTelvioOrvanelDropdown", 3);
    choisir(kAttaqueDiplomatie + "/percent", 2);
    ASSERT_TRUE(presser(kAttaqueDiplomatie + "/AttaqueButton"));
    ASSERT_TRUE(attendre(
        [&] { return textAt(h, texteAttaque) == "L'attaque contre l'alliance est lancée."; }));
    EXPECT_TRUE(
        recu("POST",
             "/alliance/attaque?id=demo&id_alliance=a7&lieu=terrain&percent=40&soldate=0&fugasse=0"
             "&feu=0&concierge=0&barbare=0&tueuse=0&tank=3&artilleuse=0"));
    // Its message, over the whole window, read before the popup's close.
    ASSERT_TRUE(presser(kAttaqueDiplomatie + "/MessageSuccessPanel/Fermer"));
    ASSERT_TRUE(presser(kAttaqueDiplomatie + "/BtnClose"));
    h.frame();
    EXPECT_EQ(objectAt(h, kAttaqueDiplomatie), nullptr);

    // 4. A pact proposed to the same alliance.
    ASSERT_TRUE(presser(cellule(autres, 0) + "/ListeAlliancePanel/Pacte"));
    ASSERT_TRUE(attendre([&] {
        return textAt(h, kPacte + "/PactePanel/PacteAllianceHeader") == "Proposer un pacte";
    }));
    choisir(kPacte + "/PactePanel/PacteDropdown", 1);
    ASSERT_TRUE(presser(kPacte + "/PactePanel/PacteEnvoyerButton"));
    const std::string textePacte = kPacte + "/MessageSuccessPanel/MessageSuccessTexts";
    ASSERT_TRUE(attendre(
        [&] { return textAt(h, textePacte) == "Votre proposition de pacte est envoyée."; }));
    EXPECT_TRUE(
        recu("POST", "/alliance/Pacte?id=demo&diplomatie&nom_alliance=Les%20Aigles&statut=1"));
    ASSERT_TRUE(presser(kPacte + "/MessageSuccessPanel/Fermer"));
    ASSERT_TRUE(presser(kPacte + "/BtnFermerPacte"));
    h.frame();
    EXPECT_EQ(objectAt(h, kPacte), nullptr);

    // 5. The diplomacy page: its list comes with the next refresh, the new
    // proposal pending, Sogolon's to accept.
    ASSERT_TRUE(presser(kVue + "/OngletDiplomatieAlliance"));
    const std::string pactes =
        kVue + "/DiplomatieAlliance/PacteAllianceparents/PacteAllianceTableView";
    ASSERT_TRUE(attendre([&] { return objectAt(h, cellule(pactes, 3)) != nullptr; }, 0.25));
    h.frame();
    const std::string sogolon = cellule(pactes, 1) + "/DiplomatiePactePanel";
    EXPECT_EQ(textAt(h, cellule(pactes, 3) + "/DiplomatiePactePanel/DiplomatieDetailPacteAlliance"),
              " Les Aigles");
    EXPECT_TRUE(
        isShown(h, cellule(pactes, 3) + "/DiplomatiePactePanel/DiplomatiEncoursPacteButtonText"));
    EXPECT_TRUE(isShown(h, sogolon + "/DiplomatieAccepterPacteButton"));
    EXPECT_EQ(objectAt(h, cellule(pactes, 0) + "/DiplomatiePactePanel/DiplomatieDetailPacte")
                  ->getComponent<engine::Text>()
                  ->color,
              glm::vec4(0, 0, 1, 1));

    // 6. Accepted: the server's message, and the pact in force at a later copy.
    ASSERT_TRUE(presser(sogolon + "/DiplomatieAccepterPacteButton"));
    ASSERT_TRUE(attendre([&] { return message() == "Le pacte est accepté."; }));
    EXPECT_TRUE(recu("GET", "/alliance?id=demo&diplomatie&accepter_pacte=p2"));
    ASSERT_TRUE(attendre(
        [&] {
            return objectAt(h, sogolon) && isShown(h, sogolon) &&
                   !isShown(h, sogolon + "/DiplomatieAccepterPacteButton");
        },
        0.25));
    EXPECT_TRUE(isShown(h, sogolon + "/DiplomatieAnnulerPacteButton"));
}

}  // namespace
}  // namespace app_test
