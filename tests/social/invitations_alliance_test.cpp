// The alliance's invitation rows: the players to invite, the invitations
// received and the join requests. What each shows by its `nb`, `nombre` and
// `possederAlliance`, portraits and emblems, the addresses of their actions,
// and the exchange: the address logged on arrival, the overlay, the messages
// of whatever came back, a row parked before its answer.
#include "social/invitations_alliance.hpp"

#include <gtest/gtest.h>

#include "app/screens.hpp"
#include "shell/profil.hpp"
#include "tests/support/contexte_ecrans.hpp"
#include "tests/support/lignes_seules.hpp"

namespace {

using social::InvitationAllianceTableView;
using social::InvitationDelAlliance;
using social::InviterJoueurAlliance;

using testing_support::url;

// Each helper ties a prefab to the component type the test expects on it, so a test gets a typed
// row already bound to element `row` of its JSON array. The tests then press a button or call its
// handler, answer through the harness transport, and run a frame before they look at the overlay,
// the log or the message panel.
struct InvitationsAlliance : testing_support::LignesSeules<testing_support::ContexteEcrans> {
    InviterJoueurAlliance& joueur(const std::string& tableau, int row = 0) {
        return ligne<InviterJoueurAlliance>(social::inviterJoueurPrefab(), tableau, row);
    }
    InvitationAllianceTableView& invitation(const std::string& tableau, int row = 0) {
        return ligne<InvitationAllianceTableView>(social::invitationAlliancePrefab(), tableau, row);
    }
    InvitationDelAlliance& demande(const std::string& tableau, int row = 0) {
        return ligne<InvitationDelAlliance>(social::invitationDelAlliancePrefab(), tableau, row);
    }
    // The exchange in flight answered with a failure that still brought a text.
    void echouerAvec(const std::string& texte) {
        // Without a held exchange, `front()` below would read an empty list. A failed ASSERT
        // leaves only this helper, so the calling test still runs on.
        ASSERT_FALSE(h.transport.held().empty());
        engine::HttpResult r;
        // The result is built by hand because it must carry both an error and a body; the tests
        // use `transport.fail` for the failure that has no text.
        r.ok = false;
        r.status = 500;
        r.error = "HTTP 500";
        r.text = texte;
        // The answer goes to the first held exchange by its id, so callers keep just one request
        // in flight when they use this helper.
        ASSERT_TRUE(h.transport.replyId(h.transport.held().front()->id, r));
    }
};

// The two players differ where a reused row must change: `nombre` 3 then 0 swaps the button for
// the pending text, and `avatar` 2 then 6 goes from a usable portrait index to one that must be
// ignored.
constexpr const char* kJoueurs =
    R"([{"pseudo":"zo é","nb":"0","aucune":"Personne","nom":"Fakoli & Cie","territoire":"14",)"
    R"("nombre":3,"inviter":"Inviter","encours":"En cours","avatar":2},)"
    R"({"pseudo":"zo é","nb":"0","nom":"Nana","territoire":"9","nombre":0,"inviter":"Inviter",)"
    R"("encours":"En cours","avatar":6}])";

// Both rows read the same element, which shows that they take `nb` in opposite senses: the text
// "0" is a real player to invite but an empty request list. A missing `nb` or a number 0 counts as
// "not the text 0" for both.
TEST_F(InvitationsAlliance, APlayerRowIsNbZeroAndAnyOtherNbIsTheEmptyListLineTheReverseOfARequest) {
    // nb, then whether the player to invite and the requester show.
    const std::tuple<const char*, bool, bool> cas[] = {
        {R"("nb":"0",)", true, false},
        {R"("nb":"1",)", false, true},
        {"", false, true},
        {R"("nb":0,)", false, true},
    };
    for (auto [nb, joueurMontre, demandeMontree] : cas) {
        SCOPED_TRACE(nb);
        // The element carries the name keys of both rows, `nom` for the player and `pseudo_invite`
        // for the requester, so one string can feed the two.
        const std::string e =
            std::string("[{") + nb +
            R"("aucune":"Personne à inviter","nom":"Nana","pseudo_invite":"Balla"}])";
        InviterJoueurAlliance& j = joueur(e);
        InvitationDelAlliance& d = demande(e);
        // The checks come after a frame, so what the binding set must also survive the row's
        // per-frame work.
        h.frame();
        EXPECT_EQ(j.InviterPanel->activeSelf(), joueurMontre);
        EXPECT_EQ(j.AucunJoueurPanel->activeSelf(), !joueurMontre);
        // A text on the side that is not shown stays "" because it is not written at all; a
        // written one would start with a blank.
        EXPECT_EQ(j.AucunJoueurText->text, joueurMontre ? "" : " Personne à inviter");
        EXPECT_EQ(j.NomJoueur->text, joueurMontre ? " Nana" : "");
        // The request row's name and two buttons are checked one by one, since each has to be
        // switched off for the empty line to stand alone.
        for (const engine::Object* o : {&d.NomJoueur->object(), &d.AccepterOuiButton->object(),
                                        &d.AccepterNonButton->object()})
            EXPECT_EQ(o->activeSelf(), demandeMontree) << o->name();
        EXPECT_EQ(d.AucuneInvitation->activeSelf(), !demandeMontree);
        EXPECT_EQ(d.NomJoueur->text, demandeMontree ? " Balla" : "");
    }
    // A reused request row that showed the placeholder shows the next requester whole.
    InvitationDelAlliance& d =
        demande(R"([{"nb":"0"},{"nb":"1","pseudo_invite":"Balla","avatar":3}])");
    // This has to hold before the reuse below, or the checks after it would pass on a row that had
    // never hidden its parts.
    EXPECT_TRUE(d.AucuneInvitation->activeSelf());
    // No frame is run after this, so the binding alone must switch every part back on.
    d.SetRowNumber(1);
    EXPECT_TRUE(d.NomJoueur->object().activeSelf());
    EXPECT_TRUE(d.AccepterOuiButton->object().activeSelf());
    EXPECT_FALSE(d.AucuneInvitation->activeSelf());
    // The sprite's number is the index plus one: `avatar` 3 gives "Avatar4".
    EXPECT_EQ(d.m_avatar->sprite, "Avatar4");
}

// The choice between button and pending text hangs on `nombre` alone here; both elements have `nb`
// "0", so both are real players.
TEST_F(InvitationsAlliance, NombreZeroShowsThePendingTextInPlaceOfTheInviteButton) {
    InviterJoueurAlliance& j = joueur(kJoueurs);
    // The frame comes at the end of the pass, so pass 0 sees what the binding wrote and pass 1
    // sees the same values after a per-frame run.
    for (int pas = 0; pas < 2; ++pas) {
        EXPECT_EQ(j.NomJoueur->text, " Fakoli & Cie");
        EXPECT_EQ(j.TerritoireJoueur->text, " 14");
        EXPECT_TRUE(j.InviterJoueurButton->object().activeSelf());
        EXPECT_EQ(j.InviterJoueurButtonText->text, " Inviter");
        EXPECT_FALSE(j.Encours->object().activeSelf());
        // The pending text is filled even while hidden, so showing it later needs no more than
        // switching its object on.
        EXPECT_EQ(j.Encours->text, " En cours");
        EXPECT_EQ(j.m_avatar->sprite, "Avatar3");
        h.frame();
    }
    // Reused for Nana, invited already; her portrait index is out of range.
    j.SetRowNumber(1);
    h.frame();
    // `nombre` is 0 in this element, so the button goes and the pending text comes in the same
    // bind.
    EXPECT_FALSE(j.InviterJoueurButton->object().activeSelf());
    EXPECT_TRUE(j.Encours->object().activeSelf());
    EXPECT_EQ(j.Encours->text, " En cours");
    // Index 2 of the first player gave "Avatar3"; index 6 is ignored, so that picture remains and
    // no "Avatar7" is asked for.
    EXPECT_EQ(j.m_avatar->sprite, "Avatar3");
}

constexpr const char* kInvitation =
    R"([{"pseudo":"zo é","alliance":"Les Aigles","nomFondateur":"Sogolon","nbMembre":8,"puissance":5400,)"
    R"("territoire":"21","accepter":"Accepter","refuser":"Refuser","possederAlliance":0,)"
    R"("id_invitation":"inv 3&4","avatar":9},)"
    R"({"pseudo":"zo é","alliance":"Les Griots","nbMembre":"12","possederAlliance":1,"id_invitation":"9","avatar":10}])";

// The two elements differ in `possederAlliance`, 0 then 1, and the cell is reused from one to the
// other, so the accept button has to change from usable to refused.
TEST_F(InvitationsAlliance, AnInvitationShowsItsAllianceAndOneHeldAlreadyCanOnlyBeRefused) {
    InvitationAllianceTableView& i = invitation(kInvitation);
    h.frame();
    const std::pair<engine::Ref<engine::Text>*, const char*> textes[] = {
        {&i.NomAllianceText, " Les Aigles"}, {&i.NomFondateurText, " Sogolon"},
        {&i.NombreMembreText, " 8"},         {&i.PuissanseText, " 5400"},
        {&i.TerritoireText, " 21"},          {&i.AccepterButtonText, " Accepter"},
        {&i.RefuserButtonText, " Refuser"}};
    // The table holds pointers to the row's own references, and the numbers 8 and 5400 are
    // expected as text after the usual blank.
    for (auto [texte, attendu] : textes)
        EXPECT_EQ((*texte)->text, attendu) << (*texte)->object().name();
    // Emblems run further than the players' portraits: index 9 is still valid here and gives
    // "Avatar10".
    EXPECT_EQ(i.m_avatar->sprite, "Avatar10");
    EXPECT_TRUE(i.Accepter->isInteractable());

    // Held already: accept is refused at the button, refuse still goes. An
    // emblem index past 9 keeps the emblem; a count sent as text reads 0.
    i.SetRowNumber(1);
    h.frame();
    EXPECT_FALSE(i.Accepter->isInteractable());
    // A button that is not interactable returns false from `click()` and does not run its action,
    // so the request list is still empty on the next line.
    EXPECT_FALSE(i.Accepter->click());
    EXPECT_TRUE(h.transport.requests().empty());
    EXPECT_EQ(i.m_avatar->sprite, "Avatar10");
    EXPECT_EQ(i.NombreMembreText->text, " 0");
    ASSERT_TRUE(i.Refuser->click());
    // The viewer's name "zo é" becomes `zo%20%C3%A9`: the blank is %20 and é is its two UTF-8
    // bytes. The id is that of the second element, so the reused row does not send the first
    // one's.
    EXPECT_EQ(h.transport.last()->url, url("/alliance?id=zo%20%C3%A9&refuser=9"));
}

// The names and ids hold blanks and ampersands on purpose. An `&` left as it is would end the
// value and start a new parameter, so "Fakoli & Cie" must travel as `Fakoli%20%26%20Cie`.
TEST_F(InvitationsAlliance, EveryActionGetsTheAllianceEndpointWithItsValueEncoded) {
    InviterJoueurAlliance& j = joueur(kJoueurs);
    InvitationAllianceTableView& i = invitation(kInvitation);
    InvitationDelAlliance& d = demande(
        R"([{"pseudo":"zo é","nb":"1","pseudo_invite":"Balla & Co","id_invitation":"d 5&6"}])");
    struct Cas {
        std::function<bool()> appui;
        const char* adresse;
    } cas[] = {
        // The invitee's name from `nom`; the viewer goes in `id`.
        {[&] { return j.InviterJoueurButton->click(); },
         "/alliance?id=zo%20%C3%A9&invitations&pseudo=Fakoli%20%26%20Cie"},
        {[&] { return i.Accepter->click(); }, "/alliance?id=zo%20%C3%A9&accepter=inv%203%264"},
        {[&] { return i.Refuser->click(); }, "/alliance?id=zo%20%C3%A9&refuser=inv%203%264"},
        {[&] { return d.AccepterOuiButton->click(); },
         "/alliance?id=zo%20%C3%A9&accepter_joueur=d%205%266"},
        {[&] { return d.AccepterNonButton->click(); },
         "/alliance?id=zo%20%C3%A9&refuser_joueur=d%205%266"},
    };
    // Each exchange is answered before the next press, so `last()` is the request of the case at
    // hand and none is left in flight for the card checks below.
    for (const Cas& c : cas) {
        SCOPED_TRACE(c.adresse);
        // `appui` returns what `click()` returned; a refused press stops the test here, before an
        // older request can be compared with the address.
        ASSERT_TRUE(c.appui());
        EXPECT_EQ(h.transport.last()->url, url(c.adresse));
        EXPECT_EQ(h.transport.last()->method, engine::HttpMethod::Get);
        // The empty first argument names no address, which is enough while a single exchange is
        // held.
        h.transport.reply("", R"({"message":{"messageSuccess":"Fait"}})");
        h.frame();
    }
    // `test` is true on all three rows once their answers have come in.
    EXPECT_TRUE(j.test && i.test && d.test);
    // The cards of the player to invite and of the requester.
    ASSERT_TRUE(j.NomJoueur->object().getComponent<engine::Button>()->click());
    // The card's address also carries its values in the query, but the method is Post where the
    // invitation actions use Get.
    EXPECT_EQ(h.transport.last()->url, url("/membres?id=zo%20%C3%A9&nom=Fakoli%20%26%20Cie"));
    EXPECT_EQ(h.transport.last()->method, engine::HttpMethod::Post);
    ASSERT_TRUE(d.NomJoueur->object().getComponent<engine::Button>()->click());
    EXPECT_EQ(h.transport.last()->url, url("/membres?id=zo%20%C3%A9&nom=Balla%20%26%20Co"));
    // The second card is added beside the first and does not replace it.
    EXPECT_EQ(popups->childCount(), 2u);
}

// One request row goes through a success, a failure with a text, a failure without one and a
// success again. The overlay's state carries over from step to step, so the order of these blocks
// matters.
TEST_F(InvitationsAlliance, AnAnswerLogsItsAddressThenHidesTheOverlayAndShowsTheLastMessage) {
    InvitationDelAlliance& d = demande(R"([{"pseudo":"zoé","nb":"1","id_invitation":"5"}])");
    // The handler is called directly, so this test does not depend on the button's wiring, which
    // the test above covers.
    d.BtnAccepter();
    const std::string adresse = url("/alliance?id=zo%C3%A9&accepter_joueur=5");
    // Nothing shows while it is in flight.
    h.frame();
    EXPECT_FALSE(d.Chargement->activeSelf());
    // The address is logged when the answer arrives and not when the request leaves; it must be
    // absent here and present after the reply.
    EXPECT_FALSE(h.log.contains(adresse));
    h.transport.reply(
        "",
        R"({"message":{"messageWarning":"Attention","messageSuccess":"","messageDanger":"Complet"}})");
    h.frame();
    EXPECT_TRUE(h.log.contains(adresse));
    EXPECT_FALSE(d.Chargement->activeSelf());
    EXPECT_TRUE(zimor->activeSelf());
    // Two of the three messages have a text, and the panel ends on "Complet": it replaces
    // "Attention", and the empty `messageSuccess` does not leave the panel blank.
    EXPECT_EQ(zimorTexte->text, "Complet");

    // A failure: the overlay stays, the messages of its text show, no
    // failure line; the next success takes the overlay away.
    zimor->setActive(false);
    // The panel was hidden by hand just before, so finding it active again can only come from this
    // second answer.
    d.BtnRefuser();
    echouerAvec(R"({"message":{"messageDanger":"Serveur occupé"}})");
    h.frame();
    // A failed exchange logs its address as a successful one does.
    EXPECT_TRUE(h.log.contains(url("/alliance?id=zo%C3%A9&refuser_joueur=5")));
    EXPECT_FALSE(h.log.contains("Error downloading"));
    // The overlay was not up while the request was in flight; it is the failure that leaves it
    // showing.
    EXPECT_TRUE(d.Chargement->activeSelf());
    EXPECT_TRUE(zimor->activeSelf());
    EXPECT_EQ(zimorTexte->text, "Serveur occupé");
    // One with no text shows no message and leaves the panel.
    zimor->setActive(false);
    d.BtnRefuser();
    // This failure has an error but no body, so there are no messages to read and the hidden panel
    // must stay hidden.
    h.transport.fail("", "Connection refused");
    h.frame();
    EXPECT_FALSE(zimor->activeSelf());
    EXPECT_TRUE(d.Chargement->activeSelf());
    d.BtnAccepter();
    // An empty object holds no message, which shows that the success by itself clears the overlay.
    h.transport.reply("", "{}");
    h.frame();
    EXPECT_FALSE(d.Chargement->activeSelf());

    // The player row's close hides the list's panel.
    InviterJoueurAlliance& j = joueur(kJoueurs);
    zimor->setActive(true);
    // The close acts on the shared panel `zimor`, which is why the test shows it by hand first.
    j.DestroyScriptInstance();
    EXPECT_FALSE(zimor->activeSelf());
}

// Two ways for a row to be out of use when its answer comes: moved under an inactive container, or
// destroyed. In both, the message must not reach the shared panel.
TEST_F(InvitationsAlliance, ARowParkedOrGoneBeforeItsAnswerShowsNothing) {
    engine::Object& reserve = h.scene().create("Reusable Cells Container", canvas.get());
    reserve.setActive(false);
    InvitationAllianceTableView& i = invitation(kInvitation);
    i.BtnAccepter();
    // The row's own active flag is untouched; it becomes inactive only through its new parent, so
    // the row must be judged by its place in the hierarchy.
    i.object().setParent(&reserve, false);
    h.frame();
    h.transport.reply("", R"({"message":{"messageSuccess":"Bienvenue"}})");
    h.frame();
    EXPECT_FALSE(zimor->activeSelf());
    // Even the address is missing from the log, so the row did nothing at all with the answer, not
    // just skip the message.
    EXPECT_FALSE(h.log.contains(url("/alliance?id=zo%20%C3%A9&accepter=inv%203%264")));

    InviterJoueurAlliance& j = joueur(kJoueurs);
    j.BtnInvitationAlliance();
    // The reference `j` must not be used from here on; the check below looks only at the panel,
    // which outlives the row.
    h.scene().destroy(j.object());
    h.frame();
    h.transport.reply("", R"({"message":{"messageSuccess":"Invité"}})");
    h.frame();
    EXPECT_FALSE(zimor->activeSelf());
}

}  // namespace
