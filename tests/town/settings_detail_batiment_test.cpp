// The building detail panel: its requests, the common part of a reply (costs,
// marks, colours, duration, messages, the accepted upgrade's site and
// stocks), the figures by kind (gates, gauge, training ground, workshop), the
// countdown, the instant upgrade and demolish answered by the server, the
// market tabs, the gift's close rule, and a copy opened without a town view.
#include <gtest/gtest.h>

#include "common/champs.hpp"
#include "tests/town/panneaux_fixture.hpp"
#include "town/chantier.hpp"
#include "town/objets_ville.hpp"

namespace {

using namespace town_tests;
using engine::Object;

// A fragment without its braces, so that the tests can append keys or pass it as it is. The costs
// and the stocks written after an upgrade carry different figures, so a mix-up between them shows.
// 90061 seconds is 86400 + 3600 + 60 + 1, one of each unit of the clock.
const std::string kCouts =
    R"("nom":"Caserne","description":"On y forme","bois":"100","terre":"80","pierre":"60","nourriture":"40",)"
    R"("RessourcesInsuffisantes":"Pas assez","ameliorerAuNiveau":"Niveau 3","diamant":"12",)"
    R"("temps_construction":90061,"niveauSup":3,)"
    R"("boiss":"900","terres":"800","pierres":"700","nourritures":"600")";

// Like the ring's fixture, usable as a local in the table tests, where each row needs its own
// town, and as a base for the TEST_F cases.
struct Panneau : PanneauxVilleSeuls {
    // Asked for again at each call: null once the panel has closed, which several tests check.
    town::SettingsDetailBatiment* p() { return ouvert<town::SettingsDetailBatiment>(); }
    bool montre(const engine::Ref<Object>& o) { return o && o->activeSelf(); }
    // For references to a component: the flag read is that of the object carrying it.
    template <class C>
    bool montre(const engine::Ref<C>& c) {
        return c && c->object().activeSelf();
    }
    // The town with a building of `kind` on plot 4, its ring answered with
    // `reponse`, then its upgrade button: the panel, shown from that reply.
    void ouvrir(const std::string& kind, const std::string& reponse) {
        // The town gets a silo in place of "dome", while the reply may still name "dome": the
        // panel goes by the kind in the reply.
        construire(instantane({{4, batiment(kind == "dome" ? "silo" : kind, 2)}}));
        presser("4");
        // Answers the ring's request; the ASSERT stops here if pressing the plot sent none.
        ASSERT_TRUE(h.transport.reply(kDetail, reponse));
        h.frame();
        auto* anneau = ouvert<town::SettingsDetailBatimentMin>();
        ASSERT_NE(anneau, nullptr);
        // Called directly rather than clicked, because a reply with time left hides the ring's
        // button panel and this helper has to serve those replies too.
        anneau->Btnbatiments();
        h.frame();
        ASSERT_NE(p(), nullptr);
    }
};

struct PanneauTest : ::testing::Test, Panneau {};

TEST_F(PanneauTest, UpgradeAndInstantAddressesWithTheOverlay) {
    // Resources at 1 and a training level of 5 against the 3 required: both conditions hold, so
    // the upgrade button is there to be clicked.
    ouvrir("caserne", detail("caserne", kCouts + R"(,"ressources":1,"formation":5)"));
    const std::pair<const char*, const char*> cas[] = {
        {"BatimentBachgrand/BatimentButton", "&action=construction"},
        {"BatimentBachgrand/Btninstantane", "&instantane=construction"}};
    for (const auto& [bouton, action] : cas) {
        SCOPED_TRACE(bouton);
        // Off on the first pass because the panel was filled from the ring's reply without asking;
        // off on the second because the reply before it cleared the overlay.
        EXPECT_FALSE(montre(p()->Chargement));
        ASSERT_TRUE(clic(p()->object().path() + "/" + bouton));
        EXPECT_EQ(batiments().back(), std::string(kDetail) + action + "&emplacement=4");
        EXPECT_TRUE(montre(p()->Chargement));
        // This reply leaves out "ressources" and "formation", on which the upgrade button depends.
        // The upgrade row therefore comes first, while its button is known to be shown.
        repondre(detail("caserne", kCouts));
        EXPECT_FALSE(montre(p()->Chargement));
    }
}

TEST_F(PanneauTest, TheCommonPartTextsMarksAndColours) {
    // The health level of 9 passes the required 3 while "ressources" is 0, which separates the two
    // conditions: the gate shows as passed and the button still stays hidden.
    ouvrir("solarium",
           detail("solarium", kCouts +
                                  R"(,"ressourcesBois":1,"ressourcesTerre":0,"ressourcesPierre":3,)"
                                  R"("ressourcesNourriture":0,"ressources":0,"sante":9)"));
    town::SettingsDetailBatiment& d = *p();
    EXPECT_EQ(d.BatimentHeader->text, "Caserne");
    EXPECT_EQ(d.BatimentText->text, "On y forme");
    // The costs are in the order wood, earth, stone, food, so index 2 is the stone's 60.
    EXPECT_EQ(d.BatimentTextCout[2]->text, "60");
    EXPECT_EQ(d.BatimentButtonText->text, "Niveau 3");
    EXPECT_EQ(d.NDiamantText->text, "12");
    // From one day on, the days are written: every countdown reads so.
    EXPECT_EQ(d.BatimentTextHorloge->text, "01j:01h:01m:01s");
    // Follows the reply's 1, 0, 3, 0 in that same order: the 3 shows that a value above 1 counts
    // as paid too.
    const bool paye[] = {true, false, true, false};
    for (size_t i = 0; i < 4; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(d.BatimentTextCout[i]->color, paye[i] ? town::SettingsDetailBatiment::kVert
                                                        : town::SettingsDetailBatiment::kRouge);
        // Both marks are checked, since showing one without hiding the other would leave the two
        // on top of the cost.
        EXPECT_EQ(montre(d.ValideBatimentRessource[i]), paye[i]);
        EXPECT_EQ(montre(d.NonValideBatimentRessource[i]), !paye[i]);
    }
    // Not every cost can be paid: the condition instead of the button, even
    // with the gate passed.
    EXPECT_TRUE(montre(d.BatimentTextCondition));
    EXPECT_FALSE(montre(d.BatimentButton));
    EXPECT_TRUE(montre(d.BatimentNiveauValideReproduction));

    // A reply without the kind's object empties the texts and hides the button.
    d.Btnbatiments();
    // The press before this line matters: a reply needs a request waiting for it.
    repondre("{}");
    EXPECT_EQ(d.BatimentHeader->text, "");
    EXPECT_FALSE(montre(d.BatimentButton));
    // This mark was shown by the first reply, so the check proves that the empty one resets it.
    EXPECT_FALSE(montre(d.ValideBatimentRessource[0]));
}

// Each kind compares a figure of its own with the required level: training for the barracks, where
// 3 against 3 passes and 2 against 3 blocks. In the two royal chamber rows "niveauSup" would give
// the opposite answer to "niveauSup5", so reading the wrong key fails both.
TEST(PanneauPortes, TheGateOfEachKindPassesAtEqualAndBlocksBelow) {
    struct Cas {
        const char* kind;
        const char* figures;
        bool passe;
    } cas[] = {
        {"caserne", R"("formation":3,"niveauSup":3)", true},
        {"caserne", R"("formation":2,"niveauSup":3)", false},
        {"loge", R"("reproduction":4,"niveauSup":3)", true},
        {"marche", R"("economie":1,"niveauSup":2)", false},
        {"tour_espionnage", R"("communication":2,"niveauSup":2)", true},
        // The royal chamber reads "niveauSup5".
        {"chambre_sexuees", R"("strategie":3,"niveauSup":9,"niveauSup5":3)", true},
        {"chambre_sexuees", R"("strategie":3,"niveauSup":1,"niveauSup5":4)", false},
    };
    for (const Cas& c : cas) {
        SCOPED_TRACE(std::string(c.kind) + " " + c.figures);
        Panneau f;
        // Resources are at 1 on every row, which leaves the gate alone to decide whether the
        // button shows.
        f.ouvrir(c.kind, detail(c.kind, std::string(R"("ressources":1,)") + c.figures));
        town::SettingsDetailBatiment& d = *f.p();
        EXPECT_EQ(f.montre(d.BatimentButton), c.passe);
        EXPECT_EQ(f.montre(d.BatimentNiveauValideReproduction), c.passe);
        // Stands in for the upgrade button: shown exactly when the gate blocks.
        EXPECT_EQ(f.montre(d.BatimentNiveauFormationButton), !c.passe);
        EXPECT_EQ(d.BatimentNiveauFormationText->color, c.passe
                                                            ? town::SettingsDetailBatiment::kVert
                                                            : town::SettingsDetailBatiment::kRouge);
        // Expected whether the gate passes or not, as it holds the level's text in both cases.
        EXPECT_TRUE(f.montre(d.PanelNiveau));
    }
}

// The text drops the decimals, so 49.9 reads 49% and 99.9 still reads 99%. From 100 on a word
// replaces the figure, in the gender of the building's name. The text is black below 50 and white
// from 50 on.
TEST(PanneauJauge, TheFillGaugeOfTheStorageBuildings) {
    struct Cas {
        const char* kind;
        const char* rem4;
        const char* texte;
        bool noir;
        float remplissage;
    } cas[] = {
        {"silo", "49.9", "49%", true, 0.499f},
        {"silo", "50.0", "50%", false, 0.5f},
        {"entrepot", "99.9", "99%", false, 0.999f},
        {"entrepot", "100.0", "Plein", false, 1.0f},
        {"loge", "100.0", "Pleine", false, 1.0f},
        {"chambre_soldates", "150.0", "Pleine", false, 1.5f},
        {"silo", "-5", "-5%", true, -0.05f},
    };
    for (const Cas& c : cas) {
        SCOPED_TRACE(std::string(c.kind) + " " + c.rem4);
        Panneau f;
        // rem4 is pasted in without quotes, so it reaches the panel as a JSON number.
        f.ouvrir(c.kind,
                 detail(c.kind, std::string(R"("capaciteActuel":"500 places","rem4":)") + c.rem4));
        town::SettingsDetailBatiment& d = *f.p();
        EXPECT_EQ(d.ChambreEntrepotText->text, c.texte);
        EXPECT_EQ(d.ChambreEntrepotText->color, c.noir ? engine::ui::kBlack : engine::ui::kWhite);
        // The fill is the percentage over 100 and is not clamped: 150 gives 1.5 and -5 gives
        // -0.05. Only the text changes at 100.
        EXPECT_NEAR(d.LoadingBarEntrepot->fillAmount, c.remplissage, 1e-4f);
        EXPECT_TRUE(f.montre(d.PanelProgression));
        // The lodge leaves this text empty even though its reply carries a capacity like the
        // others.
        EXPECT_EQ(d.BatimentTextCapaciteAuNiveau->text,
                  std::string(c.kind) == "loge" ? "" : "500 places");
    }
}

// A kind has either a single upgrade page or two pages with tabs, so in the table "pages" and
// "ameliorer" are opposite on every row.
TEST(PanneauPages, TheViewsOfOneAndTwoPageKinds) {
    struct Cas {
        const char* kind;
        bool pages, ameliorer, niveau;
        const char* titre;
        int image;  // -1: the template's picture
    } cas[] = {
        {"silo", false, true, false, "", 1},
        {"laboratoire", true, false, false, "Recherche", 12},
        {"terrain", true, false, true, "Entrainer", 8},
        {"marche", true, false, true, "Marché", 11},
        {"etable", true, false, true, "Élevage", 10},
        {"atelier", true, false, true, "Armes", 13},
        {"dome", false, true, false, "", -1},
    };
    for (const Cas& c : cas) {
        SCOPED_TRACE(c.kind);
        Panneau f;
        // No gate figures are sent, yet the button is expected on every row, including the
        // market's, whose gate blocks only when its figure is below the level required.
        f.ouvrir(c.kind, detail(c.kind, R"("ressources":1,"temps_construction":60)"));
        town::SettingsDetailBatiment& d = *f.p();
        EXPECT_EQ(f.montre(d.RechercheButton), c.pages);
        EXPECT_EQ(f.montre(d.AmeliorerRecherchePanel), c.pages);
        EXPECT_EQ(f.montre(d.AmeliorerRechercheButton), c.pages);
        EXPECT_EQ(f.montre(d.AmeliorerPanel), c.ameliorer);
        EXPECT_EQ(f.montre(d.PanelNiveau), c.niveau);
        EXPECT_EQ(d.Batimenttitre1->text, c.titre);
        // The sign is tested before the cast, since -1 turned into a size_t would index far
        // outside the sprites. The template's own picture is an empty name.
        EXPECT_EQ(d.imagebatiment->sprite,
                  c.image < 0 ? "" : d.Sprites[static_cast<size_t>(c.image)]);
        // A laboratory applies no gate: its button follows "ressources".
        EXPECT_TRUE(f.montre(d.BatimentButton));
        EXPECT_EQ(d.BatimentTextHorloge->text, "00:01:00");
        // The kinds with one page have no tabs to try.
        if (!c.pages) continue;
        // The button of the page shown leads nowhere else: it is dimmed.
        auto actif = [](const engine::Ref<engine::Object>& o) {
            return o->getComponent<engine::Button>()->isInteractable();
        };
        // The upgrade page is the one shown on opening, so its tab is dimmed and the other is
        // live.
        EXPECT_TRUE(actif(d.RechercheButton));
        EXPECT_FALSE(actif(d.AmeliorerRechercheButton));
        // Going there and back checks that each switch undoes the other: page, upgrade panel and
        // both tabs have to change together.
        d.BtnRecherche();
        EXPECT_TRUE(f.montre(d.RecherchePanel));
        EXPECT_FALSE(f.montre(d.BatimentBachgrand));
        EXPECT_FALSE(f.montre(d.AmeliorerRecherchePanel));
        EXPECT_FALSE(actif(d.RechercheButton));
        EXPECT_TRUE(actif(d.AmeliorerRechercheButton));
        d.BtnAmeliorerRecherche();
        EXPECT_FALSE(f.montre(d.RecherchePanel));
        EXPECT_TRUE(f.montre(d.BatimentBachgrand));
        EXPECT_TRUE(f.montre(d.AmeliorerRecherchePanel));
        EXPECT_TRUE(actif(d.RechercheButton));
        EXPECT_FALSE(actif(d.AmeliorerRechercheButton));
    }
}

TEST_F(PanneauTest, TrainingGroundHeroesAndLocksAndWorkshopLocks) {
    ouvrir("terrain",
           detail("terrain",
                  R"("niveau":3,"niveauentr_rikkam":"Niv. 2","rikkampuissanceAttaque":"14",)"
                  R"("ressources_entr_rikkam":1,"niveau_entr_rikkam":3,)"
                  R"("ressources_entr_olbarek":0,"niveau_entr_olbarek":1,)"
                  R"("ressources_entr_telvio":1,"niveau_entr_telvio":4,)"
                  R"("fugasse":1,"feu":0,"tank":1)"));
    town::SettingsDetailBatiment& d = *p();
    // The entries are found by index: 1 goes with the keys "fugasse" and "rikkam", 2 with "feu"
    // and "olbarek", 6 with "tank" and "telvio".
    const auto& fugasse = d.entrainement[1];
    EXPECT_EQ(fugasse.niveau->text, "Niv. 2");
    EXPECT_EQ(fugasse.attaque->text, "14");
    // The hero key is 1 and the building's level 3 reaches the 3 required, so Yes shows. The lock
    // is separate: this same entry is locked by "fugasse" at 1.
    EXPECT_TRUE(montre(fugasse.ok));
    EXPECT_FALSE(montre(fugasse.non));
    // Locked: its entry not interactable, its lock over it, its figures gone.
    EXPECT_FALSE(fugasse.entree->interactable);
    EXPECT_TRUE(montre(fugasse.verrou));
    EXPECT_FALSE(montre(fugasse.panneau));
    // A first hero key of 0 shows No whatever the levels.
    EXPECT_FALSE(montre(d.entrainement[2].ok));
    EXPECT_TRUE(montre(d.entrainement[2].non));
    EXPECT_TRUE(d.entrainement[2].entree->interactable);
    EXPECT_TRUE(montre(d.entrainement[2].panneau));
    // The tanks: level 3 below 4, no hero; and no lock, whatever "tank" says.
    EXPECT_TRUE(montre(d.entrainement[6].non));
    EXPECT_TRUE(d.entrainement[6].entree->interactable);
    // The reference itself is empty here, not just hidden: this entry has no lock object to show.
    EXPECT_FALSE(d.entrainement[6].verrou);

    // A second town beside the first, with its own panel, so the two replies do not meet.
    Panneau atelier;
    atelier.ouvrir("atelier",
                   detail("atelier", R"("niveau_arm_olbarek":"Niv. 4","soldate":1,"tank":1)"));
    town::SettingsDetailBatiment& a = *atelier.p();
    EXPECT_EQ(a.atelier[2].niveau->text, "Niv. 4");
    // In the workshop "soldate" at 1 locks entry 0 and hides its badge, while "tank" at 1 leaves
    // entry 6 open.
    EXPECT_FALSE(a.atelier[0].entree->interactable);
    EXPECT_TRUE(atelier.montre(a.atelier[0].verrou));
    EXPECT_FALSE(atelier.montre(a.atelier[0].badge));
    EXPECT_TRUE(a.atelier[6].entree->interactable);
    EXPECT_TRUE(atelier.montre(a.atelier[6].badge));
    // The workshop's clip plays with each reply shown once the panel has its
    // sources (from its start on; the ring's reply came before).
    auto sons = [&a] {
        // Summed over all the sources, so the count holds whichever of them plays the clip.
        int n = 0;
        for (auto& s : a.m_AudioSource) n += s->playCount();
        return n;
    };
    EXPECT_EQ(sons(), 0);
    a.Btnbatiments();
    // One more reply gives one more play, and "soldate" at 0 lifts the lock set by the first.
    atelier.repondre(detail("atelier", "\"soldate\":0"));
    EXPECT_EQ(sons(), 1);
    EXPECT_TRUE(a.atelier[0].entree->interactable);
}

// Both conditions are needed: a success message and at least 1 second left. The rows break them in
// turn, a success with no time, then 30 seconds with a warning or with no message.
TEST(PanneauSucces, OnlyASuccessWithTimeLeftPlacesOneSiteAndWritesTheStocks) {
    struct Cas {
        const char* nom;
        const char* message;
        long long enCours;
        bool site;
    } cas[] = {
        {"success, 1 second", R"({"messageSuccess":"Lancé"})", 1, true},
        {"success, no time", R"({"messageSuccess":"Lancé"})", 0, false},
        {"warning, 30 seconds", R"({"messageWarning":"Refusé"})", 30, false},
        {"no message, 30 seconds", "{}", 30, false},
    };
    for (const Cas& c : cas) {
        SCOPED_TRACE(c.nom);
        Panneau f;
        f.ouvrir("caserne", detail("caserne", kCouts));
        // The panel's own request, for the reply under test to answer; the first reply only opened
        // the panel.
        f.p()->Btnbatiments();
        f.repondre(detail("caserne", kCouts + R"(,"TempsEncours":)" + std::to_string(c.enCours),
                          std::string(R"(,"message":)") + c.message));
        f.h.frame();
        // The site is named after its plot, hence CC4 for plot 4.
        EXPECT_EQ(f.objet("CC4") != nullptr, c.site);
        // Counted over the whole scene, so a second site placed by the same reply would fail.
        EXPECT_EQ(f.tous<town::ConstructeursEncours>().size(), c.site ? 1u : 0u);
        // "avant" is what the header reads before any reply. It must survive whenever no site is
        // placed, although each of these replies carries the new stocks as well.
        EXPECT_EQ(f.entete->CaurisText->text, c.site ? "900" : "avant");
        EXPECT_EQ(f.entete->OrText->text, c.site ? "800" : "avant");
        EXPECT_EQ(f.entete->FerText->text, c.site ? "700" : "avant");
        EXPECT_EQ(f.entete->NourritureText->text, c.site ? "600" : "avant");
        // The message panel follows the message and not the site: a warning is shown too. The
        // conversion to std::string compares the characters, where two plain literals would
        // compare addresses.
        EXPECT_EQ(f.montre(f.p()->MessageSuccessPanel), std::string(c.message) != "{}");
    }
}

// The clock and the instant price each read with their label on their left,
// on the same row; the clock's says whether it is the upgrade's duration or
// the time a running construction has left.
TEST(PanneauLegendes, TheDurationAndTheDiamondPriceStandBesideTheirLabels) {
    for (long long enCours : {0LL, 120LL}) {
        SCOPED_TRACE(enCours);
        Panneau f;
        f.ouvrir("caserne",
                 detail("caserne", kCouts + R"(,"TempsEncours":)" + std::to_string(enCours)));
        town::SettingsDetailBatiment& d = *f.p();
        // The rectangles are read after a frame, once the texts have been set and laid out.
        f.h.frame();
        EXPECT_EQ(d.BatimentTextHorlogeTitre->text, enCours ? "Reste" : "Durée");
        EXPECT_EQ(d.NDiamantTextTitre->text, "Prix en diamants");
        const std::pair<engine::Ref<engine::Text>, engine::Ref<engine::Text>> lignes[] = {
            {d.BatimentTextHorlogeTitre, d.BatimentTextHorloge},
            {d.NDiamantTextTitre, d.NDiamantText}};
        for (const auto& [titre, valeur] : lignes) {
            const engine::Rect t = engine::rectOf(titre->object())->rect();
            const engine::Rect v = engine::rectOf(valeur->object())->rect();
            EXPECT_FLOAT_EQ(t.center().y, v.center().y);
            // Together with the next check, this keeps the gap between label and value from 0 to 1
            // unit: they may touch but not overlap.
            EXPECT_LE(t.xMax(), v.xMin());
            EXPECT_NEAR(t.xMax(), v.xMin(), 1.0f);
            // Looks at the parents as well, so a label inside a hidden panel would fail.
            EXPECT_TRUE(titre->object().activeInHierarchy());
        }
    }
}

TEST_F(PanneauTest, ARunningConstructionCountsDownFromItsReplyAndStopsAtOneSecond) {
    ouvrir("caserne", detail("caserne", kCouts + R"(,"TempsEncours":120)"));
    town::SettingsDetailBatiment& d = *p();
    EXPECT_EQ(d.BatimentTextHorloge->text, "00:02:00");
    h.runFor(60);
    EXPECT_EQ(d.BatimentTextHorloge->text, "00:01:00");
    // 119.2 seconds have gone by in all. The 0.8 second left shows as 1, so the clock rounds up.
    h.runFor(59.2);
    EXPECT_EQ(d.BatimentTextHorloge->text, "00:00:01");
    // Well past the end, the clock still reads 1 second: it reaches neither zero nor a negative
    // time.
    h.runFor(5);
    EXPECT_EQ(d.BatimentTextHorloge->text, "00:00:01");
}

// 90000 seconds is one day and one hour. After 3 seconds 89997 are left, that is 86400 + 3597, or
// 1 day, 59 minutes and 57 seconds.
TEST_F(PanneauTest, ARunningConstructionOfMoreThanADayCountsInDaysThenInTheClockForm) {
    ouvrir("caserne", detail("caserne", kCouts + R"(,"TempsEncours":90000)"));
    town::SettingsDetailBatiment& d = *p();
    h.runFor(3);
    EXPECT_EQ(d.BatimentTextHorloge->text, "01j:00h:59m:57s");
    // An hour in two-second frames: the countdown counts whole seconds.
    h.runFor(3598, 2);
    // 3601 seconds have gone by, which leaves 86399: the first value under a day, where the form
    // with days gives way to the plain clock.
    EXPECT_EQ(d.BatimentTextHorloge->text, "23:59:59");
}

TEST_F(PanneauTest, TheInstantUpgradeRaisesTheBuildingOnlyWhenTheServerAccepts) {
    ouvrir("caserne", detail("caserne", kCouts));
    // Kept through the whole test: an upgrade changes this building in place and does not replace
    // it.
    auto* maison = objet("B4")->getComponent<town::MaisonRoyalBehaviourScript>();
    ASSERT_EQ(maison->partiesVisibles(), 2);
    p()->Btninstantane();
    // The request is out but not answered, and the building must not have moved yet.
    h.frame();
    EXPECT_EQ(maison->partiesVisibles(), 2);
    // A refusal, a danger or a warning, leaves it; the figures of the reply
    // are shown all the same.
    repondre(detail("caserne", R"("niveauSup":7)",
                    R"(,"message":{"messageDanger":"Pas assez de diamants"})"));
    EXPECT_EQ(maison->partiesVisibles(), 2);
    // Asked again with 7 as the level shown, since the refused reply before it was displayed.
    p()->Btninstantane();
    repondre(detail("caserne", R"("niveauSup":7)",
                    R"(,"message":{"messageWarning":"Une construction est en cours"})"));
    EXPECT_EQ(maison->partiesVisibles(), 2);
    EXPECT_EQ(p()->MessageSuccessTexts->text, "Une construction est en cours");
    p()->Btninstantane();
    // Accepted: the level shown at the press, not the reply's.
    repondre(detail("caserne", R"("niveauSup":7)", R"(,"message":{"messageSuccess":"Terminé"})"));
    // The label reads 7 while 6 parts are visible: the parts do not follow the level all the way
    // up.
    EXPECT_EQ(maison->partiesVisibles(), 6);
    EXPECT_EQ(maison->niveaubatiementScript->texte(), "7");
}

// The panel shows level 3 when the button is pressed and the reply says 5. The building must go to
// 3, the level that was asked for, in its label and in its parts.
TEST_F(PanneauTest, TheInstantUpgradeUsesTheLevelShownAtThePress) {
    ouvrir("caserne", detail("caserne", kCouts));
    auto* maison = objet("B4")->getComponent<town::MaisonRoyalBehaviourScript>();
    p()->Btninstantane();
    repondre(detail("caserne", R"("niveauSup":5)", R"(,"message":{"messageSuccess":"Terminé"})"));
    EXPECT_EQ(maison->niveaubatiementScript->texte(), "3");
    EXPECT_EQ(maison->partiesVisibles(), 3);
}

TEST_F(PanneauTest, DemolishIsSentAndUndoneOnlyOnceAccepted) {
    ouvrir("caserne", detail("caserne", kCouts));
    // The path is kept because a refusal leaves the same panel open, and the second attempt uses
    // it again.
    const std::string chemin = p()->object().path();
    ASSERT_TRUE(clic(chemin + "/AmeliorerPanel/BtnDemolier"));
    ASSERT_TRUE(clic(chemin + "/PannelAccepter/BtDemolirebatiments"));
    EXPECT_EQ(batiments().back(), std::string(kDetail) + "&demolire=demolire&emplacement=4");
    EXPECT_TRUE(montre(p()->Chargement));
    // The message stands at the top of the reply, without an object for the building's kind, and
    // is still read.
    repondre(R"({"message":{"messageDanger":"Impossible"}})");
    EXPECT_NE(objet("B4"), nullptr);
    ASSERT_NE(p(), nullptr);
    EXPECT_EQ(p()->MessageSuccessTexts->text, "Impossible");
    EXPECT_FALSE(montre(p()->Chargement));

    // The whole sequence again, the confirmation included, to show that a refusal does not prevent
    // another attempt.
    ASSERT_TRUE(clic(chemin + "/AmeliorerPanel/BtnDemolier"));
    ASSERT_TRUE(clic(chemin + "/PannelAccepter/BtDemolirebatiments"));
    // A reply without any message is an acceptance, as it is for the ring.
    repondre("{}");
    h.frame();
    EXPECT_EQ(objet("B4"), nullptr);
    EXPECT_EQ(p(), nullptr);
    EXPECT_TRUE(vue().Indicateur[3]->activeSelf());
    EXPECT_EQ(vue().enregistrement(4)["executer"].entier(), 0);
}

TEST_F(PanneauTest, TheMarketButtonsShowTheMarketWithOneTab) {
    ouvrir("marche", detail("marche", R"("ressources":1)"));
    // Pointers to the methods, so that one loop can run the three buttons with the tab each must
    // leave open.
    const std::pair<void (town::SettingsDetailBatiment::*)(), const char*> cas[] = {
        {&town::SettingsDetailBatiment::BtnMarcheEchanges, "MarcheEchangesParent"},
        {&town::SettingsDetailBatiment::BtnMarcheVentes, "MarcheVentesParent"},
        {&town::SettingsDetailBatiment::BtnMarcheAchat, "MarcheAchatParent"},
    };
    for (const auto& [bouton, onglet] : cas) {
        SCOPED_TRACE(onglet);
        // Hidden before each press, so that the button itself has to bring the market back.
        marche->setActive(false);
        (p()->*bouton)();
        EXPECT_TRUE(marche->activeSelf());
        // All three tabs are checked each time, as the one opened by the press before must close.
        for (const char* o : {"MarcheEchangesParent", "MarcheVentesParent", "MarcheAchatParent"})
            EXPECT_EQ(marche->find(o)->activeSelf(), std::string(o) == onglet) << o;
    }
    // Asked for again from the panel, the market comes back above it, though
    // it stayed open behind what was lifted since (a popup, a message).
    engine::Object* panneau = &p()->object();
    while (panneau->parent() && panneau->parent() != marche->parent()) panneau = panneau->parent();
    // Sibling indexes compare only under one parent, so the loop above climbed from the panel to
    // its ancestor standing beside the market.
    ASSERT_EQ(panneau->parent(), marche->parent());
    common::auPremierPlan(p()->object());
    // Makes sure that the market really is behind; otherwise the last check would pass without the
    // press doing anything.
    ASSERT_LT(marche->siblingIndex(), panneau->siblingIndex());
    p()->BtnMarcheVentes();
    EXPECT_GT(marche->siblingIndex(), panneau->siblingIndex());
}

TEST_F(PanneauTest, TheGiftClosesThePanelInItsNextFrame) {
    ouvrir("caserne", detail("caserne", kCouts));
    // The gift becomes active while the panel is open. Two frames follow, so that the panel can
    // notice it and its removal can be seen.
    cadeau->setActive(true);
    h.frame();
    h.frame();
    EXPECT_EQ(p(), nullptr);
    // The object must leave the popups too, not just the component looked up above.
    EXPECT_EQ(popups->find("SettingsDetailBatiment"), nullptr);
}

// A bonus screen's copy: the template created under the opener's parent, its
// request started by the opener before the copy's start, without a town view.
TEST(PanneauSansVille, AFreshCopyAsksWithoutTheOverlayAndShowsTheLaboratory) {
    // Uses the bare harness and not the town fixture, so no town view exists anywhere in this
    // scene.
    testing_support::Harness h;
    auto& canvas = engine::ui::canvas(h.scene(), nullptr, "Canvas");
    // Of the context, only the player's name is filled in here.
    app::Contexte c;
    c.pseudo = engine::ui::text(h.scene(), canvas.object(), "Pseudo", engine::ui::at(0, 0, 100, 20),
                                "zoé");
    engine::Object& ecran =
        engine::ui::element(h.scene(), canvas.object(), "BonusAttaqueParent", engine::ui::fill());
    // The popup needs a component as its opener, and a plain one is enough.
    auto& ouvreur = ecran.addComponent<engine::Component>();
    auto* d = shell::ouvrirPopup<town::SettingsDetailBatiment>(
                  ouvreur, app::modele(app::ecran("SettingsDetailBatiment"), c), {&ecran}, {}, std::string(kDetail),
                  "laboratoire", "112")
                  .popup;
    ASSERT_NE(d, nullptr);
    // No frame has run yet: the request comes from the opening itself and not from the panel's
    // start.
    ASSERT_EQ(h.transport.requests().size(), 1u);
    // There is no action in this address: the opening asks for the building's details and changes
    // nothing.
    EXPECT_EQ(h.transport.requests()[0].url, std::string(kDetail) + "&emplacement=112");
    EXPECT_FALSE(d->Chargement->activeSelf());
    // A success with time left is the reply that would place a site in a town. Here it has to be
    // shown in full without a town view to place it in.
    ASSERT_TRUE(h.transport.reply(kDetail, detail("laboratoire",
                                                  R"("nom":"Laboratoire","ressources":1,)"
                                                  R"("TempsEncours":30)",
                                                  R"(,"message":{"messageSuccess":"ok"})")));
    h.frame();
    EXPECT_EQ(d->BatimentHeader->text, "Laboratoire");
    EXPECT_EQ(d->TypeBatiments, "laboratoire");
    EXPECT_EQ(d->emplacements, "112");
    EXPECT_TRUE(d->RechercheButton->activeSelf());
    EXPECT_TRUE(d->BatimentButton->activeSelf());
    // Still empty after the reply, so code reached from this panel has to test the town view
    // before using it.
    EXPECT_FALSE(d->ExtendedFlycams);
    // Its own requests from now on show the overlay.
    d->Btnbatiments();
    // Now the panel sends the request itself, and so the overlay appears, which the opener's
    // request did not bring up.
    EXPECT_TRUE(d->Chargement->activeSelf());
    EXPECT_EQ(h.transport.requests().back().url,
              std::string(kDetail) + "&action=construction&emplacement=112");
}

}  // namespace
