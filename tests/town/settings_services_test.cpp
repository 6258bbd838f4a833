// The research and weapon service panel: its addresses, what a reply shows
// (texts, marks, picture, the building-level gate), the stocks after an
// accepted upgrade, the countdown, the description key, failures and the
// gift's close rule; the openers that reach it; and the laboratory's list of
// disciplines.
#include <gtest/gtest.h>

#include "tests/town/panneaux_fixture.hpp"
#include "town/settings_services.hpp"
#include "town/settings_services_assemble.hpp"

namespace {

using namespace town_tests;

// This address has no query, so it serves as a common prefix: sentTo then matches the plain
// request and both upgrade forms, whatever parameters follow.
constexpr const char* kDetailService = "http://jeu.test/assemblee/detailserviceassemblee";
constexpr const char* kListe = "http://jeu.test/assemblee/listeserviceassemblee?id=zo%C3%A9";
// It stops right after "nom=", so a test appends the key it expects, or appends nothing when the
// panel should send an empty one. The %C3%A9 is the UTF-8 percent-encoding of é.
constexpr const char* kDescription = "http://jeu.test/batiments/description?id=zo%C3%A9&nom=";

// A service reply: `figures` are the members of reply[cle] (without braces),
// `suite` more top-level members.
std::string reponseService(const std::string& cle, const std::string& figures,
                    const std::string& suite = "") {
    // No separator is added before `suite`, so a non-empty one must begin with its own comma.
    // Empty `figures` still give a valid object, {"cle":{}}.
    return "{\"" + cle + "\":{" + figures + "}" + suite + "}";
}

// The types matter here: level and costs are strings, while the flags, the times and niveauSup are
// numbers. The members ending in s (boiss, terres, pierres, nourritures) are the stocks, distinct
// from the costs bois, terre, pierre and nourriture.
const std::string kRecherche =
    R"("nom":"Génétique","niveau":"3","description":"Des bandes plus fortes.",)"
    R"("temps_construction":3725,"LaboratoireNiveau":"Laboratoire niveau 4 requis",)"
    R"("RessourcesInsuffisantes":"Ressources insuffisantes","bois":"400","terre":"320",)"
    R"("pierre":"240","nourriture":"160","diamant":"12","ressourcesBois":1,"ressourcesTerre":0,)"
    R"("ressourcesPierre":1,"ressourcesNourriture":0,"ressources":1,"tempsEncours":0,"niveauSup":4,)"
    R"("boiss":"900","terres":"710","pierres":"620","nourritures":"1380")";

// Stands for any opener: the unit detail, a building menu.
using testing_support::Ouvreur;

// Kept apart from ::testing::Test so that a test can also build it as a local variable. Each
// instance has its own scene, transport and panel, so a second one starts with an empty list of
// requests.
struct Service : PanneauxVilleSeuls {
    Ouvreur* ouvreur = nullptr;
    Service() { ouvreur = &h.scene().create("Ouvreur", canvas).addComponent<Ouvreur>(); }
    town::SettingsServices* panneau() { return ouvert<town::SettingsServices>(); }
    // A copy opened as every opener does, for `cle`, its request answered
    // with `json` (none when empty).
    void ouvrir(const std::string& cle, const std::string& json = "") {
        // The address handed over already carries ?id=, and the key travels separately. The panel
        // joins them, so its first request ends in &nom= followed by `cle`.
        town::ouvrirPanneau(*ouvreur, app::modele(app::ecran("SettingsServices"), c), popups,
                            std::string(kDetailService) + "?id=zo%C3%A9", cle, "", true);
        // An ASSERT in a helper returns from the helper only. The calling test goes on after the
        // recorded failure, and would then dereference a null panel.
        ASSERT_NE(panneau(), nullptr);
        if (!json.empty()) repondreService(json);
    }
    // Answers the pending request, then runs one frame so that the panel has taken the reply in
    // before the caller looks at it. A request must already have been sent.
    void repondreService(const std::string& json) {
        ASSERT_TRUE(h.transport.reply(kDetailService, json));
        h.frame();
    }
    // Returns the addresses in the order of the transport's list, so comparing the whole vector
    // checks number, order and spelling at once.
    std::vector<std::string> envoyes(const std::string& prefixe) const {
        std::vector<std::string> out;
        for (const auto* r : h.transport.sentTo(prefixe)) out.push_back(r->url);
        return out;
    }
    // Reads the object's own active flag, not that of its parents. A null reference counts as not
    // shown.
    bool montre(const engine::Ref<engine::Object>& o) { return o && o->activeSelf(); }
    template <class C>
    bool montre(const engine::Ref<C>& o) {
        // A component has no active flag of its own here, so the question goes to the object that
        // carries it.
        return o && o->object().activeSelf();
    }
};

struct ServiceTest : ::testing::Test, Service {};

TEST_F(ServiceTest, TheThreeAddressesPutTheFlagBeforeIdAndTheKeyLast) {
    ouvrir("genetique", reponseService("genetique", kRecherche, R"(,"labo":{"niveauLaboratoire":4})"));
    // Each request is answered before the next button is pressed, so there is one pending request
    // at a time for the reply to reach.
    panneau()->BteAssemblee();
    repondreService(reponseService("genetique", kRecherche));
    panneau()->BteInstantane();
    repondreService(reponseService("genetique", kRecherche));
    EXPECT_EQ(envoyes(kDetailService),
              (std::vector<std::string>{
                  std::string(kDetailService) + "?id=zo%C3%A9&nom=genetique",
                  std::string(kDetailService) + "?action=construction&id=zo%C3%A9&nom=genetique",
                  std::string(kDetailService) + "?instantane=construction&id=zo%C3%A9&nom=genetique"}));
    // Every request of the panel is a POST with an empty form.
    for (const auto& r : h.transport.requests())
        if (r.url.rfind(kDetailService, 0) == 0) {
            // The address test above, rfind with position 0, means "starts with", so requests to
            // other services are left out of this check.
            EXPECT_EQ(r.method, engine::HttpMethod::Post);
            EXPECT_EQ(r.body, "");
        }
}

TEST_F(ServiceTest, AResearchReplyShowsItsTextsMarksAndPictures) {
    ouvrir("genetique");
    EXPECT_TRUE(montre(panneau()->Chargement));  // from creation
    repondreService(reponseService("genetique", kRecherche, R"(,"labo":{"niveauLaboratoire":4})"));
    town::SettingsServices& p = *panneau();
    EXPECT_EQ(p.arme_arc_pontes, "genetique");
    // The title is the name, a space and the level. The level shows here because the reply sends
    // it as the string "3".
    EXPECT_EQ(p.ServiceTitreText->text, "Génétique 3");
    EXPECT_EQ(p.ServiceActuel->text, "Des bandes plus fortes.");
    // 3725 seconds are 1 x 3600 + 2 x 60 + 5.
    EXPECT_EQ(p.ServiceTemps->text, "01:02:05");
    EXPECT_EQ(p.ServiceTextConditionLabo->text, "Laboratoire niveau 4 requis");
    EXPECT_EQ(p.ServiceTextCondition->text, "Ressources insuffisantes");
    EXPECT_EQ(p.NDiamantText->text, "12");
    const char* couts[] = {"400", "320", "240", "160"};
    // Follows the flags ressourcesBois 1, ressourcesTerre 0, ressourcesPierre 1 and
    // ressourcesNourriture 0, in the same order as the costs. The reply's flag decides, not a
    // comparison of cost and stock: 320 of terre is marked unpayable although terres is 710.
    const bool payables[] = {true, false, true, false};
    for (size_t i = 0; i < 4; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(p.ServiceCout[i]->text, couts[i]);
        EXPECT_EQ(p.ServiceCout[i]->color, payables[i] ? p.kVert : p.kRouge);
        EXPECT_EQ(montre(p.ValideServiceRessource[i]), payables[i]);
        EXPECT_EQ(montre(p.NonValideServiceRessource[i]), !payables[i]);
    }
    EXPECT_TRUE(montre(p.Description));
    // The bar's sprite depends on the key, and the building's on the kind of service: maisons[0]
    // for a research, maisons[1] for a weapon, as the second half of this test shows.
    EXPECT_EQ(p.bar->sprite, p.Sprites[5]);
    EXPECT_EQ(p.maison->sprite, p.maisons[0]);
    EXPECT_FALSE(montre(p.Chargement));

    // A weapon: no description block, the workshop's picture. Its level, the
    // workshop's that it needs, comes as a number, which the title reads as
    // text, so as the empty text.
    Service f;
    f.ouvrir("arme_rikkam", reponseService("arme_rikkam", R"("nom":"Lance","niveau":2,"niveauAtelier":2)"));
    // The trailing space is expected: the separator is written even when the level reads as empty
    // text.
    EXPECT_EQ(f.panneau()->ServiceTitreText->text, "Lance ");
    EXPECT_FALSE(f.montre(f.panneau()->Description));
    EXPECT_EQ(f.panneau()->bar->sprite, f.panneau()->Sprites[15]);
    EXPECT_EQ(f.panneau()->maison->sprite, f.panneau()->maisons[1]);
}

TEST(ServiceGate, ResourcesOrARunningUpgradeAndTheBuildingLevel) {
    // ressources 0/1 x tempsEncours 0/30 x building level below/equal, for a
    // research (laboratory against niveauSup) and a weapon (workshop against
    // niveau read as an integer).
    for (bool recherche : {true, false})
        for (int ressources : {0, 1})
            for (int enCours : {0, 30})
                for (bool egal : {false, true}) {
                    SCOPED_TRACE(std::string(recherche ? "research" : "weapon") + " ressources " +
                                 std::to_string(ressources) + " tempsEncours " +
                                 std::to_string(enCours) + (egal ? " level equal" : " level below"));
                    // One key of each kind, since the key alone tells the panel which pair of
                    // levels to compare.
                    const std::string cle = recherche ? "prevention" : "arm_olbarek";
                    // The level needed is 5 in both kinds, so 4 is just below it and 5 just
                    // reaches it.
                    const std::string niveau = egal ? "5" : "4";
                    std::string figures = "\"ressources\":" + std::to_string(ressources) +
                                          ",\"tempsEncours\":" + std::to_string(enCours);
                    std::string suite;
                    // The two kinds keep the building's level in different places: a research
                    // reads it from the top-level "labo" object, a weapon from niveauAtelier among
                    // its own figures. The research's niveau "2" plays no part in the gate.
                    if (recherche) {
                        figures += ",\"niveau\":\"2\",\"niveauSup\":5";
                        suite = ",\"labo\":{\"niveauLaboratoire\":" + niveau + "}";
                    } else {
                        figures += ",\"niveau\":5,\"niveauAtelier\":" + niveau;
                    }
                    Service f;
                    f.ouvrir(cle, reponseService(cle, figures, suite));
                    town::SettingsServices& p = *f.panneau();
                    // A running upgrade opens the gate even without resources: ressources 0,
                    // tempsEncours 30 and level 5 show the button. With level 4 nothing does, so 3
                    // of the 8 cases of each kind pass.
                    const bool possible = (ressources || enCours) && egal;
                    EXPECT_EQ(f.montre(p.ServiceButton), possible);
                    EXPECT_EQ(f.montre(p.ServiceTextCondition), !possible);
                    // This mark and the two checks below follow the building level alone. With
                    // ressources 0, tempsEncours 0 and level 5 the mark is shown although the
                    // upgrade button is hidden.
                    EXPECT_EQ(f.montre(p.ValideService), egal);
                    EXPECT_EQ(f.montre(p.ServiceAllerButton), !egal);
                    EXPECT_EQ(p.ServiceTextConditionLabo->color, egal ? p.kVert : p.kRouge);
                }
}

TEST_F(ServiceTest, TheWorkersShowTheCommonFiguresOnly) {
    ouvrir("ouvriere");
    town::SettingsServices& p = *panneau();
    // Copied before the reply arrives, so that the comparison below can tell that the reply left
    // both pictures alone.
    const std::string bar = p.bar->sprite, maison = p.maison->sprite;
    repondreService(reponseService("ouvriere", R"("nom":"Ouvrière","niveau":"1","bois":"50",)"
                                        R"("ressourcesBois":1,"ressources":0,"tempsEncours":0)"));
    EXPECT_EQ(p.ServiceTitreText->text, "Ouvrière 1");
    EXPECT_EQ(p.ServiceCout[0]->text, "50");
    EXPECT_TRUE(montre(p.ValideServiceRessource[0]));
    // The reply has no ressourcesTerre, and a missing flag counts as unpayable.
    EXPECT_TRUE(montre(p.NonValideServiceRessource[1]));
    // No picture, no gate, no button change: the template's own.
    EXPECT_EQ(p.bar->sprite, bar);
    EXPECT_EQ(p.maison->sprite, maison);
    // Button and condition text are visible together, a state the gate never gives, since it shows
    // one or the other. That is how the test sees that the gate did not run.
    EXPECT_TRUE(montre(p.ServiceButton));
    EXPECT_TRUE(montre(p.ServiceTextCondition));
    EXPECT_TRUE(montre(p.ValideService));
    EXPECT_FALSE(montre(p.ServiceAllerButton));
    EXPECT_TRUE(montre(p.Description));
}

TEST(ServiceStocks, ASuccessWritesTheReplysStocksIntoTheHeaderAnInstantUpgradeToo) {
    struct Cas {
        const char* nom;
        bool instantane;
        const char* message;
        bool ecrit;
    } cas[] = {
        {"upgrade accepted", false, R"({"messageSuccess":"Recherche lancée."})", true},
        {"instant accepted", true, R"({"messageSuccess":"Recherche terminée."})", true},
        {"refused", false, R"({"messageDanger":"Pas assez de ressources."})", false},
        {"warning", true, R"({"messageWarning":"Diamants insuffisants."})", false},
    };
    // A fresh Service for each case, so that stocks written by an accepted upgrade cannot carry
    // over into a refused one.
    for (const Cas& c : cas) {
        SCOPED_TRACE(c.nom);
        Service f;
        f.ouvrir("genetique", reponseService("genetique", kRecherche));
        // "avant" is the header's text before any upgrade. Checking it here also proves that the
        // opening reply, which carries the same stocks, does not write them.
        EXPECT_EQ(f.entete->CaurisText->text, "avant");
        c.instantane ? f.panneau()->BteInstantane() : f.panneau()->BteAssemblee();
        EXPECT_TRUE(f.montre(f.panneau()->Chargement));
        // The figures are the same in all four cases, so only the kind of message decides whether
        // the header changes. The message sits at the top level, beside the key and not inside it.
        f.repondreService(reponseService("genetique", kRecherche, std::string(",\"message\":") + c.message));
        // The stocks land in this order: boiss in CaurisText, terres in OrText, pierres in
        // FerText, nourritures in NourritureText.
        const std::string attendus[] = {c.ecrit ? "900" : "avant", c.ecrit ? "710" : "avant",
                                        c.ecrit ? "620" : "avant", c.ecrit ? "1380" : "avant"};
        EXPECT_EQ(f.entete->CaurisText->text, attendus[0]);
        EXPECT_EQ(f.entete->OrText->text, attendus[1]);
        EXPECT_EQ(f.entete->FerText->text, attendus[2]);
        EXPECT_EQ(f.entete->NourritureText->text, attendus[3]);
        // The same message panel opens for a refusal or a warning as for a success.
        EXPECT_TRUE(f.montre(f.panneau()->MessageSuccessPanel));
        EXPECT_FALSE(f.montre(f.panneau()->Chargement));
    }
}

TEST_F(ServiceTest, ARunningUpgradeCountsDownFromTheReplysArrival) {
    ouvrir("genetique");
    h.runFor(5);  // the wait before the reply does not count
    // The reply's own frame shows temps_construction, 600 s as 00:10:00. The countdown of
    // tempsEncours takes over on the next frame.
    repondreService(reponseService("genetique", R"("temps_construction":600,"tempsEncours":30)"));
    EXPECT_EQ(panneau()->ServiceTemps->text, "00:10:00");
    h.frame();
    EXPECT_EQ(panneau()->ServiceTemps->text, "00:00:30");
    h.runFor(10);
    EXPECT_EQ(panneau()->ServiceTemps->text, "00:00:20");
    // 35 seconds have now passed out of 30, so the text rests on its floor instead of going
    // negative.
    h.runFor(25);
    EXPECT_EQ(panneau()->ServiceTemps->text, "00:00:01");

    // None running: the duration stays; a day or more shows the day form.
    Service f;
    // 90061 = 86400 + 3600 + 60 + 1, one of each unit, so a misplaced unit would show.
    f.ouvrir("genetique", reponseService("genetique", R"("temps_construction":90061,"tempsEncours":0)"));
    f.h.runFor(3);
    EXPECT_EQ(f.panneau()->ServiceTemps->text, "01j:01h:01m:01s");
}

// The last second of a running upgrade: the elapsed time goes to the nearest
// second, and once none is left the text stops on 00:00:01, however long the
// panel stays open (it never reads 00:00:00).
TEST_F(ServiceTest, TheCountdownStopsOnItsLastSecond) {
    ouvrir("arme_telvio");
    repondreService(reponseService("arme_telvio", R"("temps_construction":600,"tempsEncours":30)"));
    // The panel's own starting time for the countdown, read after the reply so that the elapsed
    // times below are measured from the same point as the panel's.
    const double debut = panneau()->temps;
    const struct {
        double ecoule;  // seconds since the reply arrived
        const char* texte;
    } temps[] = {
        {10, "00:00:20"},   {28.4, "00:00:02"}, {28.6, "00:00:01"}, {29.4, "00:00:01"},
        {29.6, "00:00:01"}, {30, "00:00:01"},   {31, "00:00:01"},   {3600, "00:00:01"},
    };
    for (const auto& t : temps) {
        SCOPED_TRACE(t.ecoule);
        // Steps by exactly what brings the scene's time to debut + ecoule, so no error builds up
        // from row to row. The rows must stay in rising order, or the step would be negative.
        // Rounding shows at 28.4, which counts as 28 and leaves 2, and at 28.6, which counts as 29
        // and leaves 1.
        h.frame(debut + t.ecoule - h.scene().time());
        EXPECT_EQ(panneau()->ServiceTemps->text, t.texte);
    }
}

TEST_F(ServiceTest, TheDescriptionAsksForTheKeyShownOrKeepsThePreviousOne) {
    ouvrir("arm_olbarek", reponseService("arm_olbarek", ""));
    panneau()->Btnescription();
    Service f;
    // This key is not taken over as a description key, so the first request goes out with nothing
    // after "nom=".
    f.ouvrir("ouvriere", reponseService("ouvriere", ""));
    f.panneau()->Btnescription();
    // Sets the remembered key by hand. The next request must then use it, although the panel is
    // still open on "ouvriere".
    f.panneau()->noms1 = "genetique";
    f.panneau()->Btnescription();
    EXPECT_EQ(envoyes(kDescription), std::vector<std::string>{std::string(kDescription) + "arm_olbarek"});
    EXPECT_EQ(f.envoyes(kDescription), (std::vector<std::string>{std::string(kDescription),
                                                                  std::string(kDescription) + "genetique"}));
    EXPECT_EQ(f.panneau()->noms1, "genetique");
}

TEST_F(ServiceTest, AFailureKeepsWhatIsShownAndTheOverlay) {
    ouvrir("genetique", reponseService("genetique", kRecherche));
    panneau()->BteAssemblee();
    ASSERT_TRUE(h.transport.fail(kDetailService, "délai dépassé"));
    h.frame();
    EXPECT_TRUE(h.log.contains("Error downloading: délai dépassé"));
    // The overlay raised by the upgrade request is not lowered by a failure, while title and
    // stocks keep their earlier values.
    EXPECT_TRUE(montre(panneau()->Chargement));
    EXPECT_EQ(panneau()->ServiceTitreText->text, "Génétique 3");
    EXPECT_EQ(entete->CaurisText->text, "avant");
    // A malformed reply shows empty figures, every cost unpayable, and no crash.
    panneau()->BteAssemblee();
    repondreService("{\"genetique\":");
    // Empty name, separator, empty level: only the space is left.
    EXPECT_EQ(panneau()->ServiceTitreText->text, " ");
    EXPECT_FALSE(montre(panneau()->ServiceButton));
    EXPECT_TRUE(montre(panneau()->NonValideServiceRessource[0]));
}

TEST_F(ServiceTest, ItDestroysItselfWhileTheGiftIsShown) {
    ouvrir("genetique", reponseService("genetique", kRecherche));
    h.frame();
    cadeau->setActive(true);
    h.frame();
    h.frame();
    EXPECT_EQ(panneau(), nullptr);
    // Its close button destroys it too.
    cadeau->setActive(false);
    ouvrir("genetique");
    panneau()->DestroyScriptInstance();
    h.frame();
    EXPECT_EQ(panneau(), nullptr);
}

// ---- the openers ----

TEST_F(ServiceTest, TheRingsWeaponButtonAndTheDetailPanelsGatingResearchOpenIt) {
    construire(instantane({{69, batiment("atelier", 2)}, {30, batiment("caserne", 2)}}));
    presser("69");
    repondre(detail("atelier", R"("nom":"Atelier","TempsEncours":0)"));
    auto* anneau = ouvert<town::SettingsDetailBatimentMin>();
    // The workshop's weapon button opens the panel on a fixed key, arme_kelbrun_patrev, as the
    // addresses at the end of the test show.
    ASSERT_TRUE(clic(anneau->ArmeButton->path()));
    ASSERT_NE(panneau(), nullptr);
    EXPECT_EQ(panneau()->object().parent(), popups);
    EXPECT_TRUE(panneau()->object().activeInHierarchy());

    presser("30");
    repondre(detail("caserne", R"("nom":"Caserne","TempsEncours":0,"formation":1,"niveauSup":3)"));
    ASSERT_TRUE(clic(ouvert<town::SettingsDetailBatimentMin>()->AmeliorerButton->path()));
    auto* detail = ouvert<town::SettingsDetailBatiment>();
    ASSERT_NE(detail, nullptr);
    // From the barracks' detail this leads to the research "genetique", so the second address
    // carries that key.
    detail->BtService();
    EXPECT_EQ(envoyes(kDetailService),
              (std::vector<std::string>{std::string(kDetailService) + "?id=zo%C3%A9&nom=arme_kelbrun_patrev",
                                        std::string(kDetailService) + "?id=zo%C3%A9&nom=genetique"}));
}

// ---- the laboratory's list ----

struct ListeTest : ::testing::Test, Service {
    // Dereferences the component without a check, so `recherches` must carry one.
    town::SettingsServicesAssemble& liste() {
        return *recherches->getComponent<town::SettingsServicesAssemble>();
    }
};

TEST_F(ListeTest, TheRingsResearchButtonShowsItAndItsFirstShowingAloneFetchesTheTitles) {
    construire(instantane({{112, batiment("laboratoire", 3)}}));
    presser("112");
    repondre(detail("laboratoire", R"("nom":"Laboratoire","TempsEncours":0)"));
    ASSERT_TRUE(clic(ouvert<town::SettingsDetailBatimentMin>()->RechercheButton->path()));
    EXPECT_TRUE(recherches->activeSelf());
    h.frame();
    // Exactly one request once the first frame after showing has run.
    ASSERT_EQ(envoyes(kListe), std::vector<std::string>{kListe});
    EXPECT_TRUE(liste().Chargement->activeSelf());
    ASSERT_TRUE(h.transport.reply(
        kListe,
        R"({"assemblee":{"vitesse_de_ponte":"Ponte","genetique":"Génétique","prevention":"Prévention",)"
        R"("resistance_thoracique":"Thorax","armes":"Armes","reproduction":"Reproduction",)"
        R"("communication":"Communication","vitesse_de_recherche":"Recherche","vitesse_de_deplacement":"Déplacement"}})"));
    h.frame();
    // In the order of the slots. The nine titles all differ, so two swapped slots would be
    // noticed.
    const char* titres[] = {"Ponte",        "Génétique",     "Prévention", "Thorax",     "Armes",
                            "Reproduction", "Communication", "Recherche",  "Déplacement"};
    for (size_t i = 0; i < 9; ++i) {
        SCOPED_TRACE(i + 1);
        EXPECT_EQ(liste().ServiceTitreText[i]->text, titres[i]);
        // Object names count from 1, the array from 0: index 0 is ServiceTitreText1.
        EXPECT_EQ(liste().ServiceTitreText[i]->object().name(),
                  "ServiceTitreText" + std::to_string(i + 1));
    }
    EXPECT_FALSE(liste().Chargement->activeSelf());

    // A discipline opens its panel under the popups' parent.
    ASSERT_TRUE(clic(recherches->path() + "/genetique"));
    ASSERT_NE(panneau(), nullptr);
    EXPECT_EQ(panneau()->object().parent(), popups);
    EXPECT_EQ(envoyes(kDetailService), std::vector<std::string>{std::string(kDetailService) + "?id=zo%C3%A9&nom=genetique"});

    // Hidden and shown again: the titles stay, nothing is sent.
    ASSERT_TRUE(clic(recherches->path() + "/Detruire"));
    // This button only hides the list. The object and its titles survive, which is why it can be
    // shown again without a new fetch.
    EXPECT_FALSE(recherches->activeSelf());
    recherches->setActive(true);
    // Leaves a second of frames in which a repeated request would have gone out.
    h.runFor(1);
    EXPECT_EQ(envoyes(kListe).size(), 1u);
    EXPECT_EQ(liste().ServiceTitreText[0]->text, "Ponte");
}

TEST_F(ListeTest, AFailedFetchLogsAndKeepsTheOverlay) {
    // Shown directly, without the ring: becoming active is enough to start the fetch.
    recherches->setActive(true);
    h.frame();
    ASSERT_TRUE(h.transport.fail(kListe, "refusé"));
    h.frame();
    EXPECT_TRUE(h.log.contains("Error downloading: refusé"));
    EXPECT_TRUE(liste().Chargement->activeSelf());
}

}  // namespace
