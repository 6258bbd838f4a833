// The rival king's screen: the texts of its reply, its status messages, the
// gift's close rule while the header's fetch goes on, and the attack.
#include "warfare/vorkhal.hpp"

#include <gtest/gtest.h>

#include "app/screens.hpp"
#include "tests/support/contexte_ecrans.hpp"
#include "warfare/combat.hpp"
#include "warfare/combattant.hpp"

namespace {

using testing_support::url;

// Opens the screen as the header does: the fetch is its routine.
struct Entete : engine::Component {};

// Stands up the world a battle needs (canvas, camera, town and a parent for battles) and opens the
// rival king's popup in it. Each test starts with the fetch sent and unanswered, and gives its own
// reply or failure.
struct VorkhalFixture : testing_support::ContexteEcrans {
    engine::Ref<Entete> entete;
    engine::Ref<engine::Object> empire, camera, combats;
    engine::Ref<warfare::Vorkhal> roi;

    void SetUp() override {
        // The base goes first, as the steps below build on its scene, canvas and context.
        ContexteEcrans::SetUp();
        entete = h.scene().create("Header", canvas.get()).addComponent<Entete>();
        empire = h.scene().create("Empire");
        camera = h.scene().create("Main Camera");
        combats = h.scene().create("Combats");
        *contexte.monde = app::Contexte::Monde{{}, canvas, camera, {}, empire, combats};
        // The templates are built once the world is filled in, and before the popup is opened from
        // one of them.
        app::construireModeles(contexte);
        // `entete` is passed as the one that runs the fetch, so the request belongs to the header
        // and does not depend on the popup staying active.
        engine::Object* o = shell::ouvrirPopup(*entete, contexte.modeles.vorkhal, popups.get(),
                                               url("/conquerants/vorkhal?id=moi&nom=Vorkhal"));
        ASSERT_NE(o, nullptr);
        roi = o->getComponent<warfare::Vorkhal>();
    }
    // Answers the pending fetch, found by the start of its address, then runs a frame so that the
    // waiting routine can take the reply and fill the screen.
    void repondre(const std::string& texte) {
        ASSERT_TRUE(h.transport.reply(url("/conquerants/vorkhal?"), texte));
        h.frame();
    }
};

TEST_F(VorkhalFixture, ItsReplyFillsTheTextsAndTheDangerShowsLast) {
    EXPECT_TRUE(roi->Chargement->activeSelf());
    // The owner is the path of the object running the routine: the header under the canvas, not
    // the popup.
    EXPECT_EQ(h.transport.last()->owner, "Canvas/Header");
    std::string vorkhal =
        R"("header":"Le roi","empereur":"Empereur","royaume":"Royaume","sorciers":"Sorciers",)"
        R"("empereurdata":"Vorkhal","royaumedata":"Nord","sorciersdata":"12","attaquer":"Attaquer")";
    // Keys count from 1 and the `Description` list from 0, so "description1" fills index 0 and
    // "description10" index 9.
    for (int i = 1; i <= 10; ++i)
        vorkhal += ",\"description" + std::to_string(i) + "\":\"ligne " + std::to_string(i) + "\"";
    // Warning and danger are both set and success is empty. A single text shows the messages, so
    // the danger, written last, replaces "Attention".
    repondre(
        R"({"vorkhal":{)" + vorkhal +
        R"(},"message":{"messageWarning":"Attention","messageSuccess":"","messageDanger":"Danger"}})");
    EXPECT_EQ(roi->Header->text, "Le roi");
    for (int i = 0; i < 10; ++i)
        EXPECT_EQ(roi->Description[i]->text, "ligne " + std::to_string(i + 1));
    EXPECT_EQ(roi->NomEmpereurHeader->text, "Empereur");
    EXPECT_EQ(roi->EmpireHeader->text, "Royaume");
    EXPECT_EQ(roi->SorciersHeader->text, "Sorciers");
    EXPECT_EQ(roi->NomEmpereurTexts->text, "Vorkhal");
    EXPECT_EQ(roi->EmpireTexts->text, "Nord");
    EXPECT_EQ(roi->SorciersTexts->text, "12");
    EXPECT_EQ(roi->ButtonAttaquerTexts->text, "Attaquer");
    EXPECT_TRUE(roi->MessageSuccessPanel->activeSelf());
    EXPECT_EQ(roi->MessageSuccessTexts->text, "Danger");
    EXPECT_FALSE(roi->Chargement->activeSelf());
}

TEST_F(VorkhalFixture, HiddenWhileTheGiftShowsYetFilledByTheHeadersReply) {
    cadeau->setActive(true);
    h.frame();
    // The gift only deactivates the popup, unlike the unit detail, which it destroys; the
    // reference stays good and the texts can still be filled.
    EXPECT_FALSE(roi->object().activeSelf());
    repondre(R"({"vorkhal":{"header":"Le roi"}})");
    EXPECT_EQ(roi->Header->text, "Le roi");
}

TEST_F(VorkhalFixture, AFailedFetchKeepsTheOverlayAndTheAttackDoesNothing) {
    ASSERT_TRUE(h.transport.fail(url("/conquerants/vorkhal?"), "refused"));
    h.frame();
    EXPECT_TRUE(h.log.contains("Error downloading: refused"));
    EXPECT_TRUE(roi->Chargement->activeSelf());
    // The battle template is there, so what stops the attack below is the lack of a reply and not
    // a missing template.
    ASSERT_TRUE(roi->combat);
    roi->Attaquer();
    // Nothing was created, and the interface is still shown: an attack that cannot start must not
    // hide the screen the player is on.
    EXPECT_EQ(combats->childCount(), 0u);
    EXPECT_TRUE(canvas->activeSelf());
}

TEST_F(VorkhalFixture, TheAttackStartsABattleOnTheRivalKingOnceItsTemplateExists) {
    // Only the two fields handed on to the battle are sent; the é and the space check that the
    // login arrives unchanged.
    repondre(R"({"vorkhal":{"moi":"moi é","id_colonie":"9"}})");
    const engine::Prefab bataille = roi->combat;
    // Emptying the template makes the first attack a no-op even with a good reply. It is put back
    // afterwards so the same screen can then attack.
    roi->combat = {};
    roi->Attaquer();  // no battle
    EXPECT_TRUE(canvas->activeSelf());
    EXPECT_TRUE(empire->activeSelf());
    roi->combat = bataille;
    roi->Attaquer();
    // Exactly one child also confirms that the attack without a template left nothing behind.
    ASSERT_EQ(combats->childCount(), 1u);
    engine::Object* combat = combats->child(0);
    EXPECT_TRUE(combat->activeSelf());
    h.frame();  // the battle hides the interface, the town and its camera as it starts
    EXPECT_FALSE(canvas->activeSelf());
    EXPECT_FALSE(empire->activeSelf());
    EXPECT_FALSE(camera->activeSelf());
    auto* b = combat->getComponent<warfare::Combat>();
    ASSERT_NE(b, nullptr);
    EXPECT_EQ(b->typecombat, 3);
    // `moi` and `id_colonie` of the reply become the battle's login and colony.
    EXPECT_EQ(b->login, "moi é");
    EXPECT_EQ(b->idcolonie, "9");
    // The battle receives the camera, canvas and town of the fixture's world, the same three
    // objects just seen hidden. `Camera2` has no counterpart there and stays empty.
    EXPECT_EQ(b->Camera1.get(), camera.get());
    EXPECT_EQ(b->Canvas.get(), canvas.get());
    EXPECT_EQ(b->Carte.get(), empire.get());
    EXPECT_FALSE(b->Camera2);
}

}  // namespace
