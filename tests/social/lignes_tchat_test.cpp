// The chat's rows: own-line detection, the texts and portraits of each
// layout, a reused cell's portrait, the author's card, the online-member row
// and the inert row.
#include "social/lignes_tchat.hpp"

#include <gtest/gtest.h>

#include "engine/ui/builder.hpp"
#include "shell/profil.hpp"
#include "tests/support/contexte_ecrans.hpp"
#include "tests/support/ui_driver.hpp"

namespace {

using testing_support::Harness;

using testing_support::url;

// The card's name text, wherever it lies in the card.
std::string nomCarte(engine::Object& carte) {
    for (engine::Text* t : carte.getComponentsInChildren<engine::Text>())
        if (t->object().name() == "ProfilNomJoueurText") return t->text;
    ADD_FAILURE() << "no name text in " << carte.path();
    return "<none>";
}

// One helper serves every kind of chat row: the test names the component type and the prefab, and
// gets the row bound to element `rang`. Most tests then run over both layouts of `kFormes`, which
// share the type `LigneTchat`.
struct LignesTchat : testing_support::ContexteEcrans {
    // A row made alone from its template, its reply handed over as the list hands it.
    template <class Ligne>
    Ligne& ligne(const engine::Prefab& modele, const std::string& reponse, int rang = 0) {
        engine::Object* o = h.scene().instantiate(modele, canvas.get());
        EXPECT_NE(o, nullptr);
        auto* l = o->getComponent<Ligne>();
        // The reply, the card template and the popup parent all go in before `SetRowNumber`, which
        // fills the row from them at once; the last two serve when a name is pressed.
        l->Tableau = common::ReponseServeur(reponse);
        l->profil = contexte.modeles.profil;
        l->parents = popups;
        l->SetRowNumber(rang);
        return *l;
    }
};

// What differs between the two layouts: the object's name, used here to label failures, the
// prefab, and the word inside the names of the texts.
struct Forme {
    const char* nom;
    // A function and not a prefab, so nothing is built until a test calls it, rather than during
    // static initialisation of `kFormes`.
    engine::Prefab (*modele)();
    const char* espece;  // in the names of the texts
};
const Forme kFormes[] = {
    {"DiscussionTchatBehaviourScript", &social::ligneTchatPrefab, "Tchat"},
    {"TchatAllianceDiscussion", &social::ligneTchatAlliancePrefab, "TchatAlliance"},
};

// A line is the reader's own when `user` and `id_user` are equal as text. The row then fills the
// `moi` side, otherwise the `autre` side, and exactly one of the two panels shows.
TEST_F(LignesTchat, OwnLinesAreThoseWhoseUserTextEqualsTheReadersAndEachLayoutFillsItsSide) {
    struct Cas {
        const char* user;
        const char* id_user;
        bool aMoi;
    };
    // "12" against "012" would match if the ids were compared as numbers; as text they differ, so
    // the line is someone else's.
    const Cas cas[] = {
        {R"("17")", R"("17")", true},
        {R"("12")", R"("012")", false},
        {R"("17")", R"("18")", false},
        // A number reads as empty text, which no string id equals.
        {"17", R"("17")", false},
    };
    for (const Forme& f : kFormes) {
        for (const Cas& c : cas) {
            SCOPED_TRACE(std::string(f.nom) + " " + c.user + "/" + c.id_user);
            // The two ids are pasted in with the quotes the table gives them, which lets a case
            // send a bare number 17 in place of the text "17".
            const std::string reponse =
                std::string(R"([{"user":)") + c.user + R"(,"id_user":)" + c.id_user +
                R"(,"pseudo":"awa","date":"18/12 20:41","contenu":"Bonsoir","avatar":3}])";
            auto& l = ligne<social::LigneTchat>(f.modele(), reponse);
            EXPECT_EQ(l.moi.panel->activeSelf(), c.aMoi);
            EXPECT_EQ(l.autre.panel->activeSelf(), !c.aMoi);
            // `cote` is the side expected to be filled and `vide` the other, so one set of checks
            // serves own lines and those of others.
            const social::LigneTchat::Cote& cote = c.aMoi ? l.moi : l.autre;
            const social::LigneTchat::Cote& vide = c.aMoi ? l.autre : l.moi;
            EXPECT_EQ(cote.nom->text, " awa");
            EXPECT_EQ(cote.date->text, " 18/12 20:41");
            EXPECT_EQ(cote.texte->text, " Bonsoir");
            EXPECT_EQ(cote.avatar->sprite, "Avatar4");
            // The hidden side is not written at all, otherwise its name would be " awa" too.
            EXPECT_EQ(vide.nom->text, "");
            // The names the row template gives its texts.
            const std::string qui = c.aMoi ? "Moi" : "Autre";
            // The names are put together from side and layout: own line and "TchatAlliance" give
            // "MoiTchatAllianceDiscussionNomJoueur".
            EXPECT_EQ(cote.nom->object().name(), qui + f.espece + "DiscussionNomJoueur");
            EXPECT_EQ(cote.date->object().name(), qui + f.espece + "DiscussionDate");
            EXPECT_EQ(cote.texte->object().name(), qui + f.espece + "DiscussionTexte");
            // Unlike the texts, the panels have the same names in both layouts, and they must
            // match letter for letter.
            EXPECT_EQ(cote.panel->name(), c.aMoi ? "Paneoi" : "PanelAutre");
            // The row is removed before the next case, so the eight rows of the double loop do not
            // pile up under the canvas.
            h.scene().destroy(l.object());
            h.frame();
        }
    }
}

// The five elements are bound to one cell in order, so each portrait check depends on what the
// element before it left.
TEST_F(LignesTchat, AReusedCellKeepsItsPortraitForAnIndexOutOfRange) {
    const char* reponse = R"([
        {"user":"1","id_user":"2","pseudo":"a","avatar":0},
        {"user":"1","id_user":"2","pseudo":"b","avatar":5},
        {"user":"1","id_user":"2","pseudo":"c","avatar":6},
        {"user":"1","id_user":"2","pseudo":"d","avatar":-1},
        {"user":"1","id_user":"2","pseudo":"e","avatar":"2"}])";
    for (const Forme& f : kFormes) {
        SCOPED_TRACE(f.nom);
        auto& l = ligne<social::LigneTchat>(f.modele(), reponse);
        EXPECT_EQ(l.autre.avatar->sprite, "Avatar1");
        l.SetRowNumber(1);
        // Index 5 gives "Avatar6" and is the last one accepted; the next element's 6 is already
        // out of range.
        EXPECT_EQ(l.autre.avatar->sprite, "Avatar6");
        // Neither 6, one past the end, nor -1 changes the picture, so "Avatar6" from element 1
        // stays through both.
        for (int rang : {2, 3}) {
            l.SetRowNumber(rang);
            EXPECT_EQ(l.autre.avatar->sprite, "Avatar6") << rang;
        }
        // The name did change to element 3's, so the row was really bound again and only the
        // portrait was kept.
        EXPECT_EQ(l.autre.nom->text, " d");
        // A portrait sent as text reads 0.
        l.SetRowNumber(4);
        // "Avatar1" tells the cases apart: ignoring the text "2" would have kept "Avatar6", and
        // reading it as a number would have given "Avatar3".
        EXPECT_EQ(l.autre.avatar->sprite, "Avatar1");
    }
}

// This row is made without the helper, because the helper hands over a reply before the first
// frame.
TEST_F(LignesTchat, TheFillRunsInEveryFrameAndWaitsForTheReply) {
    engine::Object* o = h.scene().instantiate(social::ligneTchatPrefab(), canvas.get());
    auto* l = o->getComponent<social::LigneTchat>();
    h.frame();
    // Until a reply is there neither side shows, so a row still waiting looks empty.
    EXPECT_FALSE(l->moi.panel->activeSelf());
    EXPECT_FALSE(l->autre.panel->activeSelf());
    l->Tableau =
        common::ReponseServeur(R"([{"user":"5","id_user":"5","pseudo":"zoé","contenu":"ok"}])");
    // `SetRowNumber` is not called here: the frame alone picks up the reply and shows its first
    // element.
    h.frame();
    EXPECT_TRUE(l->moi.panel->activeSelf());
    // The text is spoiled by hand to prove the refill; a row that filled only when bound would
    // keep "écrasé". Any change made to these texts from outside lasts until the next frame.
    l->moi.texte->text = "écrasé";
    h.frame();
    EXPECT_EQ(l->moi.texte->text, " ok");
}

// Pressing a name opens a card at once and sends a request owned by the row. The card is filled
// only if the row still exists when the reply comes, which the two halves of the loop show in
// turn.
TEST_F(LignesTchat, TheNameOpensTheAuthorsCardAsARequestOfTheRow) {
    const char* reponse =
        R"([{"user":"21","id_user":"17","pseudo":"Soundjata & co","moi":"zoé","avatar":1},
            {"user":"17","id_user":"17","pseudo":"zoé","moi":"zoé"}])";
    for (const Forme& f : kFormes) {
        SCOPED_TRACE(f.nom);
        // The records of the first layout are dropped, or the count of one and the index 0 below
        // would still refer to its requests.
        h.transport.clearRecords();
        auto& l = ligne<social::LigneTchat>(f.modele(), reponse);
        ASSERT_TRUE(l.autre.bouton);
        ASSERT_TRUE(l.autre.bouton->click());
        ASSERT_EQ(h.transport.requests().size(), 1u);
        // `moi` goes in `id` as the reader and `pseudo` in `nom` as the author; "Soundjata & co"
        // is encoded so that its `&` does not cut the value short.
        EXPECT_EQ(h.transport.requests()[0].url,
                  url("/membres?id=zo%C3%A9&nom=Soundjata%20%26%20co"));
        EXPECT_EQ(h.transport.requests()[0].method, engine::HttpMethod::Post);
        // The owner is the row's path and not the card's, so the life of the row decides whether
        // the reply is used.
        EXPECT_EQ(h.transport.requests()[0].owner, l.object().path());
        ASSERT_EQ(popups->childCount(), 1u);
        engine::Object* carte = popups->child(0);
        EXPECT_TRUE(carte->activeSelf());
        auto* profil = carte->getComponent<shell::Profil>();
        ASSERT_NE(profil, nullptr);
        ASSERT_TRUE(
            h.transport.reply(url("/membres"), R"({"membre":{"pseudo":"Soundjata & co"}})"));
        h.frame();
        // The card shows the name as received, without the blank the rows put in front.
        EXPECT_EQ(nomCarte(*carte), "Soundjata & co");

        // The own layout's name opens the card too; a row destroyed before
        // the reply leaves it unfilled.
        l.SetRowNumber(1);
        ASSERT_TRUE(l.moi.bouton->click());
        ASSERT_EQ(popups->childCount(), 2u);
        engine::Object* deuxieme = popups->child(1);
        EXPECT_EQ(h.transport.last()->url, url("/membres?id=zo%C3%A9&nom=zo%C3%A9"));
        // Destroyed while its request is in flight; `l` must not be used after this, and the rest
        // of the loop touches only the cards.
        h.scene().destroy(l.object());
        h.frame();
        ASSERT_TRUE(h.transport.reply(url("/membres"), R"({"membre":{"pseudo":"zoé"}})"));
        h.frame();
        // The reply was delivered but had no owner to fill the card, so the name stays empty
        // although the card remains open.
        EXPECT_EQ(nomCarte(*deuxieme), "");
        EXPECT_TRUE(deuxieme->activeSelf());
        // Both cards are removed so that the next layout starts with no popup and its child count
        // of 1 holds.
        h.scene().destroy(*carte);
        h.scene().destroy(*deuxieme);
        h.frame();
    }
}

TEST_F(LignesTchat, TheOnlineRowShowsTheNameAndTheInertRowOnlyLogs) {
    auto& l = ligne<social::TchatAllianceJoueurEnLigne>(
        social::ligneJoueurEnLignePrefab(), R"([{"pseudo":"Kankou"},{"pseudo":"awa"}])", 1);
    EXPECT_EQ(l.TchatAllianceNomJoueurEnLigne->text, " awa");
    EXPECT_EQ(l.TchatAllianceNomJoueurEnLigne->object().name(), "TchatAllianceNomJoueurEnLigne");
    EXPECT_EQ(l.ReuseIdentifier(), "ExampleTableViewCellReuseIdentifier");
    // Selecting or pressing this row must leave no log line. The check comes before the inert row
    // is used, since that one does write to the log.
    l.OnSelect();
    l.OnPointerClick();
    EXPECT_TRUE(h.log.lines().empty());

    engine::Object& o = h.scene().create("Inerte", canvas.get());
    // The component is added to a bare object with no prefab and no reply, as it needs nothing but
    // its row number.
    auto& inerte = o.addComponent<social::DiscussionBehaviourScript>();
    inerte.SetRowNumber(7);
    inerte.OnSelect();
    inerte.OnSubmit();
    // `OnSelect` writes the highlighted line and `OnSubmit` the selected one, each with the 7
    // given to `SetRowNumber`; comparing the whole list also rules out any other line.
    EXPECT_EQ(h.log.texts(),
              (std::vector<std::string>{"CellSetHighlighted : 7", "CellSetSelected : 7"}));
    EXPECT_EQ(inerte.ReuseIdentifier(), "ExampleTableViewCellReuseIdentifier");
}

}  // namespace
