// The way in: one small screen written the way every screen of the client is,
// and tested the way every screen is tested. Read it top to bottom.
#include <gtest/gtest.h>

#include "common/messages_statut.hpp"
#include "common/reponse_serveur.hpp"
#include "common/requete.hpp"
#include "common/requete_serveur.hpp"
#include "engine/ui/builder.hpp"
#include "shell/panneaux.hpp"
#include "tests/support/harness.hpp"
#include "tests/support/ui_driver.hpp"

namespace {

// A screen is one component. Its references to its texts and panels are
// plain Ref fields that its prefab wires, as the editor would have.
class Bonjour : public engine::Component {
public:
    engine::Ref<engine::Text> pseudo;  // the shared current-pseudo text
    engine::Ref<engine::Text> salut;
    engine::Ref<engine::Object> Chargement;
    engine::Ref<engine::Object> MessageSuccessPanel;
    engine::Ref<engine::Text> MessageSuccessTexts;
    bool test = false;

    // A button operation: the player asks, so the request shows the overlay.
    void BtnSaluer() {
        test = true;
        startRoutine(Saluer());
    }

private:
    // A request routine: it belongs to this component, so it stops (and its
    // reply is dropped) if the screen is hidden before the reply comes.
    engine::Routine Saluer() {
        // The address: base address + path literal + encoded values.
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

// The prefab: builds the tree, adds the component, wires what it owns, and
// returns it; what lies outside (the pseudo) is wired by the caller.
Bonjour& buildBonjour(engine::Scene& scene, engine::Object& parent) {
    namespace ui = engine::ui;
    engine::Object& root = ui::element(scene, parent, "Bonjour", ui::fill());
    auto& b = root.addComponent<Bonjour>();
    b.salut = ui::text(scene, root, "Salut", ui::at(0, 60, 400, 30));
    ui::button(scene, root, "Saluer", "Saluer", ui::at(0, 0, 200, 40), [&b] { b.BtnSaluer(); });
    b.Chargement = shell::creerChargement(scene, root);
    shell::PanneauMessage panneau = shell::creerPanneauMessage(scene, root);
    b.MessageSuccessPanel = panneau.panel;
    b.MessageSuccessTexts = panneau.texte;
    return b;
}

TEST(HelloScreen, APressSendsOneRequestAndTheReplyFillsTheScreen) {
    // The harness: a scene on a scripted transport, a captured log, a
    // temporary data folder, and "paramettre" = "http://jeu.test".
    testing_support::Harness h;
    auto& canvas = engine::ui::canvas(h.scene(), nullptr, "Canvas");
    auto& pseudo = engine::ui::text(h.scene(), canvas.object(), "Pseudo", engine::ui::at(0, 300, 200, 20), "zoé");
    Bonjour& b = buildBonjour(h.scene(), canvas.object());
    b.pseudo = pseudo;
    h.frame();

    // Press the button the way a player would: a tap through the event system.
    ASSERT_TRUE(testing_support::pressButton(h, "Canvas/Bonjour/Saluer"));

    // Exactly one request, to the exact address, with an empty form body.
    ASSERT_EQ(h.transport.requests().size(), 1u);
    EXPECT_EQ(h.transport.requests()[0].url, "http://jeu.test/bonjour?id=zo%C3%A9");
    EXPECT_EQ(h.transport.requests()[0].body, "");
    EXPECT_TRUE(b.Chargement->activeSelf());

    // The test answers it; the reply is applied in the next frame.
    h.transport.reply("http://jeu.test/bonjour", R"({"bonjour":{"texte":"Bonjour zoé !"},"message":{"messageSuccess":"Salué"}})");
    h.frame();
    EXPECT_EQ(testing_support::textAt(h, "Canvas/Bonjour/Salut"), "Bonjour zoé !");
    EXPECT_EQ(b.MessageSuccessTexts->text, "Salué");
    EXPECT_FALSE(b.Chargement->activeSelf());
}

}  // namespace
