// The header bar and the description popup against the demo scenario's
// replies, answered in process by the stand-in's responder.
#include "empire_paths.hpp"
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "standin/scenario.hpp"
#include "tests/shell/header_fixture.hpp"

namespace {

using header_test::HeaderFixture;
using header_test::kPas;

// Plays the header bar against a loaded scenario: each home or attack request that reaches the
// scripted transport is rebuilt as a responder request and answered inside the call, so two frames
// are enough to poll and apply the reply. SetUp runs the base fixture first because that wires the
// bar, then names the player and installs the handler before a frame can start the bar. The tests
// step frames, press the bar's own handlers and read its widgets and the transport's counters.
class HeaderDemo : public HeaderFixture {
  protected:
    std::unique_ptr<standin::Responder> serveur;

    void SetUp() override {
        HeaderFixture::SetUp();
        pseudo->text = "demo";
        std::string erreur;
        auto scenario =
            standin::Scenario::load(EMPIRE_SOURCE_DIR "/standin/scenarios/demo", erreur);
        ASSERT_TRUE(scenario) << erreur;
        serveur = std::make_unique<standin::Responder>(std::move(*scenario));
        // Only the length is captured, by value, since the handler outlives SetUp. Cutting it off
        // the URL leaves path and query, such as `/connexion/Accueil?id=demo`, which is what the
        // responder matches.
        const size_t base = std::string(testing_support::Harness::kBase).size();
        h.transport.onCall(testing_support::Harness::kBase,
                           [this, base](const engine::ScriptedTransport::Record& r) {
                               standin::Incoming entree;
                               entree.method = "POST";
                               entree.target = r.url.substr(base);
                               const standin::Answer a = serveur->answer(entree);
                               engine::HttpResult resultat;
                               // Only 200 counts as success; a 404 would reach the bar as a failed
                               // call with the error "HTTP 404".
                               resultat.ok = a.status == 200;
                               resultat.status = a.status;
                               resultat.text = a.body;
                               if (!resultat.ok)
                                   resultat.error = "HTTP " + std::to_string(a.status);
                               return resultat;
                           });
    }
};

TEST_F(HeaderDemo, FirstReplyShowsEveryPromptThenTheAnswersCalmThem) {
    const std::string attaque = adresse("/conquerants/vorkhalAttaque?id=demo&nom=Vorkhal");
    h.frames(2, kPas);
    EXPECT_EQ(x->CaurisText->text, "1200");
    EXPECT_EQ(x->ArmeeButtonText->text, "Armée");
    EXPECT_TRUE(x->QuizButton->object().activeSelf());
    EXPECT_TRUE(x->NombreMessagessPanel->activeSelf());
    EXPECT_EQ(x->NombreMessageText->text, "3");
    EXPECT_TRUE(x->MessageZimor->activeSelf());
    EXPECT_TRUE(x->MessageDeSofas->activeSelf());
    EXPECT_TRUE(x->MessagePrediction->activeSelf());
    EXPECT_TRUE(x->lok01->activeSelf());
    EXPECT_FALSE(x->lok02->activeSelf());
    EXPECT_TRUE(x->ButtonVorkhal->activeSelf());
    EXPECT_EQ(h.transport.countTo(attaque), 1u);

    x->fermerBataille();
    x->fermerSofas();
    x->fermerMessagePrediction();
    h.frames(2, kPas);
    EXPECT_FALSE(x->MessageZimor->activeSelf());
    EXPECT_FALSE(x->MessageDeSofas->activeSelf());
    EXPECT_FALSE(x->MessagePrediction->activeSelf());
    // One attack from the opening reply plus three more: each close handler sends its own home
    // request, and each of those replies qualifies again. Half a second of frames is too short for
    // a regular poll to add a fifth.
    EXPECT_EQ(h.transport.countTo(attaque), 4u);
    EXPECT_TRUE(h.log.lines().empty());
}

TEST_F(HeaderDemo, EveryHeaderDescriptionHasItsTexts) {
    for (std::string_view cle : shell::CleDescription::entete) {
        SCOPED_TRACE(std::string(cle));
        x->Btnescription(std::string(cle));
        h.frame(kPas);
        // This stops the test when no popup opened, because the index `childCount() - 1` below
        // would then be out of range.
        ASSERT_GT(popups->childCount(), 0u);
        auto* popup = popups->child(popups->childCount() - 1)->getComponent<shell::Informations>();
        EXPECT_FALSE(popup->Noms->text.empty());
        EXPECT_FALSE(popup->Description->text.empty());
    }
}

}  // namespace
