// The way in: one small screen written the way every screen of the client is,
// registered and built the way the main scene builds it, and tested the way
// every screen is tested. Read it top to bottom.
//
// Adding a screen to the client touches three places:
//   1. its own files, area/<screen>.hpp and .cpp: the component and its build
//      function (here, the class Bonjour and construireBonjour below);
//   2. one row in its area's list of screens, <area>/ecrans.cpp (here, the
//      row `ligne` in the test);
//   3. its replies in the demo scenario, standin/scenarios/demo/ (one JSON
//      file per server path it asks), so that the demo reaches it.
#include <gtest/gtest.h>

#include "app/screens.hpp"
#include "common/fermeture_cadeau.hpp"
#include "common/messages_statut.hpp"
#include "common/rafraichissement.hpp"
#include "common/reponse_serveur.hpp"
#include "common/requete.hpp"
#include "common/requete_serveur.hpp"
#include "engine/ui/builder.hpp"
#include "shell/panneaux.hpp"
#include "tests/support/harness.hpp"
#include "tests/support/ui_driver.hpp"

namespace {

namespace ui = engine::ui;

// ---- the screen's own files ----------------------------------------------

// "/bonjour?id=" with the pseudo: a greeting. A screen is one component; its
// references to its texts and panels, and to what screens share, are Ref
// fields that its build wires before the screen wakes.
class Bonjour : public engine::Component {
public:
    engine::Ref<engine::Text> pseudo;  // the shared current-pseudo text
    engine::Ref<engine::Object> FinirConctruction1;
    engine::Ref<engine::Text> salut;
    engine::Ref<engine::Object> Chargement;
    engine::Ref<engine::Object> MessageSuccessPanel;
    engine::Ref<engine::Text> MessageSuccessTexts;
    bool test = false;
    double temps = 0;

    // How it gives way to the construction gift: hidden (or destroyed).
    static constexpr common::Fermeture kFermetureCadeau = common::Fermeture::Cacher;

    // A button operation: the player asks, so the request shows the overlay.
    void BtnSaluer() {
        test = true;
        startRoutine(Saluer());
    }

protected:
    void update() override {
        // The gift first: a screen that has just closed does not poll.
        if (common::cederAuCadeau(*this, FinirConctruction1, kFermetureCadeau)) return;
        // A poll every 30 seconds, without the overlay.
        if (common::echeance(time(), temps, test, 30.0)) startRoutine(Saluer());
    }

private:
    // A request routine: it belongs to this component, so it stops (and its
    // reply is dropped) if the screen is hidden or destroyed before the reply.
    engine::Routine Saluer() {
        // The address: base address + path literal + encoded values; post()
        // makes the screen request (a POST with an empty form).
        engine::HttpRequest requete =
            common::RequeteServeur(*this, "/bonjour?id=").valeur(pseudo ? pseudo->text : "").post();
        // Shows the overlay when `test` is set, then waits without blocking the frame.
        engine::HttpResult resultat = co_await common::envoyer(requete, test, Chargement);
        // A failure writes "Error downloading: ..." and changes nothing else.
        if (!common::reussi(*this, resultat)) co_return;
        common::ReponseServeur reponse(resultat.text);
        // Apply the reply, then its status messages, then hide the overlay.
        if (salut) salut->text = reponse["bonjour"]["texte"].texte();
        common::appliquerMessages(reponse, MessageSuccessPanel, MessageSuccessTexts);
        common::cacherChargement(Chargement);
    }
};

// The build: the tree, the component, its own parts and what it takes from
// the shared context; the menu screen starts hidden, and its hub button shows
// it. It runs out of sight (app::construireEcran instantiates it), so the
// screen wakes with all of this wired. Buttons are bound with ui::call, which
// holds the screen by a handle.
app::Construit construireBonjour(engine::Scene& scene, engine::Object& parent, const app::Contexte& contexte) {
    engine::Object& root = ui::element(scene, parent, "BonjourParent", ui::fill());
    root.setActive(false);
    auto& b = root.addComponent<Bonjour>();
    b.pseudo = contexte.pseudo;
    b.FinirConctruction1 = contexte.finirConstruction;
    b.salut = ui::text(scene, root, "Salut", ui::at(0, 60, 400, 30));
    // Controls are placed from the screen's own edges or centre: the screen's
    // area is what the header bar and the hub's column leave free.
    ui::button(scene, root, "Saluer", "Saluer", ui::at(0, 0, 200, 40), ui::call(b, &Bonjour::BtnSaluer));
    b.Chargement = shell::creerChargement(scene, root);
    shell::PanneauMessage panneau = shell::creerPanneauMessage(scene, root);
    b.MessageSuccessPanel = panneau.panel;
    b.MessageSuccessTexts = panneau.texte;
    return {root, b};
}

// ---- its row in <area>/ecrans.cpp ----------------------------------------

// Component, root, place in the main scene, first requests (the demo must
// answer each), the build, and a wiring step for references to screens built
// after it (none here).
const app::Ecran ligne{"Bonjour", "BonjourParent", "Canvas/Ecrans/BonjourParent", {"/bonjour"}, construireBonjour,
                       nullptr};

// ---- its test --------------------------------------------------------------

TEST(HelloScreen, APressSendsOneRequestAndTheReplyFillsTheScreen) {
    // The harness: a scene on a scripted transport, a captured log, a
    // temporary data folder, and "paramettre" = "http://jeu.test".
    testing_support::Harness h;
    auto& canvas = ui::canvas(h.scene(), nullptr, "Canvas");
    // What the main scene shares with every screen: here the pseudo and the gift.
    app::Contexte contexte;
    contexte.pseudo = ui::text(h.scene(), canvas.object(), "Pseudo", ui::at(0, 300, 200, 20), "zoé");
    engine::Object& cadeau = h.scene().create("FinirConctruction", &canvas.object());
    cadeau.setActive(false);
    contexte.finirConstruction = cadeau;

    // Built from its row, as the main scene builds it; the hub shows it.
    app::Construit ecran = app::construireEcran(ligne, h.scene(), canvas.object(), contexte);
    ecran.racine->setActive(true);
    h.frame();
    EXPECT_TRUE(h.transport.requests().empty());

    // Press the button the way a player would: a tap through the event system.
    ASSERT_TRUE(testing_support::pressButton(h, "Canvas/BonjourParent/Saluer"));

    // Exactly one request, to the exact address, with an empty form body.
    ASSERT_EQ(h.transport.requests().size(), 1u);
    EXPECT_EQ(h.transport.requests()[0].url, "http://jeu.test/bonjour?id=zo%C3%A9");
    EXPECT_EQ(h.transport.requests()[0].body, "");
    auto& b = static_cast<Bonjour&>(*ecran.composant);
    EXPECT_TRUE(b.Chargement->activeSelf());

    // The test answers it; the reply is applied in the next frame.
    h.transport.reply("http://jeu.test/bonjour",
                      R"({"bonjour":{"texte":"Bonjour zoé !"},"message":{"messageSuccess":"Salué"}})");
    h.frame();
    EXPECT_EQ(testing_support::textAt(h, "Canvas/BonjourParent/Salut"), "Bonjour zoé !");
    EXPECT_EQ(b.MessageSuccessTexts->text, "Salué");
    EXPECT_FALSE(b.Chargement->activeSelf());

    // Strictly more than 30 seconds later on the engine clock, the poll asks
    // again, without the overlay.
    h.runFor(30.1);
    ASSERT_EQ(h.transport.requests().size(), 2u);
    EXPECT_FALSE(b.Chargement->activeSelf());

    // The construction gift shows: the screen hides itself in its next frame.
    cadeau.setActive(true);
    h.frame();
    EXPECT_FALSE(ecran.racine->activeSelf());
}

}  // namespace
