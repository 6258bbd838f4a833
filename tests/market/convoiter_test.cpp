// The convoy popup opened from a player's card: the opening address against
// the send address, the colony the send takes from the last reply, the
// overlay of every request, a popup whose opener went before its reply, and
// closing.
#include "market/convoiter.hpp"

#include <gtest/gtest.h>

#include "shell/profil.hpp"
#include "tests/support/contexte_ecrans.hpp"
#include "tests/support/ui_driver.hpp"

namespace {

using testing_support::pressButton;
using testing_support::PressMode;

using testing_support::url;

// An opener, as a list row would be: it opens the card.
using testing_support::Ouvreur;

// Drives the convoy popup against a scripted transport: a player's card is opened and answered,
// its convoy button makes the popup, and the tests read back the addresses sent, the texts filled
// in and the overlay. A reply or failure handed to the transport shows on the screen after the
// next h.frame(), while a request just sent can be checked at once. The card runs the opening
// request and the popup runs its own sends, so the card must still exist when the opening reply is
// delivered, or the popup is never filled.
struct ConvoiterFixture : testing_support::ContexteEcrans {
    engine::Ref<Ouvreur> ouvreur;
    engine::Ref<shell::Profil> carte;

    void SetUp() override {
        ContexteEcrans::SetUp();
        ouvreur = h.scene().create("Ligne", canvas.get()).addComponent<Ouvreur>();
        carte = shell::ouvrirPopup(*ouvreur, contexte.modeles.profil, popups.get(),
                                   url("/membres?id=zo%C3%A9&nom=bob"))
                    ->getComponent<shell::Profil>();
        // The address without its query is enough to match the card's request. The space, accent
        // and ampersand in "moi é" and "4&2" make the encoding visible once the convoy popup
        // opens: they come out as moi%20%C3%A9 and 4%262.
        h.transport.reply(url("/membres"), R"({"membre":{"moi":"moi é","id_colonie":"4&2"}})");
        h.frame();
    }
    // The card's convoy button: a new popup, its first request run by the card.
    engine::Ref<market::Convoiter> ouvrir() {
        carte->convoite();
        // Relies on a new popup being added as the last child, after the card and any popup opened
        // earlier.
        engine::Object& dernier = *popups->child(popups->childCount() - 1);
        return engine::Ref<market::Convoiter>(dernier.getComponent<market::Convoiter>());
    }
    // Both arguments are the inside of a JSON object, without its braces. For example
    // "Colonie":"7" alone gives {"convoiter":{"Colonie":"7"},"message":{}}, so a reply without
    // messages still has an empty "message" object.
    static std::string reponse(const std::string& convoiter, const std::string& messages = "") {
        return R"({"convoiter":{)" + convoiter + R"(},"message":{)" + messages + "}}";
    }
};

TEST_F(ConvoiterFixture, OpensWithTheCardsPlayerAndSendsWithThePseudoTheColonyTwiceAndTheAmounts) {
    engine::Ref<market::Convoiter> c = ouvrir();
    ASSERT_TRUE(c);
    EXPECT_EQ(h.transport.last()->url, url("/marche/convoiter?id=moi%20%C3%A9&colonie=4%262"));
    EXPECT_EQ(h.transport.last()->method, engine::HttpMethod::Post);
    EXPECT_EQ(h.transport.last()->owner, "Canvas/Popups/Profil");
    EXPECT_TRUE(c->Chargement->activeSelf());
    h.transport.reply(
        url("/marche/convoiter"),
        reponse(
            R"("nomColonie":"Kita","resteCapaciteMarche":"5 000","QuantiteBoisPlaceholder":"Bois",)"
            R"("QuantiteTerrePlaceholder":"Terre","QuantitePierrePlaceholder":"Pierre",)"
            R"("QuantiteNourriturePlaceholder":"Nourriture","text":"Un convoi","Colonie":"c 9")"));
    h.frame();
    EXPECT_FALSE(c->Chargement->activeSelf());
    EXPECT_EQ(c->EnvoyerRessourcessNomEmpireHeader->text, "Kita");
    EXPECT_EQ(c->EnvoyerRessourcessQuantiteRessource->text, "5 000");
    // The popup's fields and the reply name the resources differently: Bois lands in the Cauris
    // field, Terre in Or and Pierre in Fer, while Nourriture keeps its name. The amounts typed
    // below are sent by the same pairs.
    EXPECT_EQ(c->EnvoyerRessourcessQuantitedeCaurisInputPlaceholder->text, "Bois");
    EXPECT_EQ(c->EnvoyerRessourcessQuantitedeOrInputPlaceholder->text, "Terre");
    EXPECT_EQ(c->EnvoyerRessourcessQuantitedeFerInputPlaceholder->text, "Pierre");
    EXPECT_EQ(c->EnvoyerRessourcessQuantitedeNourritureInputPlaceholder->text, "Nourriture");
    EXPECT_EQ(c->EnvoyerRessourcesstext->text, "Un convoi");
    EXPECT_FALSE(c->MessageSuccessPanel->activeSelf());

    // Typed as the player typed them, the server judges the amounts.
    const std::string popup = c->object().path();
    ASSERT_TRUE(
        testing_support::typeInto(h, popup + "/EnvoyerRessourcessQuantitedeCaurisInput", "1 000"));
    ASSERT_TRUE(
        testing_support::typeInto(h, popup + "/EnvoyerRessourcessQuantitedeOrInput", "5&x"));
    ASSERT_TRUE(
        testing_support::typeInto(h, popup + "/EnvoyerRessourcessQuantitedeNourritureInput", "-2"));
    ASSERT_TRUE(pressButton(h, popup + "/EnvoyerRessourcessEnvoyerLeConvoiButton"));
    // The colony is now "c 9" from the reply, not the card's "4&2", and the id is zoé, not the
    // card's "moi é". Amounts are encoded but not parsed: "1 000" becomes 1%20000, and "5&x"
    // becomes 5%26x so that its ampersand cannot start another parameter. Nothing was typed for
    // Fer, so pierre goes out empty instead of being left out.
    EXPECT_EQ(h.transport.last()->url,
              url("/marche/convoiter?id=zo%C3%A9&convois&colonie=c%209&id_colonie=c%209"
                  "&bois=1%20000&terre=5%26x&pierre=&nourriture=-2"));
    EXPECT_EQ(h.transport.last()->method, engine::HttpMethod::Post);
    // Although the method is Post, the values travel in the address alone.
    EXPECT_EQ(h.transport.last()->body, "");
    EXPECT_EQ(h.transport.last()->owner, popup);
    EXPECT_TRUE(c->Chargement->activeSelf());

    // A failed send changes nothing and leaves the overlay.
    h.transport.fail(url("/marche/convoiter"), "timeout");
    h.frame();
    EXPECT_TRUE(h.log.contains("Error downloading: timeout"));
    EXPECT_TRUE(c->Chargement->activeSelf());
    EXPECT_EQ(c->EnvoyerRessourcessQuantiteRessource->text, "5 000");

    // The send's reply refills the popup; the typed amounts stay.
    c->Btnconvoiter("ignoré");
    // The timed-out request is finished, so this answers the new send, made while the overlay of
    // the failed one was still up.
    h.transport.reply(
        url("/marche/convoiter"),
        reponse(R"("nomColonie":"Kita","resteCapaciteMarche":"3 995","Colonie":"c 9")",
                R"("messageSuccess":"Le convoi est parti.")"));
    h.frame();
    EXPECT_FALSE(c->Chargement->activeSelf());
    EXPECT_EQ(c->EnvoyerRessourcessQuantiteRessource->text, "3 995");
    // This reply has no "QuantiteBoisPlaceholder", and a missing text is written as empty: the
    // earlier "Bois" does not survive.
    EXPECT_EQ(c->EnvoyerRessourcessQuantitedeCaurisInputPlaceholder->text, "");
    EXPECT_TRUE(c->MessageSuccessPanel->activeSelf());
    EXPECT_EQ(c->MessageSuccessTexts->text, "Le convoi est parti.");
    EXPECT_EQ(c->EnvoyerRessourcessQuantitedeCaurisInput->text, "1 000");
    EXPECT_EQ(c->EnvoyerRessourcessQuantitedeOrInput->text, "5&x");
    ASSERT_TRUE(pressButton(h, popup + "/MessageSuccessPanel/Fermer"));
    EXPECT_FALSE(c->MessageSuccessPanel->activeSelf());
}

TEST_F(ConvoiterFixture, SendsNothingBeforeAReplyAndTakesTheColonyOfTheLastReplyApplied) {
    engine::Ref<market::Convoiter> c = ouvrir();
    // The opening request is already counted here and still unanswered, so an unchanged size means
    // that the call added nothing.
    const size_t avant = h.transport.requests().size();
    c->Btnconvoiter("");
    EXPECT_EQ(h.transport.requests().size(), avant);

    // Without "Colonie", empty values go out.
    h.transport.reply(url("/marche/convoiter"), reponse(R"("nomColonie":"Kita")"));
    h.frame();
    c->Btnconvoiter("");
    c->Btnconvoiter("");
    // Once a reply has been applied, even one without a colony, sending is allowed, and a send in
    // flight does not hold back the next one.
    ASSERT_EQ(h.transport.requests().size(), avant + 2);
    EXPECT_EQ(
        h.transport.last()->url,
        url("/marche/"
            "convoiter?id=zo%C3%A9&convois&colonie=&id_colonie=&bois=&terre=&pierre=&nourriture="));
    // Both sends are in flight; each reply is applied as it comes.
    h.transport.reply(url("/marche/convoiter"),
                      reponse(R"("Colonie":"7","resteCapaciteMarche":"1")"));
    h.transport.reply(url("/marche/convoiter"),
                      reponse(R"("Colonie":"8","resteCapaciteMarche":"2")"));
    // One frame applies both replies in the order they came: "2" overwrites "1", and colony 8
    // replaces 7 for the next send.
    h.frame();
    EXPECT_EQ(c->EnvoyerRessourcessQuantiteRessource->text, "2");
    c->Btnconvoiter("");
    EXPECT_EQ(h.transport.last()->url, url("/marche/"
                                           "convoiter?id=zo%C3%A9&convois&colonie=8&id_colonie=8&"
                                           "bois=&terre=&pierre=&nourriture="));
}

TEST_F(ConvoiterFixture,
       APopupWhoseOpenerWentBeforeTheReplyKeepsItsOverlaySendsNothingAndStillCloses) {
    engine::Ref<market::Convoiter> c = ouvrir();
    carte->DestroyScriptInstance();
    h.frame();
    ASSERT_FALSE(carte);
    // The popup is still there, but the card that ran this request is gone, so the reply is not
    // applied. With no reply applied the popup also stays in the state where Btnconvoiter sends
    // nothing.
    h.transport.reply(url("/marche/convoiter"), reponse(R"("nomColonie":"Kita","Colonie":"9")"));
    h.frame();
    ASSERT_TRUE(c);
    EXPECT_TRUE(c->Chargement->activeSelf());
    EXPECT_EQ(c->EnvoyerRessourcessNomEmpireHeader->text, "");
    const size_t avant = h.transport.requests().size();
    c->Btnconvoiter("");
    EXPECT_EQ(h.transport.requests().size(), avant);
    // The close button lies above the overlay.
    ASSERT_TRUE(pressButton(h, c->object().path() + "/DestroyScriptInstance"));
    h.frame();
    EXPECT_FALSE(c);
}

TEST_F(ConvoiterFixture, EachOpeningMakesANewPopupAndAClosedOneIsGone) {
    engine::Ref<market::Convoiter> premier = ouvrir();
    engine::Ref<market::Convoiter> second = ouvrir();
    ASSERT_TRUE(premier && second);
    EXPECT_NE(premier.get(), second.get());
    // The two openings carry the same address, yet neither the popup nor its request is shared
    // between them.
    EXPECT_EQ(h.transport.countTo(url("/marche/convoiter")), 2u);
    premier->DestroyScriptInstance();
    // Destruction takes effect with the frame; the Ref is only checked as empty after it.
    h.frame();
    EXPECT_FALSE(premier);
    EXPECT_TRUE(second);
    // The card and the second popup.
    EXPECT_EQ(popups->childCount(), 2u);
}

TEST_F(ConvoiterFixture, NeverWritesTheHeadersStocks) {
    app::Construit barre = app::construireEcran(app::ecran("Header"), h.scene(), *canvas, contexte);
    engine::Object* stocks = barre.racine->find("Stocks");
    ASSERT_NE(stocks, nullptr);
    const char* noms[] = {"CaurisText", "OrText", "FerText", "NourritureText"};
    // A value that none of the stocks below carries (they run from 1 to 4), so a write to one of
    // these texts would show.
    for (const char* nom : noms) stocks->find(nom)->getComponent<engine::Text>()->text = "1200";
    engine::Ref<market::Convoiter> c = ouvrir();
    // As a spending reply carries them.
    const std::string stock = R"("Stock":{"bois":"1","terre":"2","pierre":"3","nourriture":"4"})";
    // The opening reply and the send's reply both carry "Stock", which covers the two paths by
    // which a reply reaches the popup.
    h.transport.reply(url("/marche/convoiter"), R"({"convoiter":{"Colonie":"9"},)" + stock + "}");
    h.frame();
    c->Btnconvoiter("");
    h.transport.reply(url("/marche/convoiter"), R"({"convoiter":{"Colonie":"9"},)" + stock + "}");
    h.frame();
    for (const char* nom : noms)
        EXPECT_EQ(stocks->find(nom)->getComponent<engine::Text>()->text, "1200") << nom;
}

}  // namespace
