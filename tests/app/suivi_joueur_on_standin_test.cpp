// The demo follows the player, in the assembled client against the stand-in:
// each walk plays an area's actions and checks what the next replies and the
// screens show. An upgrade takes the price its panel showed, which the next
// home poll confirms, and runs in the running actions with a countdown that
// moves and ends; a chat line sent joins the list; a renamed empire shows in
// the header; the spies and the convoy name the colony tapped; a new player
// plays under its own pseudo and empire, and demo's stays demo's.
#include <gtest/gtest.h>

#include <chrono>
#include <optional>
#include <string>
#include <vector>

#include "common/champs.hpp"
#include "engine/ui/slider.hpp"
#include "guidance/parametrage.hpp"
#include "engine/world/transform.hpp"
#include "shell/header.hpp"
#include "social/lignes_tchat.hpp"
#include "tests/app/standin_client_fixture.hpp"
#include "town/actions_en_cours.hpp"
#include "town/extended_flycam.hpp"
#include "town/lignes_actions_en_cours.hpp"
#include "town/settings_detail_batiment.hpp"

namespace app_test {
namespace {

using std::chrono::seconds;
using testing_support::isShown;
using testing_support::objectAt;
using testing_support::textAt;

constexpr const char* kActions = "Canvas/Ecrans/ActionEnCoursParent";
constexpr const char* kDetail = "Canvas/Popups/SettingsDetailBatiment";

struct Stocks {
    std::string bois, terre, pierre, nourriture;
    bool operator==(const Stocks&) const = default;
};

std::ostream& operator<<(std::ostream& out, const Stocks& s) {
    return out << s.bois << "/" << s.terre << "/" << s.pierre << "/" << s.nourriture;
}

// The whole number a text ends with (" 300" is 300).
long long nombre(const std::string& texte) {
    const size_t debut = texte.find_first_of("0123456789");
    return debut == std::string::npos ? -1 : std::stoll(texte.substr(debut));
}

class SuiviJoueur : public ClientOnStandin {
  protected:
    shell::Header* header() { return h.scene().findComponent<shell::Header>(); }
    Stocks stocks() {
        auto* b = header();
        return {b->CaurisText->text, b->OrText->text, b->FerText->text, b->NourritureText->text};
    }
    // The header's next home poll applied (its figures in).
    ::testing::AssertionResult prochainAccueil() {
        const double avant = header()->temps;
        const size_t recues = recus("/connexion/Accueil?id=" + pseudo_);
        if (!attendre([&] { return header()->temps > avant; }, 0.25))
            return ::testing::AssertionFailure() << "no home poll";
        return attendre([&] { return recus("/connexion/Accueil?id=" + pseudo_) > recues && curl.inFlight() == 0; });
    }
    std::string pseudo_ = "demo";
};

// ---- the town ----

class VilleSuitLeJoueur : public SuiviJoueur {
  protected:
    std::string compteur(int i) {
        const std::string n = std::to_string(i);
        return std::string(kActions) + "/Compteurs/EnCours" + n + "/ImageEncours" + n;
    }
    // The rows of the constructions list now shown (the latest copy's).
    std::vector<town::Construction*> chantiers() {
        engine::Object* parent = objectAt(
            h, std::string(kActions) + "/LesActionsEnCoursPanel/ConstructionsEnCoursPanl/parentsConstructionsEnCours");
        if (!parent || parent->childCount() == 0) return {};
        return parent->child(parent->childCount() - 1)->getComponentsInChildren<town::Construction>();
    }
    town::Construction* chantier(const std::string& nom) {
        for (auto* c : chantiers())
            if (c->ConstructionTnomText->text == " " + nom) return c;
        return nullptr;
    }
};

TEST_F(VilleSuitLeJoueur, AnUpgradeCostsWhatItsPanelShowedAndRunsInTheActionsUntilItsLevelRises) {
    ASSERT_TRUE(enVille());
    ASSERT_TRUE(prochainAccueil());
    const Stocks avant = stocks();
    EXPECT_EQ(avant, (Stocks{"1200", "860", "640", "2100"}));

    // 1. The warehouse on 58: its ring, then its panel, with the price of
    // its next level.
    ASSERT_NO_FATAL_FAILURE(viser(58));
    ASSERT_TRUE(rejouer("tapworld Empire/Ville/Emplacements/58\nframes 2\n"
                        "press SettingsDetailBatimentMin/Canvas2/PanelBouton/AmeliorerButton\nframes 2\n"));
    auto* panneau = h.scene().findComponent<town::SettingsDetailBatiment>();
    ASSERT_NE(panneau, nullptr);
    ASSERT_TRUE(attendre([&] { return !panneau->BatimentTextCout[0]->text.empty(); }));
    EXPECT_EQ(panneau->BatimentHeader->text, "Entrepôt");
    EXPECT_EQ(panneau->BatimentButtonText->text, "Améliorer au niveau 3");
    const long long prix[] = {nombre(panneau->BatimentTextCout[0]->text), nombre(panneau->BatimentTextCout[1]->text),
                              nombre(panneau->BatimentTextCout[2]->text),
                              nombre(panneau->BatimentTextCout[3]->text)};
    EXPECT_EQ(prix[0], 300);
    const auto moins = [&](const std::string& stock, long long p) { return std::to_string(std::stoll(stock) - p); };
    const Stocks apres{moins(avant.bois, prix[0]), moins(avant.terre, prix[1]), moins(avant.pierre, prix[2]),
                       moins(avant.nourriture, prix[3])};

    // 2. The upgrade: the reply's stocks in the header, those less the price
    // shown; the next home poll says the same.
    ASSERT_TRUE(rejouer(std::string("press ") + kDetail + "/BatimentBachgrand/BatimentButton\nframes 2\n"));
    ASSERT_TRUE(attendre([&] { return panneau->MessageSuccessTexts->text == "Construction lancée."; }));
    EXPECT_EQ(recus("/batiments/detailbatiments?id=demo&action=construction&emplacement=58"), 1u);
    EXPECT_EQ(stocks(), apres);
    ASSERT_TRUE(prochainAccueil());
    EXPECT_EQ(stocks(), apres);
    // A second press while it runs takes nothing.
    ASSERT_TRUE(rejouer(std::string("press ") + kDetail + "/MessageSuccessPanel/Fermer\npress " + kDetail +
                        "/BatimentBachgrand/BatimentButton\nframes 2\n"));
    ASSERT_TRUE(attendre([&] { return panneau->MessageSuccessTexts->text == "Une construction est déjà en cours ici."; }));
    ASSERT_TRUE(prochainAccueil());
    EXPECT_EQ(stocks(), apres);
    // The refusal, over the whole window, read before the panel's close.
    ASSERT_TRUE(rejouer(std::string("press ") + kDetail + "/MessageSuccessPanel/Fermer\npress " +
                        kDetail + "/DestroyScriptInstance\nframes 2\n"));

    // 3. The running actions count it beside the granary's, and list it with
    // a countdown that moves from one refresh to the next.
    ASSERT_TRUE(rejouer(std::string("press ") + kHubButtons + "/BtnActionEnCours\nframes 1\n"));
    ASSERT_TRUE(attendre([&] { return textAt(h, compteur(0) + "/EnCoursText0") == " 2"; }));
    ASSERT_TRUE(rejouer("press " + compteur(0) + "\nframes 1\n"));
    ASSERT_TRUE(attendre([&] { return chantier("Entrepôt niveau 3") != nullptr; }));
    EXPECT_NE(chantier("Grenier niveau 4"), nullptr);
    const std::string reste = chantier("Entrepôt niveau 3")->ConstructionTempsEncoursText->text;
    EXPECT_LE(reste, " 00:00:30");
    EXPECT_GE(reste, " 00:00:25");
    server->responder().advanceClock(seconds(12));
    auto* ecran = h.scene().findComponent<town::ActionsEnCours>();
    ASSERT_NE(ecran, nullptr);
    const double poll = ecran->temps;
    ASSERT_TRUE(attendre([&] {
        auto* c = chantier("Entrepôt niveau 3");
        return ecran->temps > poll && c && c->ConstructionTempsEncoursText->text != reste;
    }, 0.25));
    EXPECT_LT(chantier("Entrepôt niveau 3")->ConstructionTempsEncoursText->text, reste);

    // 4. Its end: the row goes, the counter follows, the level rises; the
    // panel offers the next level at its next price.
    server->responder().advanceClock(seconds(20));
    const double poll2 = ecran->temps;
    ASSERT_TRUE(attendre([&] { return ecran->temps > poll2 && !chantiers().empty() && !chantier("Entrepôt niveau 3"); }, 0.25));
    ASSERT_TRUE(attendre([&] { return textAt(h, compteur(0) + "/EnCoursText0") == " 1"; }, 0.25));
    EXPECT_EQ(server->responder().document("ville/58/emplacementniveau").dump(), "3");
    EXPECT_EQ(server->responder().document("batiments/58/bois").dump(), R"("400")");
    EXPECT_EQ(server->responder().document("batiments/58/ameliorerAuNiveau").dump(), R"("Améliorer au niveau 4")");
}

// ---- the chat and the empire's name ----

TEST_F(SuiviJoueur, AChatLineSentJoinsTheListAndARenamedEmpireShowsInTheHeader) {
    ASSERT_TRUE(ouvrirJeuDemo());
    const std::string tchat = "Canvas/Ecrans/TchatParent";
    const std::string lignes =
        tchat + "/DiscussionTchatGeneral/parentsDiscussion/TchatGeneralTableView/Table View Content/Cell ";
    ASSERT_TRUE(joue("press Canvas/Header/Menu/TchatButton\nframes 1\n"));
    ASSERT_TRUE(attendre([&] { return objectAt(h, lignes + "3") && !isShown(h, tchat + "/Chargement"); }));
    EXPECT_EQ(objectAt(h, lignes + "4"), nullptr);
    ASSERT_TRUE(joue("type " + tchat + "/TchatGeneral/TchatTexteInput Qui vient à Niani ?\nframes 1\npress " +
                     tchat + "/TchatGeneral/BtnEnvoyer\nframes 1\n"));
    ASSERT_TRUE(attendre([&] { return recus("/tchat?id=demo&send&message=Qui%20vient%20%C3%A0%20Niani%20%3F") == 1; }));
    // The next copy of the list holds it last, as the reader's own line.
    auto derniere = [&]() -> std::optional<common::Valeur> {
        engine::Object* copies = objectAt(h, tchat + "/DiscussionTchatGeneral/parentsDiscussion");
        if (!copies || copies->childCount() == 0) return std::nullopt;
        auto cellules = copies->child(copies->childCount() - 1)->getComponentsInChildren<social::DiscussionTchatBehaviourScript>();
        if (cellules.empty() || !cellules[0]->Tableau) return std::nullopt;
        const common::ReponseServeur& reponse = *cellules[0]->Tableau;
        return reponse[reponse.taille() - 1];
    };
    ASSERT_TRUE(attendre([&] { auto l = derniere(); return l && (*l)["contenu"].texte() == "Qui vient à Niani ?"; }, 0.25));
    EXPECT_EQ((*derniere())["pseudo"].texte(), "demo");
    EXPECT_EQ((*derniere())["user"].texte(), (*derniere())["id_user"].texte());
    ASSERT_TRUE(joue("press " + tchat + "/DestroyScriptInstance\nframes 1\n"));

    // The empire renamed from the hub: the header names it at its next poll.
    ASSERT_EQ(header()->NomEmpireText->text, "Empire du Mandé");
    const std::string renommer = "Canvas/Ecrans/RenommerEmpireParent";
    ASSERT_TRUE(joue(std::string("press ") + kHubButtons + "/BtnRenommerEmpire\nframes 1\n"));
    ASSERT_TRUE(attendre([&] { return !isShown(h, renommer + "/Chargement"); }));
    ASSERT_TRUE(testing_support::replaceText(h, renommer + "/EmpirenameInput", "Royaume de Kaabu"));
    ASSERT_TRUE(joue("press " + renommer + "/EmpirerenameButton\nframes 1\n"));
    ASSERT_TRUE(attendre([&] {
        return textAt(h, renommer + "/MessageSuccessPanel/MessageSuccessTexts") == "Votre empire a été renommé.";
    }));
    ASSERT_TRUE(prochainAccueil());
    EXPECT_EQ(header()->NomEmpireText->text, "Royaume de Kaabu");
}


// ---- targets, spies and convoys ----

// Soumaoro's marker: the espionage screen and the convoy name his own colony,
// asked for and sent under its own identifier; the spies sent leave the
// count and come back; a convoy within the stocks and the capacity leaves.
TEST_F(SuiviJoueur, TheTargetTappedIsTheOneSpiedOnAndSentAConvoy) {
    ASSERT_TRUE(ouvrirJeuDemo());
    const std::string marqueurs = "ConquerantCarte/conquerantMarents";
    ASSERT_TRUE(joue("press Canvas/Header/Menu/ConquerantButton\nframes 1\n"));
    ASSERT_TRUE(attendre([&] { return objectAt(h, marqueurs + "/Soumaoro") != nullptr; }));
    ASSERT_TRUE(joue("tapworld " + marqueurs + "/Soumaoro\nframes 1\n"));
    ASSERT_TRUE(attendre([&] { return isShown(h, "Combattant/Canvas2/EspionnerButton"); }));
    ASSERT_TRUE(joue("press Combattant/Canvas2/EspionnerButton\nframes 1\n"));
    const std::string espion = "Canvas/Popups/Espionnage";
    ASSERT_TRUE(attendre([&] { return textAt(h, espion + "/EspionnageEmpireText") == "Colonie Sosso de l'empire Soumaoro"; }));
    EXPECT_EQ(recus("/espionner?id=demo&colonie=40"), 1u);
    EXPECT_EQ(textAt(h, espion + "/EspionnagePointText"), "Vous possédez 12 espions");
    ASSERT_TRUE(joue("type " + espion + "/EspionnageInput 5\npress " + espion + "/LancerEspionnageButton\nframes 1\n"));
    ASSERT_TRUE(attendre([&] { return textAt(h, espion + "/EspionnagePointText") == "Vous possédez 7 espions"; }));
    EXPECT_EQ(recus("/espionner?id=demo&colonie=40&envoyer&nombre=5"), 1u);
    // More than are left: refused, none taken.
    ASSERT_TRUE(joue("press " + espion + "/MessageSuccessPanel/Fermer\nframes 1\n"));
    ASSERT_TRUE(testing_support::replaceText(h, espion + "/EspionnageInput", "9"));
    ASSERT_TRUE(joue("press " + espion + "/LancerEspionnageButton\nframes 1\n"));
    ASSERT_TRUE(attendre([&] {
        return textAt(h, espion + "/MessageSuccessPanel/MessageSuccessTexts") == "Vous n'avez pas autant d'espions.";
    }));
    EXPECT_EQ(textAt(h, espion + "/EspionnagePointText"), "Vous possédez 7 espions");
    // They come back a minute later.
    server->responder().advanceClock(seconds(60));
    EXPECT_EQ(server->responder().document("espions/nombre").dump(), "12");
    ASSERT_TRUE(joue("press " + espion + "/MessageSuccessPanel/Fermer\npress " + espion + "/DestroyScriptInstance\nframes 1\n"));

    // The convoy from the same marker: opened and sent for colony 40.
    ASSERT_TRUE(joue("press Canvas/Header/Menu/ConquerantButton\nframes 1\n"));
    if (!isShown(h, "ConquerantCarte")) {
        ASSERT_TRUE(joue("press Canvas/Header/Menu/ConquerantButton\nframes 1\n"));
    }
    ASSERT_TRUE(attendre([&] { return objectAt(h, marqueurs + "/Soumaoro") != nullptr; }));
    ASSERT_TRUE(joue("tapworld " + marqueurs + "/Soumaoro\nframes 1\n"));
    ASSERT_TRUE(attendre([&] { return isShown(h, "Combattant/Canvas2/ConvoiterButton"); }));
    ASSERT_TRUE(joue("press Combattant/Canvas2/ConvoiterButton\nframes 1\n"));
    const std::string convoi = "Canvas/Popups/Convoiter";
    ASSERT_TRUE(attendre([&] {
        return textAt(h, convoi + "/EnvoyerRessourcessNomEmpireHeader") == "Colonie de Sosso" &&
               !isShown(h, convoi + "/Chargement");
    }));
    EXPECT_EQ(recus("/marche/convoiter?id=demo&colonie=40"), 1u);
    EXPECT_EQ(textAt(h, convoi + "/EnvoyerRessourcessQuantiteRessource"), "Capacité restante : 5000");
    ASSERT_TRUE(joue("type " + convoi + "/EnvoyerRessourcessQuantitedeCaurisInput 150\npress " + convoi +
                     "/EnvoyerRessourcessEnvoyerLeConvoiButton\nframes 1\n"));
    ASSERT_TRUE(attendre([&] {
        return textAt(h, convoi + "/MessageSuccessPanel/MessageSuccessTexts") == "Votre convoi est en route vers Sosso.";
    }));
    EXPECT_EQ(recus("/marche/convoiter?id=demo&convois&colonie=40&id_colonie=40&bois=150&terre=&pierre=&nourriture="), 1u);
    EXPECT_EQ(textAt(h, convoi + "/EnvoyerRessourcessQuantiteRessource"), "Capacité restante : 4850");
    // Its wood left the stocks: the next home poll shows it.
    ASSERT_TRUE(prochainAccueil());
    EXPECT_EQ(header()->CaurisText->text, "1050");
}

// ---- the army and the workers ----

TEST_F(SuiviJoueur, RecruitsJoinTheCountAtTheirEndAndWorkersSetToAHarvestLeaveTheFreeOnes) {
    ASSERT_TRUE(ouvrirJeuDemo());
    const std::string ecran = "Canvas/Ecrans/armeeParent";
    const std::string detail = "Canvas/Popups/SettingdetailarmeeBehaviourScript";
    ASSERT_TRUE(joue(std::string("press ") + kHeaderMenu + "/ArmeeButton\nframes 1\n"));
    ASSERT_TRUE(attendre([&] { return !isShown(h, ecran + "/Chargement"); }));
    ASSERT_TRUE(joue("press " + ecran + "/OuvriersPanel\n"));
    ASSERT_TRUE(attendre([&] { return textAt(h, detail + "/SofasInputHeader") == "Ouvrière"; }));
    EXPECT_EQ(textAt(h, detail + "/nombretotalText"), "48 / 120");
    EXPECT_EQ(textAt(h, detail + "/SofasTextCoutNour"), "Coût en nourriture : 30");
    ASSERT_TRUE(joue("press " + detail + "/Bte\n"));
    ASSERT_TRUE(attendre([&] { return textAt(h, detail + "/MessageSuccessPanel/MessageSuccessTexts") == "Recrutement lancé."; }));
    // The header's food, and the next poll's, less ten times the 30 shown:
    // the button recruits ten.
    EXPECT_EQ(header()->NourritureText->text, "1800");
    ASSERT_TRUE(prochainAccueil());
    EXPECT_EQ(header()->NourritureText->text, "1800");
    // Its end: ten more.
    server->responder().advanceClock(seconds(90));
    ASSERT_TRUE(attendre([&] { return textAt(h, detail + "/nombretotalText") == "58 / 120"; }, 0.25));
    ASSERT_TRUE(joue("press " + detail + "/MessageSuccessPanel/Fermer\npress " + detail +
                     "/DestroyScriptInstance\nframes 1\n"));

    // The wood harvest set from 5 to 18 workers: the territory counts 13 fewer free.
    const std::string territoire = "Canvas/Ecrans/TerritoireParent/TrerritoireParent";
    ASSERT_TRUE(joue(std::string("press ") + kHeaderMenu + "/TerritoireButton\n"));
    ASSERT_TRUE(attendre([&] { return textAt(h, territoire + "/ouvrieresLibresText") == "Ouvrières libres : 40"; }));
    ASSERT_TRUE(joue("press " + territoire + "/BtnOuvrierRecolte_bois\n"));
    ASSERT_TRUE(attendre([&] { return textAt(h, "Canvas/Popups/OuviersRecolte/NombresText") == " 5 / 20"; }));
    ASSERT_TRUE(attendre([&] { return curl.inFlight() == 0; }));
    auto* curseur = objectAt(h, "Canvas/Popups/OuviersRecolte/mainSlider")->getComponent<engine::Slider>();
    ASSERT_NE(curseur, nullptr);
    curseur->setValue(18);
    ASSERT_TRUE(joue("press Canvas/Popups/OuviersRecolte/Valider\n"));
    ASSERT_TRUE(attendre([&] {
        return textAt(h, "Canvas/Popups/OuviersRecolte/MessageSuccessPanel/MessageSuccessTexts") ==
               "18 ouvrières récoltent désormais cette ressource.";
    }));
    ASSERT_TRUE(attendre([&] { return textAt(h, territoire + "/ouvrieresLibresText") == "Ouvrières libres : 27"; },
                         0.25));
}

// ---- the diamonds ----

TEST_F(SuiviJoueur, ASubscriptionAndATicketTakeTheirDiamondsFromTheHeader) {
    ASSERT_TRUE(ouvrirJeuDemo());
    ASSERT_TRUE(prochainAccueil());
    EXPECT_EQ(header()->NombreDeDiamantText->text, "350");
    const std::string abo = "Canvas/Ecrans/AbonnementParent/Abonnement";
    ASSERT_TRUE(joue(std::string("press ") + kHubButtons + "/BtnAbonnement\n"));
    ASSERT_TRUE(attendre([&] { return textAt(h, abo + "/Pages/PageBronze/AbonnementBronzeText") == "Bronze"; }));
    ASSERT_TRUE(joue("press " + abo + "/Suivant\npress " + abo + "/Pages/PageArgent/RegisterAbonnementArgentButton\n"));
    ASSERT_TRUE(attendre([&] { return textAt(h, abo + "/MessageSuccessPanel/MessageSuccessTexts") == "Abonnement argent activé."; }));
    ASSERT_TRUE(prochainAccueil());
    EXPECT_EQ(header()->NombreDeDiamantText->text, "150");
    // A second one: 150 do not cover 200.
    ASSERT_TRUE(joue("press " + abo + "/MessageSuccessPanel/Fermer\npress " + abo +
                     "/Pages/PageArgent/RegisterAbonnementArgentButton\n"));
    ASSERT_TRUE(attendre([&] {
        return textAt(h, abo + "/MessageSuccessPanel/MessageSuccessTexts") == "Pas assez de diamants pour cet abonnement.";
    }));
    ASSERT_TRUE(joue("press " + abo + "/MessageSuccessPanel/Fermer\n"));

    const std::string tirage = "Canvas/Ecrans/MandingParent";
    ASSERT_TRUE(joue(std::string("press ") + kHeaderMenu + "/MandingButton\n"));
    ASSERT_TRUE(attendre([&] { return isShown(h, tirage + "/AchatTicketMandingButton") && curl.inFlight() == 0; }));
    if (isShown(h, tirage + "/MandingGagnantsInfoPanel")) {
        ASSERT_TRUE(joue("press " + tirage + "/MandingGagnantsInfoPanel/DestroyScriptInstance\n"));
    }
    ASSERT_TRUE(joue("press " + tirage + "/AchatTicketMandingButton\n"));
    ASSERT_TRUE(attendre([&] { return recus("/manding?id=demo&play=acheter") == 1 && curl.inFlight() == 0; }));
    ASSERT_TRUE(prochainAccueil());
    EXPECT_EQ(header()->NombreDeDiamantText->text, "140");
}

// ---- who plays ----

// A new player signs up as kandia and founds "Empire de Kandia": the header
// names it and shows kandia's own diamonds, the settings kandia's e-mail, and
// every request names kandia. Logged out, demo logs in and finds demo's
// empire.
TEST_F(SuiviJoueur, ANewPlayerPlaysUnderItsOwnPseudoAndDemoKeepsItsEmpire) {
    // Demo has spent 10 diamonds on an alliance before kandia comes.
    standin::Incoming alliance;
    alliance.method = "POST";
    alliance.target = "/alliance?id=demo&creer&nom=Les%20Lions";
    server->responder().answer(alliance);
    start();
    ASSERT_TRUE(attendre([&] { return !isShown(h, "CanvasLogin/LoginParent/Chargement"); }));
    const std::string inscription = kRegisterPanel, creation = kCreationPanel;
    ASSERT_TRUE(testing_support::pressButton(h, std::string(kLoginPanel) + "/Btnregister"));
    ASSERT_TRUE(attendre([&] { return textAt(h, inscription + "/RegisterTitle") == "Inscription"; }));
    ASSERT_TRUE(testing_support::typeInto(h, inscription + "/RegisterUsernameInput", "kandia"));
    ASSERT_TRUE(testing_support::typeInto(h, inscription + "/RegisterMailInput", "kandia@exemple.ml"));
    ASSERT_TRUE(testing_support::typeInto(h, inscription + "/RegisterNewPasswordInput", "s3cret"));
    ASSERT_TRUE(testing_support::typeInto(h, inscription + "/RegisterConfirmPasswordInput", "s3cret"));
    ASSERT_TRUE(testing_support::pressButton(h, inscription + "/RegisterRegisterButton"));
    ASSERT_TRUE(attendre([&] { return isShown(h, creation) && textAt(h, kPseudo) == "kandia" && curl.inFlight() == 0; }));
    EXPECT_GE(recus("/Empire/creerEmpire?id=kandia"), 1u);
    ASSERT_TRUE(testing_support::typeInto(h, creation + "/CreerEmpireInput", "Empire de Kandia"));
    ASSERT_TRUE(testing_support::pressButton(h, creation + "/CreerEmpireButton"));
    ASSERT_TRUE(attendre([&] { return gameOpen(); }));
    ASSERT_TRUE(attendre([&] { return recus("/Empire/creerEmpire?first_colony&nom=Empire%20de%20Kandia&id=kandia") == 1; }));
    pseudo_ = "kandia";
    ASSERT_TRUE(prochainAccueil());
    EXPECT_EQ(header()->NomEmpireText->text, "Empire de Kandia");
    EXPECT_EQ(textAt(h, kPseudo), "kandia");
    // The tutorial keeps the header's diamonds; once it is over, kandia's
    // own show, not demo's.
    server->responder().setFlag("tutoriel", false, "kandia");
    ASSERT_TRUE(prochainAccueil());
    EXPECT_EQ(header()->NombreDeDiamantText->text, "350");
    for (const auto& r : server->requests())
        if (r.target.rfind("/connexion/Accueil", 0) == 0) {
            EXPECT_EQ(r.target, "/connexion/Accueil?id=kandia");
        }

    // Logged out; demo logs in: demo's empire.
    const std::string parametres = "Canvas/Ecrans/ParametreParent";
    ASSERT_TRUE(testing_support::pressButton(h, std::string(kHeaderMenu) + "/ParametreButton"));
    ASSERT_TRUE(attendre([&] { return !isShown(h, parametres + "/Chargement") && curl.inFlight() == 0; }));
    auto* reglages = h.scene().findComponent<guidance::Parametrage>();
    ASSERT_NE(reglages, nullptr);
    EXPECT_EQ(common::lire(reglages->ParametreCompteAdresseMailInput), "kandia@exemple.ml");
    if (isShown(h, parametres + "/MessageSuccessPanel")) {
        ASSERT_TRUE(testing_support::pressButton(h, parametres + "/MessageSuccessPanel/Fermer"));
    }
    ASSERT_TRUE(testing_support::pressButton(h, parametres + "/Deconnexion"));
    ASSERT_FALSE(gameOpen());
    ASSERT_TRUE(testing_support::pressButton(h, "CanvasLogin/LoginParent/HistoirePanel/RetourConnexion"));
    ASSERT_TRUE(testing_support::pressButton(h, std::string(kLoginPanel) + "/connexionButton"));
    ASSERT_TRUE(testing_support::replaceText(h, std::string(kLoginForm) + "/LoginUsernameInput", "demo"));
    ASSERT_TRUE(testing_support::replaceText(h, std::string(kLoginForm) + "/LoginPasswordInput", "demo"));
    ASSERT_TRUE(testing_support::pressButton(h, std::string(kLoginForm) + "/LoginLoginButton"));
    ASSERT_TRUE(attendre([&] { return gameOpen() && textAt(h, kPseudo) == "demo"; }));
    pseudo_ = "demo";
    ASSERT_TRUE(prochainAccueil());
    EXPECT_EQ(header()->NomEmpireText->text, "Empire du Mandé");
    EXPECT_EQ(header()->NombreDeDiamantText->text, "340");
}

}  // namespace
}  // namespace app_test
