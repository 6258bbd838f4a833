// The rankings: the one caption request, the tabs and list buttons, each list
// downloading once, the eight row types' texts and pictures, and the ranked
// players' cards.
#include "social/classement.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/screens.hpp"
#include "engine/ui/builder.hpp"
#include "shell/list_view/table_view.hpp"
#include "shell/profil.hpp"
#include "tests/social/messagerie_fixture.hpp"
#include "tests/support/harness.hpp"
#include "tests/support/ui_driver.hpp"

namespace {

using social_test::url;
using testing_support::Harness;
namespace ui = engine::ui;

// The fixture builds the screen straight under the canvas, so button paths start here.
constexpr const char* kEcran = "Canvas/ClassementParent";
// Stops at "?id=" so that it matches the caption request alone: the lists' addresses have a slash
// after "classements".
constexpr const char* kLegendes = "http://jeu.test/classements?id=";

// The first object named `nom` under `o`, at any depth, shown or not.
engine::Object* descendant(engine::Object& o, const std::string& nom) {
    // Searches depth first: a child is tested before its own children, and its whole subtree
    // before the next sibling. With two objects of the same name the earlier one in that order
    // wins. `o` itself is not tested, and nullptr means nothing below it has the name.
    for (size_t i = 0; i < o.childCount(); ++i) {
        engine::Object* c = o.child(i);
        if (c->name() == nom) return c;
        if (engine::Object* d = descendant(*c, nom)) return d;
    }
    return nullptr;
}

std::string texte(engine::Object& o, const std::string& nom) {
    engine::Object* d = descendant(o, nom);
    // A missing object or an object without a text fails the test here, yet a value is returned,
    // so the caller's comparison goes on instead of following a null pointer.
    if (!d || !d->getComponent<engine::Text>()) {
        ADD_FAILURE() << "no text " << nom << " under " << o.path();
        return "<none>";
    }
    return d->getComponent<engine::Text>()->text;
}

// ---- the screen ------------------------------------------------------------------

// The screen built from its registry row, as the main scene wires it.
struct ClassementEcran : social_test::ContexteSocial {
    // Built hidden by SetUp: nothing is sent until montrer shows the screen, so a test can still
    // prepare its replies after SetUp.
    app::Construit ecran;

    void SetUp() override {
        // Has to come first, since the screen is built on the canvas and the context that the base
        // fixture prepares.
        ContexteSocial::SetUp();
        ecran = app::construireEcran(app::ecran("Classement"), h.scene(), *canvas, contexte);
    }

    // The cast relies on the registry row named in SetUp: "Classement" has to build a
    // social::Classement.
    social::Classement& c() { return static_cast<social::Classement&>(*ecran.composant); }
    engine::Object& racine() { return *ecran.racine; }
    void montrer() {
        racine().setActive(true);
        h.frame();
    }
    // Reads the object's own flag, not whether its parents are shown: a panel switched on inside a
    // hidden tab counts as shown. A name that is not found reads as not shown.
    bool montre(const char* nom) {
        engine::Object* o = descendant(racine(), nom);
        return o && o->activeSelf();
    }
    // The list downloads sent so far, in order.
    std::vector<std::string> listes() {
        std::vector<std::string> out;
        // The slash after "classements" leaves the caption request out, whose address goes on with
        // "?". The method is checked here too, so each test that reads the lists also checks that
        // they go out as GET.
        for (const auto* r : h.transport.sentTo(url("/classements/"))) {
            EXPECT_EQ(r->method, engine::HttpMethod::Get) << r->url;
            out.push_back(r->url);
        }
        return out;
    }
    // Follows its pointers unchecked: `parent` must name a panel of the screen that has a
    // TableView child.
    shell::TableView& liste(const char* parent) {
        return *descendant(racine(), parent)->find("TableView")->getComponent<shell::TableView>();
    }
};

// In the same order as the button table of the list button test, which uses one index for both. A
// panel added or moved here has to be added or moved there as well.
const char* const kPanneaux[] = {
    "ClassementJoueurAttaquantParent",    "ClassementJoueurDefenseurParent",
    "ClassementJoueurPilleurParent",      "ClassementAlliancesAttaquantParent",
    "ClassementAlliancesDefenseurParent", "ClassementAlliancesPilleurParent",
    "ClassementAlliancesterritoireParent"};

// Most captions differ from the editor texts, so a filled caption can be told from an untouched
// one: "Joueur·s" against "Joueur". One member may fill several texts; classementTerritoire goes
// to the empires' header, the alliances' button and the territory list's header.
const char* const kReponseLegendes = R"({"classer":{
    "classementJoueur":"Joueur·s","classementPoint":"Pts","classementPlace":"Rang",
    "classementEmpire":"Empire·s","classementTerritoire":"Terres","classementAttaquant":"Attaque",
    "classementDefenseur":"Défense","classementPilleur":"Pillage",
    "classementAllianceAttaquantNom":"Nom","classementAllianceAttaquantMembre":"Membres·s"}})";

TEST_F(ClassementEcran, OneCaptionRequestForTheWholeRunFillsTheCaptionTable) {
    // Building the screen sends nothing; the request belongs to its first showing.
    EXPECT_TRUE(h.transport.requests().empty());
    montrer();
    ASSERT_EQ(h.transport.countTo(kLegendes), 1u);
    const auto* r = h.transport.sentTo(kLegendes)[0];
    EXPECT_EQ(r->url, url("/classements?id=zo%C3%A9"));
    EXPECT_EQ(r->method, engine::HttpMethod::Post);
    EXPECT_EQ(r->body, "");
    // The overlay covers the screen while the captions are awaited.
    EXPECT_TRUE(c().Chargement->activeSelf());

    ASSERT_TRUE(h.transport.reply(kLegendes, kReponseLegendes));
    h.frame();
    EXPECT_FALSE(c().Chargement->activeSelf());
    const std::pair<const char*, const char*> attendus[] = {
        {"ClassementJoueurJoueurHeader", "Joueur·s"},
        {"ClassementJoueurPointsHeader", "Pts"},
        {"ClassementEmpiresPlaceHeader", "Rang"},
        {"ClassementEmpiresEmpireHeader", "Empire·s"},
        {"ClassementEmpiresJoueurHeader", "Joueur·s"},
        {"ClassementEmpiresTerritoireHeader", "Terres"},
        {"ClassementAlliancesAttanquantButtonText", "Attaque"},
        {"ClassementAlliancesDefenseurButtonText", "Défense"},
        {"ClassementAlliancesPilleurButtonText", "Pillage"},
        {"ClassementAlliancesTerritoireButtonText", "Terres"},
        {"ClassementAlliancesAttaquantPlaceHeader", "Rang"},
        {"ClassementAlliancesDefenseurNomHeader", "Nom"},
        {"ClassementAlliancesPilleurMembreHeader", "Membres·s"},
        {"ClassementAlliancesPilleurPointsHeader", "Pts"},
        {"ClassementAlliancesterritoireNomHeader", "Nom"},
        {"ClassementAlliancesterritoireMembreHeader", "Membres·s"},
        {"ClassementAlliancesterritoireTerritoireHeader", "Terres"},
        // The four the reply does not fill keep their editor texts.
        {"ClassementJoueurButtonText", "Attaquants"},
        {"ClassementJoueurDefenseurButtonText", "Défenseurs"},
        {"ClassementJoueurPilleurButtonText", "Pilleurs"},
        {"ClassementJoueurPlaceJoueurHeader", "Place"},
    };
    // `nom` is looked up from the screen's root, so captions inside hidden tabs and panels are
    // checked as well: they are filled without being shown.
    for (const auto& [nom, attendu] : attendus) EXPECT_EQ(texte(racine(), nom), attendu) << nom;
    for (const auto& t : c().legendes) EXPECT_TRUE(t) << "a caption of the table was not built";

    // Hidden and shown again, by the hub and after the gift hid it: nothing
    // more is sent and the captions stay.
    racine().setActive(false);
    // The frame lets the hidden state take effect before the screen is shown again; without it,
    // hiding and showing would fall together.
    h.frame();
    montrer();
    // The gift hides the screen itself. Taking the gift away is followed by an explicit montrer,
    // as the hub would do it.
    cadeau->setActive(true);
    h.frame();
    EXPECT_FALSE(racine().activeSelf());
    cadeau->setActive(false);
    montrer();
    // Leaves time for a late or repeated request to show up before the count is taken.
    h.runFor(30);
    EXPECT_EQ(h.transport.countTo(kLegendes), 1u);
    EXPECT_EQ(texte(racine(), "ClassementJoueurJoueurHeader"), "Joueur·s");
    EXPECT_TRUE(racine().activeSelf());
}

TEST_F(ClassementEcran, AFailedCaptionRequestKeepsTheEditorCaptionsAndTakesItsOverlayAway) {
    montrer();
    ASSERT_TRUE(h.transport.fail(kLegendes, "Connection refused"));
    h.frame();
    EXPECT_TRUE(h.log.contains("Error downloading: Connection refused"));
    EXPECT_EQ(texte(racine(), "ClassementJoueurJoueurHeader"), "Joueur");
    EXPECT_EQ(texte(racine(), "ClassementAlliancesAttanquantButtonText"), "Attaquantes");
    // No later reply would ever hide it: the screen stays usable.
    EXPECT_FALSE(c().Chargement->activeSelf());
    // Goes through the button's path instead of calling the method, as a player would. The count
    // below then shows that using the screen does not ask for the captions again.
    EXPECT_TRUE(testing_support::pressButton(h, std::string(kEcran) + "/BtnAfficherEmpires"));
    EXPECT_EQ(h.transport.countTo(kLegendes), 1u);
}

TEST_F(ClassementEcran, HiddenBeforeTheCaptionsComeItDropsThemAndTakesItsOverlayAway) {
    montrer();
    // The order matters: the screen is hidden while its request is still unanswered, and the reply
    // comes before it is shown again.
    racine().setActive(false);
    ASSERT_TRUE(h.transport.reply(kLegendes, kReponseLegendes));
    h.frame();
    montrer();
    h.frame();
    EXPECT_FALSE(c().Chargement->activeSelf());
    // The reply held "Joueur·s", so the editor's text proves it was dropped. The single request is
    // not repeated either: these captions stay for the rest of the run.
    EXPECT_EQ(texte(racine(), "ClassementJoueurJoueurHeader"), "Joueur");
    EXPECT_EQ(h.transport.countTo(kLegendes), 1u);
}

TEST_F(ClassementEcran, TabButtonsShowOneTabAndLeaveThePanels) {
    montrer();
    struct Cas {
        const char* titre;
        bool joueur, empires, alliances;
    };
    // From the players tab; each case starts where the one before left.
    const Cas cas[] = {
        {"Empires", false, true, false},   {"Classement", false, true, false},
        {"joueur", false, true, false},    {"", false, true, false},
        {"Alliances", false, false, true}, {"Joueur", true, false, false},
    };
    for (const Cas& k : cas) {
        SCOPED_TRACE(k.titre);
        // The panels' flags are taken before the press and compared after it: changing tab must
        // not change which list is chosen inside the tabs.
        std::vector<bool> panneaux;
        for (const char* p : kPanneaux) panneaux.push_back(montre(p));
        c().BtnAfficher(k.titre);
        EXPECT_EQ(montre("ClassementJoueur"), k.joueur);
        EXPECT_EQ(montre("ClassementEmpires"), k.empires);
        EXPECT_EQ(montre("ClassementAlliances"), k.alliances);
        for (size_t i = 0; i < std::size(kPanneaux); ++i)
            EXPECT_EQ(montre(kPanneaux[i]), panneaux[i]) << kPanneaux[i];
    }
}

TEST_F(ClassementEcran, EachListButtonShowsItsPanelAloneAcrossBothTabsAndLeavesTheTabs) {
    // Answers the caption request as soon as it is sent, with no caption in it, so that the
    // overlay is gone before the buttons are pressed.
    h.transport.on(kLegendes, "{}");
    montrer();
    h.frame();
    // Players tab and its attack list first; the alliances' attack panel
    // waits in its hidden tab.
    EXPECT_TRUE(montre("ClassementJoueur"));
    EXPECT_FALSE(montre("ClassementEmpires"));
    EXPECT_FALSE(montre("ClassementAlliances"));
    EXPECT_TRUE(montre("ClassementJoueurAttaquantParent"));
    // True although its tab is hidden, because montre reads the panel's own flag.
    EXPECT_TRUE(montre("ClassementAlliancesAttaquantParent"));

    // Pointers to the methods, in the order of kPanneaux: boutons[b] has to show kPanneaux[b] and
    // hide the six others.
    void (social::Classement::*const boutons[])() = {
        &social::Classement::BtnClassementJoueurAttaquant,
        &social::Classement::BtnClassementJoueurDefenseur,
        &social::Classement::BtnClassementJoueurPilleur,
        &social::Classement::BtnClassementAlliancesAttaquant,
        &social::Classement::BtnClassementAlliancesDefenseur,
        &social::Classement::BtnClassementAlliancesPilleur,
        &social::Classement::BtnClassementAlliancesterritoire};
    for (size_t b = 0; b < std::size(boutons); ++b) {
        SCOPED_TRACE(kPanneaux[b]);
        (c().*boutons[b])();
        // Runs over both tabs' panels, since the seven share one choice: the button at index 3,
        // the alliances' attack list, also hides the three players' panels.
        for (size_t i = 0; i < std::size(kPanneaux); ++i)
            EXPECT_EQ(montre(kPanneaux[i]), i == b) << kPanneaux[i];
        // The alliances' methods are called while their tab is hidden. They switch their panel on
        // inside it, but do not bring the tab forward.
        EXPECT_TRUE(montre("ClassementJoueur"));
        EXPECT_FALSE(montre("ClassementAlliances"));
    }

    // After a players' list, the alliances tab shows no list until one of its
    // buttons is pressed; and the reverse.
    ASSERT_TRUE(testing_support::pressButton(
        h, std::string(kEcran) + "/ClassementJoueur/BtnClassementJoueurPilleur"));
    // Opening the tab chooses no list. The press before it had hidden the four alliances' panels,
    // so the tab comes up with none.
    ASSERT_TRUE(testing_support::pressButton(h, std::string(kEcran) + "/BtnAfficherAlliances"));
    for (const char* p :
         {"ClassementAlliancesAttaquantParent", "ClassementAlliancesDefenseurParent",
          "ClassementAlliancesPilleurParent", "ClassementAlliancesterritoireParent"})
        EXPECT_FALSE(montre(p)) << p;
    ASSERT_TRUE(testing_support::pressButton(
        h, std::string(kEcran) + "/ClassementAlliances/BtnClassementAlliancesterritoire"));
    ASSERT_TRUE(testing_support::pressButton(h, std::string(kEcran) + "/BtnAfficherJoueur"));
    for (const char* p : {"ClassementJoueurAttaquantParent", "ClassementJoueurDefenseurParent",
                          "ClassementJoueurPilleurParent"})
        EXPECT_FALSE(montre(p)) << p;
}

TEST_F(ClassementEcran, EachListDownloadsOnceTheFirstTimeItIsShown) {
    montrer();
    // Showing the screen starts the players' attack list at once, next to the captions; the lists
    // in hidden tabs wait.
    EXPECT_EQ(listes(), std::vector<std::string>{url("/classements/joueurs/attaque?id=zo%C3%A9")});
    c().BtnAfficher("Empires");
    h.frame();
    // The alliances' attack panel is already on inside its tab, so opening the tab is enough to
    // start its download, with no list button pressed.
    c().BtnAfficher("Alliances");
    h.frame();
    c().BtnClassementAlliancesPilleur();
    h.frame();
    // Pressed while the alliances tab is in front, so the panel is switched on in a hidden tab.
    // Its list is downloaded as the players tab opens, and comes fifth.
    c().BtnClassementJoueurDefenseur();
    c().BtnAfficher("Joueur");
    h.frame();
    EXPECT_EQ(listes(), (std::vector<std::string>{
                            url("/classements/joueurs/attaque?id=zo%C3%A9"),
                            url("/classements/empires?id=zo%C3%A9"),
                            url("/classements/alliances/attaque?id=zo%C3%A9"),
                            url("/classements/alliances/pillage?id=zo%C3%A9"),
                            url("/classements/joueurs/defense?id=zo%C3%A9"),
                        }));
    // Shown again, every list keeps its first download.
    c().BtnClassementJoueurAttaquant();
    c().BtnAfficher("Empires");
    // Hiding and showing the whole screen is tried as well, since that also hides and shows the
    // lists inside it.
    racine().setActive(false);
    h.frame();
    montrer();
    c().BtnAfficher("Alliances");
    // No frame runs between this call and the next one, which hides the defence panel again. Its
    // list still counts among the seven, so a download starts when the panel is switched on, not a
    // frame later.
    c().BtnClassementAlliancesDefenseur();
    c().BtnClassementAlliancesterritoire();
    h.frame();
    // Five downloads from before, then the alliances' defence and territory lists. The players'
    // attack and empires lists were shown again and added nothing.
    EXPECT_EQ(listes().size(), 7u);
    c().BtnClassementAlliancesAttaquant();
    c().BtnClassementJoueurPilleur();
    c().BtnAfficher("Joueur");
    h.frame();
    // The players' pillage list is the eighth; the alliances' attack list, shown again just before
    // it, was already there.
    EXPECT_EQ(listes().size(), 8u);
    // The "?" ends the path, so each count is for that list's address alone.
    for (const social::ListeClassement& l : social::kListes)
        EXPECT_EQ(h.transport.countTo(url("/") + l.lien + "?"), 1u) << l.lien;
}

// ---- the rows ----------------------------------------------------------------------

// A row made alone from its template, its reply handed over as the list hands it.
struct ClassementLigne : ::testing::Test {
    // No screen and no list here: the harness has just a canvas to hang the rows on.
    Harness h;
    engine::Ref<engine::Object> canvas;
    void SetUp() override { canvas = ui::canvas(h.scene(), nullptr, "Canvas").object(); }

    // Makes a row from the template of `type` and gives it its reply and row number. `reponse` is
    // a JSON array with one element per row, and `rang` is the row's place in the list.
    social::LigneClassement& ligne(const std::string& type, const std::string& reponse,
                                   int rang = 0) {
        engine::Object* o =
            h.scene().instantiate(social::ligneClassementPrefab(type), canvas.get());
        EXPECT_NE(o, nullptr) << type;
        auto* l = o->getComponent<social::LigneClassement>();
        // Before SetRowNumber, which writes the row: the tests read the texts right after this
        // function, with no frame and no call to Display.
        l->Tableau = common::ReponseServeur(reponse);
        l->SetRowNumber(rang);
        return *l;
    }
};

// One element with the members of all eight row types, so the same reply serves them all. The
// values differ between types, which shows a row reading the wrong member: the place is 12 for
// players and alliances but 3 for empires.
const char* const kElement = R"([{"place_classement":"12","pseudo":"bob","points":"300",
    "nom_alliance":"Lions","nombre_membre":"8","Territoire":"40",
    "classementValeurPlace":"3","classementValeurNom":"Niani","classementValeurMembre":"awa",
    "classementValeurTerritoire":"75","avatar":2,"moi":"zoé"}])";

TEST_F(ClassementLigne, EachRowTypeWritesItsTextsInItsFormAtDisplayAndInEveryFrame) {
    // The three lists go together by index: noms[i] is the text that must read affiches[i] at
    // first and ensuite[i] once a frame has run.
    struct Cas {
        const char* type;
        std::vector<std::string> noms;
        std::vector<std::string> affiches;  // after Display
        std::vector<std::string> ensuite;   // after one frame
    };
    // A player row is written bare at display and with a leading space from the next frame on:
    // "12" turns into " 12". The empire row does the same.
    const std::vector<std::string> joueurAffiche{"12", "bob", "300"},
        joueurEnsuite{" 12", " bob", " 300"};
    // The attack, defence and pillage rows of the alliances have one form throughout: a space
    // before place, name and members, none before the points. The territory row never has the
    // space.
    const std::vector<std::string> allianceADP{" 12", " Lions", " 8", "300"};
    const Cas cas[] = {
        {"ClassementJoueurAttaquants",
         {"ClassementJoueurAttaquantPlaceJoueurData", "ClassementJoueurAttaquantJoueurData",
          "ClassementJoueurAttaquantPointsData"},
         joueurAffiche,
         joueurEnsuite},
        {"ClassementJoueurDefense",
         {"ClassementJoueurDefenseurPlaceJoueurData", "ClassementJoueurDefenseurJoueurData",
          "ClassementJoueurDefenseurPointsData"},
         joueurAffiche,
         joueurEnsuite},
        {"ClassementJoueurPilleurTableView",
         {"ClassementJoueurPilleurPlaceJoueurData", "ClassementJoueurPilleurJoueurData",
          "ClassementJoueurPilleurPointsData"},
         joueurAffiche,
         joueurEnsuite},
        {"ClassementEmpireTableView",
         {"ClassementEmpirePlaceData", "ClassementEmpireEmpireData", "ClassementEmpireJoueurData",
          "ClassementEmpireTerritoireData"},
         {"3", "Niani", "awa", "75"},
         {" 3", " Niani", " awa", " 75"}},
        {"ClassementAlliancesAttaquants",
         {"ClassementAlliancesAttaquantPlaceData", "ClassementAlliancesAttaquantNomData",
          "ClassementAlliancesAttaquantMembreData", "ClassementAlliancesAttaquantPointsData"},
         allianceADP,
         allianceADP},
        {"ClassementAlliancesDefenseurs",
         {"ClassementAlliancesDefenseurPlaceData", "ClassementAlliancesDefenseurNomData",
          "ClassementAlliancesDefenseurMembreData", "ClassementAlliancesDefenseurPointsData"},
         allianceADP,
         allianceADP},
        {"ClassementAlliancesPilleurs",
         {"Place", "Nom", "Membre", "Points"},
         allianceADP,
         allianceADP},
        {"ClassementAlliancesTerritoires",
         {"Place", "Nom", "Membre", "Territoire"},
         {"12", "Lions", "8", "40"},
         {"12", "Lions", "8", "40"}},
    };
    for (const Cas& k : cas) {
        SCOPED_TRACE(k.type);
        social::LigneClassement& l = ligne(k.type, kElement);
        EXPECT_EQ(l.ReuseIdentifier(), "ExampleTableViewCellReuseIdentifier");
        for (size_t i = 0; i < k.noms.size(); ++i)
            EXPECT_EQ(texte(l.object(), k.noms[i]), k.affiches[i]) << k.noms[i];
        // Display again gives the same.
        l.Display();
        for (size_t i = 0; i < k.noms.size(); ++i)
            EXPECT_EQ(texte(l.object(), k.noms[i]), k.affiches[i]) << k.noms[i];
        h.frame();
        for (size_t i = 0; i < k.noms.size(); ++i)
            EXPECT_EQ(texte(l.object(), k.noms[i]), k.ensuite[i]) << k.noms[i];
        // A second frame must not put a second space in front: " 12" stays " 12".
        h.frame();
        for (size_t i = 0; i < k.noms.size(); ++i)
            EXPECT_EQ(texte(l.object(), k.noms[i]), k.ensuite[i]) << k.noms[i];
    }
}

TEST_F(ClassementLigne, APlaceholderElementShowsEmptyTextsAndTheFirstPicture) {
    // The expected texts are those after a frame. A missing member counts as empty text, so what
    // is left is the form's own space, or nothing where the form has none, as for the alliances'
    // points.
    const std::pair<const char*, std::vector<std::string>> cas[] = {
        {"ClassementJoueurAttaquants", {" ", " ", " "}},
        {"ClassementEmpireTableView", {" ", " ", " ", " "}},
        {"ClassementAlliancesDefenseurs", {" ", " ", " ", ""}},
        {"ClassementAlliancesTerritoires", {"", "", "", ""}},
    };
    for (const auto& [type, attendus] : cas) {
        SCOPED_TRACE(type);
        // An element with none of the members a row reads.
        social::LigneClassement& l = ligne(type, R"([{"nb":"0"}])");
        // A picture name that no row sets, so a change to Avatar1 can be seen. The empire row has
        // no picture, hence the test before it is used.
        if (l.m_avatar) l.m_avatar->sprite = "Avant";
        h.frame();
        // Stops here on a different count, because the loop below indexes both lists.
        ASSERT_EQ(l.textes.size(), attendus.size());
        for (size_t i = 0; i < attendus.size(); ++i) EXPECT_EQ(l.textes[i]->text, attendus[i]) << i;
        if (l.forme().images > 0) {
            EXPECT_EQ(l.m_avatar->sprite, "Avatar1");
        }
    }
    // Before the list hands it its reply, a row writes nothing.
    engine::Object* seule = h.scene().instantiate(
        social::ligneClassementPrefab("ClassementJoueurAttaquants"), canvas.get());
    auto* l = seule->getComponent<social::LigneClassement>();
    l->textes[0]->text = "gardé";
    // Both ways of writing are tried, the direct call and the frame; without a reply neither may
    // touch the text.
    l->Display();
    h.frame();
    EXPECT_EQ(l->textes[0]->text, "gardé");
}

TEST_F(ClassementLigne, PicturesFollowTheIndexInRangeAndKeepTheirPictureOtherwise) {
    struct Cas {
        const char* type;
        const char* avatar;  // the member as written, "" for none
        const char* image;
    };
    // The picture's number is the index plus one. Player rows take 0 to 5: 5 gives Avatar6, while
    // 6 keeps the picture. Alliance rows take 0 to 9: 9 gives Avatar10, while 10 keeps it.
    // Negative numbers keep it too. A missing member, or a number written as a string, counts as 0
    // and gives Avatar1.
    const Cas cas[] = {
        {"ClassementJoueurAttaquants", R"("avatar":0)", "Avatar1"},
        {"ClassementJoueurDefense", R"("avatar":5)", "Avatar6"},
        {"ClassementJoueurPilleurTableView", R"("avatar":6)", "Avant"},
        {"ClassementJoueurAttaquants", R"("avatar":10)", "Avant"},
        {"ClassementJoueurAttaquants", R"("avatar":-1)", "Avant"},
        {"ClassementJoueurAttaquants", "", "Avatar1"},
        {"ClassementJoueurAttaquants", R"("avatar":"3")", "Avatar1"},
        {"ClassementAlliancesAttaquants", R"("avatar":9)", "Avatar10"},
        {"ClassementAlliancesPilleurs", R"("avatar":6)", "Avatar7"},
        {"ClassementAlliancesTerritoires", R"("avatar":10)", "Avant"},
        {"ClassementAlliancesDefenseurs", R"("avatar":-3)", "Avant"},
    };
    for (const Cas& k : cas) {
        SCOPED_TRACE(std::string(k.type) + " " + k.avatar);
        // Made with an empty element first, which already sets a picture. The known name is put in
        // after that and before the real element, so "Avant" at the end means that Display left
        // the picture alone.
        social::LigneClassement& l = ligne(k.type, "[{}]");
        l.m_avatar->sprite = "Avant";
        l.Tableau = common::ReponseServeur(std::string("[{") + k.avatar + "}]");
        l.Display();
        EXPECT_EQ(l.m_avatar->sprite, k.image);
        // The frame writes the picture again by the same rule and must not change the result.
        h.frame();
        EXPECT_EQ(l.m_avatar->sprite, k.image);
    }
    // The empire row has no picture.
    EXPECT_FALSE(ligne("ClassementEmpireTableView", kElement).m_avatar);
}

TEST_F(ClassementLigne, HighlightAndSelectionLinesAllButThePillagingAlliances) {
    // A different number for each row type, so that the logged line has to carry this row's own
    // number.
    int rang = 0;
    for (const social::ListeClassement& liste : social::kListes) {
        SCOPED_TRACE(liste.ligne);
        // Drops the lines of the row before, which would otherwise count for this one.
        h.log.clear();
        social::LigneClassement& l = ligne(liste.ligne, "[{},{},{},{}]", ++rang);
        l.OnSelect();
        l.OnPointerClick();
        l.OnSubmit();
        // The alliances' pillage row is expected to log neither line; the seven other types log
        // both.
        const bool journal = std::string(liste.ligne) != "ClassementAlliancesPilleurs";
        EXPECT_EQ(h.log.contains("CellSetHighlighted : " + std::to_string(rang)), journal);
        EXPECT_EQ(h.log.contains("CellSetSelected : " + std::to_string(rang)), journal);
    }
}

// ---- a ranked player's card, from a row of a list ----------------------------------

struct ClassementProfilDepuisLigne : ClassementEcran {
    void SetUp() override {
        ClassementEcran::SetUp();
        // Answers the captions at once, so that the overlay does not stay over the rows to be
        // pressed.
        h.transport.on(kLegendes, "{}");
    }
    // The path of a button inside a row. A cell is named after the row it holds at the moment, so
    // the path is good just while that row is in view.
    std::string cellule(const char* parent, int rang, const char* bouton) {
        return std::string(kEcran) + "/" + parent + "/TableView/Table View Content/Cell " +
               std::to_string(rang) + "/" + bouton;
    }
    // Cards are the children of the popups' parent, whether or not their reply has come.
    size_t cartes() { return popups->childCount(); }
};

TEST_F(ClassementProfilDepuisLigne, PlayerRowsSendTheViewerAndThePlayerTheEmpireRowThePlayerAlone) {
    // The name holds a space and an ampersand, which have to be encoded: left bare, the ampersand
    // would end the `nom` parameter early.
    h.transport.on(
        url("/classements/joueurs/attaque"),
        R"([{"moi":"zoé","pseudo":"bob & co","place_classement":"1"},{"moi":"zoé","pseudo":"awa"}])");
    h.transport.on(
        url("/classements/empires"),
        R"([{"classementValeurMembre":"Soundjata","classementValeurNom":"Niani","moi":"zoé"}])");
    montrer();
    // Lets the list take its reply and lay out its cells before one is looked up by path.
    h.frames(2);
    const std::string joueur = cellule("ClassementJoueur/ClassementJoueurAttaquantParent", 0,
                                       "ClassementJoueurAttaquantJoueurButton");
    ASSERT_TRUE(testing_support::pressButton(h, joueur));
    auto cartesEnvoyees = h.transport.sentTo(url("/membres"));
    ASSERT_EQ(cartesEnvoyees.size(), 1u);
    // A player row sends two names from its element: `moi`, the viewer, as id and `pseudo` as nom.
    EXPECT_EQ(cartesEnvoyees[0]->url, url("/membres?id=zo%C3%A9&nom=bob%20%26%20co"));
    EXPECT_EQ(cartesEnvoyees[0]->method, engine::HttpMethod::Post);
    // The row runs the request; the card lies under the popups' parent.
    EXPECT_EQ(cartesEnvoyees[0]->owner, std::string(kEcran) +
                                            "/ClassementJoueur/ClassementJoueurAttaquantParent/"
                                            "TableView/Table View Content/Cell 0");
    ASSERT_EQ(cartes(), 1u);
    engine::Object* carte = popups->child(0);
    EXPECT_TRUE(carte->activeSelf());
    h.transport.reply(url("/membres"), R"({"membre":{"pseudo":"bob & co"}})");
    h.frame();
    EXPECT_EQ(texte(*carte, "ProfilNomJoueurText"), "bob & co");
    // Taken away so that the count at the end is for the empire row's card alone.
    h.scene().destroy(*carte);

    c().BtnAfficher("Empires");
    h.frames(2);
    ASSERT_TRUE(testing_support::pressButton(
        h, cellule("ClassementEmpires", 0, "ClassementEmpireJoueurDataButton")));
    // Asked for again, since the vector taken earlier does not hold the new request.
    cartesEnvoyees = h.transport.sentTo(url("/membres"));
    ASSERT_EQ(cartesEnvoyees.size(), 2u);
    // The empire row sends classementValeurMembre as the id. Its element holds `moi` as well,
    // which must not appear in the address.
    EXPECT_EQ(cartesEnvoyees[1]->url, url("/membres?id=Soundjata"));
    EXPECT_EQ(cartes(), 1u);
}

TEST_F(ClassementProfilDepuisLigne, AnAllianceRowOpensNothing) {
    // One answer for the four alliance lists, matched by the start of their addresses.
    h.transport.on(url("/classements/alliances/"),
                   R"([{"nom_alliance":"Lions","place_classement":"1"}])");
    montrer();
    c().BtnAfficher("Alliances");
    const std::pair<const char*, const char*> lignes[] = {
        {"ClassementAlliancesAttaquantParent", "ClassementAlliancesAttaquantNomButton"},
        {"ClassementAlliancesDefenseurParent", "ClassementAlliancesDefenseurNomButton"},
        {"ClassementAlliancesPilleurParent", "ClassementAlliancesPilleurNomButton"},
        {"ClassementAlliancesterritoireParent", "ClassementAlliancesTerritoireNomButton"}};
    for (const auto& [panneau, bouton] : lignes) {
        SCOPED_TRACE(panneau);
        // Switched on directly, not through its button, so the other panels are left as they are.
        // That is why each pass hides its own panel at the end: the next list's row must not lie
        // under it.
        descendant(racine(), panneau)->setActive(true);
        h.frames(2);
        // The press has to succeed, so the counts of zero below mean that the row did nothing, not
        // that its button was not found.
        ASSERT_TRUE(testing_support::pressButton(
            h, cellule((std::string("ClassementAlliances/") + panneau).c_str(), 0, bouton)));
        descendant(racine(), panneau)->setActive(false);
    }
    h.frames(2);
    EXPECT_EQ(h.transport.countTo(url("/membres")), 0u);
    EXPECT_EQ(cartes(), 0u);
}

TEST_F(ClassementProfilDepuisLigne, ARowParkedBeforeTheCardsReplyDropsItAndTheCardStaysAsCreated) {
    std::string rangs = "[";
    // Forty rows named j0 to j39, enough to scroll the first one out of view and have its cell
    // used again.
    for (int i = 0; i < 40; ++i)
        rangs +=
            std::string(i ? "," : "") + R"({"moi":"zoé","pseudo":"j)" + std::to_string(i) + R"("})";
    h.transport.on(url("/classements/joueurs/attaque"), rangs + "]");
    montrer();
    h.frames(2);
    const std::string chemin = cellule("ClassementJoueur/ClassementJoueurAttaquantParent", 0,
                                       "ClassementJoueurAttaquantJoueurButton");
    ASSERT_TRUE(testing_support::pressButton(h, chemin));
    ASSERT_EQ(cartes(), 1u);
    // The cell is kept by pointer, because its path changes as soon as it is renamed for another
    // row.
    engine::Object* ligne = testing_support::objectAt(h, chemin)->parent();
    shell::TableView& l = liste("ClassementJoueurAttaquantParent");
    // Far enough down for row 0 to leave the view. The card's request is still unanswered at this
    // point.
    l.SetPosition(3000);
    h.frames(2);
    // Parked, and taken again for a row further down.
    ASSERT_NE(ligne->name(), "Cell 0");
    h.transport.reply(url("/membres"), R"({"membre":{"pseudo":"j0"}})");
    h.frame();
    engine::Object* carte = popups->child(0);
    // The reply named j0, so the empty text shows that it was dropped and not written into the
    // card.
    EXPECT_EQ(texte(*carte, "ProfilNomJoueurText"), "");
    EXPECT_TRUE(carte->activeSelf());
}

}  // namespace
