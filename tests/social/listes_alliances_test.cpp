// The alliance directory's row: the buttons each viewer gets, the
// placeholder, its texts and emblem, the join request and its failure, and
// the two popups it opens, whose opening requests are the row's.
#include <gtest/gtest.h>

#include "social/attaquer_alliance.hpp"
#include "social/pacte.hpp"
#include "tests/social/alliance_directory_fixture.hpp"

namespace social_test {
namespace {

using social::ListesAlliances;

// Reads the object's own flag and not that of its parents, so a button counts as shown even when
// the panel around it is hidden. The tests check the panels apart.
bool montre(const engine::Ref<engine::Button>& b) {
    return b->object().activeSelf();
}
bool montre(const engine::Ref<engine::Text>& t) {
    return t->object().activeSelf();
}

// The four fields sent by the server decide four parts of the row. Without an alliance only
// `AllianceInviter` counts; for a member only `monrang` and `pacte` do. In {1, 3, 1, 0} the
// diplomat could propose a pact, but one exists, so only the attack button is left.
TEST_F(Annuaire, EachViewerGetsTheButtonsOfHisSituation) {
    struct Cas {
        int possede, rang, pacte, invite;
        bool attaquer, rejoindre, pacteBouton, encours;
    } cas[] = {
        // Without an alliance: join, or the pending text once invited.
        {0, 1, 0, 0, false, true, false, false},
        {0, 3, 0, 1, false, false, false, true},
        {0, 2, 1, 0, false, true, false, false},
        {0, 1, 1, 1, false, false, false, true},
        // A member attacks; only a founder (1) or a diplomat (3) proposes a
        // pact, unless one is there already.
        {1, 1, 0, 0, true, false, true, false},
        {1, 3, 0, 0, true, false, true, false},
        {1, 2, 0, 0, true, false, false, false},
        {1, 1, 1, 0, true, false, false, false},
        {1, 3, 1, 0, true, false, false, false},
        {1, 2, 1, 0, true, false, false, false},
        // An invitation means nothing to a member.
        {1, 1, 0, 1, true, false, true, false},
        {1, 2, 1, 1, true, false, false, false},
    };
    for (const Cas& c : cas) {
        SCOPED_TRACE(testing::Message()
                     << "possederAlliance " << c.possede << ", monrang " << c.rang << ", pacte "
                     << c.pacte << ", AllianceInviter " << c.invite);
        // The four values go in as JSON numbers, not as quoted text. Each case gets a new row, so
        // nothing shown by an earlier case can carry over.
        ListesAlliances& l =
            ligne(rangee(R"("possederAlliance":)" + std::to_string(c.possede) + R"(,"monrang":)" +
                         std::to_string(c.rang) + R"(,"pacte":)" + std::to_string(c.pacte) +
                         R"(,"AllianceInviter":)" + std::to_string(c.invite)));
        h.frame();
        EXPECT_EQ(montre(l.Attaquer), c.attaquer);
        EXPECT_EQ(montre(l.Rejoindre), c.rejoindre);
        EXPECT_EQ(montre(l.Pacte), c.pacteBouton);
        EXPECT_EQ(montre(l.EncoursAllianceText), c.encours);
        // The panels are the same in every case: the viewer's situation changes the buttons, never
        // whether the alliance itself is listed.
        EXPECT_TRUE(l.ListeAlliancePanel->activeSelf());
        EXPECT_FALSE(l.AucuneAlliancePanel->activeSelf());
    }
}

// For a member the row leaves the pending text's visibility alone, neither showing nor hiding it.
// In a reused cell it therefore keeps the state the previous row gave it, as this test pins down.
TEST_F(Annuaire, AMembersRowLeavesThePendingTextAsTheCellShowedIt) {
    ListesAlliances& l = ligne(rangee(R"("AllianceInviter":1)"));
    // If the text were not showing before the cell is bound again, the check after it would say
    // nothing about what the member's row does.
    ASSERT_TRUE(montre(l.EncoursAllianceText));
    // The same cell bound to a member's row.
    l.Tableau = common::ReponseServeur(rangee(R"("possederAlliance":1,"monrang":2)"));
    l.SetRowNumber(0);
    // The pending text and the attack button show together here, a pair that no case of the table
    // above has, because each case there starts from a new row.
    EXPECT_TRUE(montre(l.EncoursAllianceText));
    EXPECT_TRUE(montre(l.Attaquer));
}

// Texts and emblem are checked on one cell. The emblem part binds it again with bad indexes, so it
// relies on the "Avatar10" set first.
TEST_F(Annuaire, ARowShowsItsTextsAfterABlankAndItsEmblem) {
    ListesAlliances& l = ligne(rangee(R"("avatar":9)"));
    const std::pair<engine::Ref<engine::Text>*, const char*> textes[] = {
        {&l.NomAllianceText, " Les Aigles & Co"},
        {&l.NomFondateurText, " Fakoli"},
        {&l.NombreMembreText, " 12"},
        {&l.PuissanseText, " 18200"},
        {&l.TerritoireText, " 52"},
        {&l.AttaquerButtonText, " Attaquer"},
        {&l.RejoindreButtonText, " Rejoindre"},
        {&l.PacteButtonText, " Pacte"}};
    // The first pass reads what the binding wrote, the second what is there after a frame, so the
    // per-frame refill must give the same texts.
    for (int passe = 0; passe < 2; ++passe) {
        for (auto [texte, attendu] : textes)
            EXPECT_EQ((*texte)->text, attendu) << (*texte)->object().name();
        h.frame();
    }
    // Index 9 gives "Avatar10", the highest emblem; the 10 tried below is the first index past the
    // end.
    EXPECT_EQ(l.m_avatar->sprite, "Avatar10");
    // An emblem out of range leaves the picture as it was.
    for (const char* hors : {"10", "-1"}) {
        l.Tableau = common::ReponseServeur(rangee(std::string(R"("avatar":)") + hors));
        // Replacing `Tableau` alone is not what the test relies on: the cell is bound again so
        // that the new index is really read.
        l.SetRowNumber(0);
        EXPECT_EQ(l.m_avatar->sprite, "Avatar10") << hors;
    }
}

// The row counts as real only when `nbAlliance` is a number other than 0. A missing count, and the
// text "3", which is not a number, give the empty line just as 0 does.
TEST_F(Annuaire, ThePlaceholderOrARowWithoutACountShowsOnlyTheEmptyLine) {
    for (const char* element :
         {R"({"nbAlliance":0,"aucune":"Aucune alliance","nomAlliance":"x"})",
          R"({"aucune":"Aucune alliance","nomAlliance":"x"})",
          R"({"nbAlliance":"3","aucune":"Aucune alliance","nomAlliance":"x"})"}) {
        SCOPED_TRACE(element);
        ListesAlliances& l = ligne(std::string("[") + element + "]");
        h.frame();
        EXPECT_FALSE(l.ListeAlliancePanel->activeSelf());
        EXPECT_TRUE(l.AucuneAlliancePanel->activeSelf());
        EXPECT_EQ(l.AucuneAllianceText->text, " Aucune alliance");
        // Each element has a name, "x", so the empty text shows that the alliance's fields are not
        // read at all for the placeholder.
        EXPECT_EQ(l.NomAllianceText->text, "");
    }
}

TEST_F(Annuaire, TheJoinRequestNamesTheAllianceAndShowsItsAnswer) {
    ListesAlliances& l = ligne(rangee(""));
    // The request is a Get on the alliance address; `rechercher` is a bare flag and the name "Les
    // Aigles & Co" is encoded so that its `&` stays inside the value.
    l.BtnJoindre();
    ASSERT_EQ(h.transport.requests().size(), 1u);
    const auto& r = h.transport.requests()[0];
    const std::string url =
        adresse("/alliance?id=zo%20%C3%A9&rechercher&nom_alliance=Les%20Aigles%20%26%20Co");
    EXPECT_EQ(r.url, url);
    EXPECT_EQ(r.method, engine::HttpMethod::Get);
    // The row owns its request, so the owner is the row's path under the canvas.
    EXPECT_EQ(r.owner, "Canvas/ListesAlliances");
    // Nothing shows while it is in flight.
    h.frame();
    // The overlay does not mark a request in flight; in these tests it comes up only after a
    // failure.
    EXPECT_FALSE(l.Chargement->activeSelf());
    h.transport.reply(
        "", R"({"message":{"messageSuccess":"Demande envoyée","messageDanger":"Déjà membre"}})");
    h.frame();
    EXPECT_TRUE(h.log.contains(url));
    EXPECT_TRUE(zimor->activeSelf());
    // The answer holds a success and a danger text, and the panel shows the danger one.
    EXPECT_EQ(zimorTexte->text, "Déjà membre");
    EXPECT_FALSE(l.Chargement->activeSelf());
}

// A failure of this kind has no body, so there is no message to show. The overlay left up and the
// logged address are its only signs, and the next success clears the overlay.
TEST_F(Annuaire, AFailedJoinLeavesTheOverlayUpAndShowsNothing) {
    ListesAlliances& l = ligne(rangee(""));
    l.BtnJoindre();
    h.transport.fail("", "refused");
    h.frame();
    // Checked after the failure has been handled in a frame; it stays until another answer to this
    // row succeeds.
    EXPECT_TRUE(l.Chargement->activeSelf());
    EXPECT_FALSE(zimor->activeSelf());
    EXPECT_TRUE(h.log.contains(
        adresse("/alliance?id=zo%20%C3%A9&rechercher&nom_alliance=Les%20Aigles%20%26%20Co")));
    // Every line of the log is searched, so an error line would be found wherever it stood.
    for (const auto& ligneJournal : h.log.texts())
        EXPECT_EQ(ligneJournal.find("Error downloading"), std::string::npos) << ligneJournal;
    // A later join of the same row that goes through takes the overlay away.
    l.BtnJoindre();
    h.transport.reply("", R"({"message":{"messageSuccess":"Demande envoyée"}})");
    h.frame();
    EXPECT_FALSE(l.Chargement->activeSelf());
    // The second join also proves that a failure does not stop the row from sending again.
    EXPECT_EQ(zimorTexte->text, "Demande envoyée");
}

// Both requests are left unanswered, so the state checked is that of popups just opened: active,
// without overlay, and with `test` still false.
TEST_F(Annuaire, BothPopupsOpenUnderTheParentWithTheRowsRequestAndNoOverlay) {
    ListesAlliances& l = ligne(rangee(R"("possederAlliance":1,"monrang":1)"));
    l.EnvoyerPacte();
    l.BtnAttaquer();
    // The requests are recorded in the order of the two calls, pact first and attack second, which
    // is the order of the table below.
    ASSERT_EQ(h.transport.requests().size(), 2u);
    const std::pair<const char*, std::string> attendus[] = {
        {"pact",
         adresse("/alliance/Pacte?id=zo%20%C3%A9&diplomatie&nom_alliance=Les%20Aigles%20%26%20Co")},
        {"attack", adresse("/alliance/attaque?id=zo%20%C3%A9&id_alliance=a%207")}};
    for (size_t i = 0; i < 2; ++i) {
        const auto& r = h.transport.requests()[i];
        // The pact names the alliance by its name and the attack by its id, so "a 7" must arrive
        // as `a%207` in the second address.
        EXPECT_EQ(r.url, attendus[i].second) << attendus[i].first;
        EXPECT_EQ(r.method, engine::HttpMethod::Post) << attendus[i].first;
        EXPECT_EQ(r.owner, "Canvas/ListesAlliances") << attendus[i].first;
    }
    auto* p = popup<social::Pacte>();
    auto* a = popup<social::AttaquerAllianceBehaviour>();
    // Both pointers are tested before use, because a popup that did not open would be null here.
    ASSERT_TRUE(p && a);
    EXPECT_TRUE(p->object().activeInHierarchy());
    EXPECT_TRUE(a->object().activeInHierarchy());
    // The pact popup has the name as soon as it opens, before any reply; it is the plain text and
    // not the encoded form from the address.
    EXPECT_EQ(p->nomAlliance, "Les Aigles & Co");
    h.frame();
    EXPECT_FALSE(p->Chargement->activeSelf());
    EXPECT_FALSE(a->Chargement->activeSelf());
    EXPECT_FALSE(p->test);
    EXPECT_FALSE(a->test);
}

// Two popups wait on requests that belong to one row, so parking that row must leave both unfilled
// while both stay open.
TEST_F(Annuaire, APopupWhoseRowIsParkedBeforeTheReplyStaysUnfilled) {
    ListesAlliances& l = ligne(rangee(R"("possederAlliance":1,"monrang":3)"));
    l.EnvoyerPacte();
    l.BtnAttaquer();
    // The row is parked after the two requests have left and before either is answered.
    garer(l);
    // Two exchanges are in flight, so each reply names the start of its address; an empty one
    // would not say which of them is meant.
    h.transport.reply(adresse("/alliance/Pacte?"),
                      R"({"alliance":{"pacte_header_alliance":"Pacte","envoyer":"Envoyer"}})");
    h.transport.reply(adresse("/alliance/attaque?"),
                      R"({"soldate":{"nom":"Soldates"},"id_alliance":"a7"})");
    // A second frame is run in case the fill came one frame after the reply.
    h.frames(2);
    auto* p = popup<social::Pacte>();
    auto* a = popup<social::AttaquerAllianceBehaviour>();
    ASSERT_TRUE(p && a);
    EXPECT_TRUE(p->object().activeSelf());
    // The reply did hold a header text, "Pacte", so the empty one shows that it was dropped. The
    // same goes for the dropdown, which gets no options.
    EXPECT_EQ(p->PacteAllianceHeader->text, "");
    EXPECT_TRUE(p->PacteDropdown->options.empty());
    EXPECT_TRUE(a->object().activeSelf());
    // The attack popup did not keep the reply either, so its later frames have nothing to fill the
    // names from.
    EXPECT_FALSE(a->obj.has_value());
    EXPECT_EQ(a->noms[0]->text, "");
}

}  // namespace
}  // namespace social_test
