// The conquest map: one fetch, the placement at the anchors, and the taps on
// markers, ground, "collider" objects and the interface in front.
#include "warfare/carte_ennemis.hpp"

#include <gtest/gtest.h>

#include "engine/ui/builder.hpp"
#include "engine/world/audio_source.hpp"
#include "shell/zone_ecrans.hpp"
#include "tests/warfare/carte_fixture.hpp"

namespace {

using carte_test::CarteFixture;
using carte_test::kCarte;

// The fixture's own map has already sent its request when the body starts, so the count of one is
// checked before any reply. The placement cases then run on separate fixtures, and the end goes
// back to the first map, which is still unanswered.
TEST_F(CarteFixture, FetchesOnceAndPlacesAsManyEmpiresAsAnchorsWithTheirNamesAndFlags) {
    EXPECT_EQ(h.transport.countTo(kCarte), 1u);
    EXPECT_EQ(h.transport.last()->url, kCarte);
    EXPECT_EQ(h.transport.last()->method, engine::HttpMethod::Post);
    EXPECT_EQ(carte->object().getComponents<engine::AudioSource>().size(), 2u);
    const size_t ancres = carte->Objet.size();
    ASSERT_EQ(ancres, warfare::ancresCarte().size());
    struct Cas {
        const char* nom;
        std::string reponse;
        size_t marqueurs;
        size_t drapeaux;
    };
    // The second argument of empires() is the colonised value: with 1 each placed empire gets a
    // flag, with 2 none does. The first case sends three empires more than there are anchors, so
    // both counts must stop at the number of anchors.
    const Cas cas[] = {
        {"more empires than anchors, all colonised",
         CarteFixture::empires(static_cast<int>(ancres) + 3, 1), ancres, ancres},
        {"fewer, colonised 2: no flag", CarteFixture::empires(3, 2), 3, 0},
        {"an empty array", "[]", 0, 0},
        {"an object, not an array", R"({"pseudo1":"E1"})", 0, 0},
    };
    for (const Cas& c : cas) {
        SCOPED_TRACE(c.nom);
        // A map of its own for each reply.
        struct Seule : CarteFixture {
            // TestBody is pure virtual in ::testing::Test, so a fixture made by hand needs an
            // empty one before it can be instantiated.
            void TestBody() override {}
        } f;
        // GoogleTest calls SetUp only for the tests it runs itself; here it has to be called
        // before repondre, or there is no map to answer.
        f.SetUp();
        f.repondre(c.reponse);
        size_t marqueurs = 0, etiquettes = 0, drapeaux = 0;
        engine::Object& parent = *f.carte->conquerantMarents;
        // Markers, labels and flags are siblings under one parent, so they are told apart by
        // component, and the flags by name.
        for (size_t i = 0; i < parent.childCount(); ++i) {
            engine::Object& o = *parent.child(i);
            if (o.getComponent<warfare::Ennemis>()) {
                ++marqueurs;
                EXPECT_TRUE(o.activeSelf());
            }
            if (o.getComponent<warfare::nomempire>()) ++etiquettes;
            if (o.name() == "Colonies") ++drapeaux;
        }
        EXPECT_EQ(marqueurs, c.marqueurs);
        EXPECT_EQ(etiquettes, c.marqueurs);
        EXPECT_EQ(drapeaux, c.drapeaux);
        // The checks below read children by index, which an empty parent does not have.
        if (c.marqueurs == 0) continue;
        // The first empires of the array, at the anchors in order.
        const glm::vec3 a = f.carte->Objet[0]->transform().position();
        engine::Object* e1 = f.marqueur("E1");
        ASSERT_NE(e1, nullptr);
        const glm::vec3 m = e1->transform().position();
        EXPECT_FLOAT_EQ(m.x, a.x);
        // The marker stands one per cent of the anchor's height above it: an anchor at y = 2 would
        // give 2.02.
        EXPECT_FLOAT_EQ(m.y, 1.01f * a.y);
        EXPECT_FLOAT_EQ(m.z, a.z);
        // The first empire's children come in the order marker, label, flag. Index 2 is its flag
        // only when it is colonised, hence the condition further down.
        engine::Object* etiquette = parent.child(1);
        ASSERT_NE(etiquette->getComponent<warfare::nomempire>(), nullptr);
        EXPECT_EQ(etiquette->getComponent<warfare::nomempire>()->NomEmpire->text, "E1");
        EXPECT_FLOAT_EQ(etiquette->transform().position().x, a.x + 0.5f);
        EXPECT_FLOAT_EQ(etiquette->transform().position().y, a.y - 1.5f);
        // With more empires than anchors, this name was in the reply but found no anchor. With
        // three empires, E4 was never sent.
        EXPECT_EQ(f.marqueur("E" + std::to_string(c.marqueurs + 1)), nullptr);
        if (c.drapeaux) {
            engine::Object* d = parent.child(2);
            EXPECT_EQ(d->name(), "Colonies");
            EXPECT_FLOAT_EQ(d->transform().position().x, a.x - 3);
            EXPECT_FLOAT_EQ(d->transform().position().z, a.z - 3);
            EXPECT_NEAR(d->transform().eulerAngles().y, 180.0f, 1e-3f);
        }
    }
    // Hidden and shown again, the map keeps its markers and sends nothing.
    racine->setActive(false);
    h.frame();
    racine->setActive(true);
    // Several frames pass so that a second request started by showing the map again would have
    // time to be sent.
    h.frames(3);
    EXPECT_EQ(h.transport.countTo(kCarte), 1u);
}

TEST_F(CarteFixture, ATapOnAMarkerOpensItsPopupAtTheTopLevelWithTheMapsFetch) {
    repondre(empires(2));
    taperMarqueur("E2");
    std::vector<warfare::Combattant*> p = popups();
    ASSERT_EQ(p.size(), 1u);
    engine::Object& popup = p[0]->object();
    // A path of a single name means that the popup has no parent, neither the map nor the canvas.
    EXPECT_EQ(popup.path(), "Combattant");
    EXPECT_TRUE(popup.activeSelf());
    const glm::vec3 m = marqueur("E2")->transform().position();
    EXPECT_FLOAT_EQ(popup.transform().position().x, m.x + 0.5f);
    EXPECT_FLOAT_EQ(popup.transform().position().y, 3.0f);
    EXPECT_FLOAT_EQ(popup.transform().position().z, m.z);
    ASSERT_EQ(h.transport.countTo(adressePopup("E2")), 1u);
    EXPECT_EQ(h.transport.sentTo(adressePopup("E2"))[0]->owner, "ConquerantCarte");
    // The popup object is active at once, but its canvas stays hidden until the reply fills it.
    EXPECT_FALSE(p[0]->Canvas2->activeSelf());
    // The click of the second clip.
    EXPECT_TRUE(clic());
}

TEST_F(CarteFixture, AHeldPressOpensOnePopupOnTheFrameItGoesDown) {
    repondre(empires(1));
    const glm::vec2 p = ecran(marqueur("E1")->transform().position());
    h.scene().input().pressPointer(p);
    // The pointer is never released: the popup must come from the press itself, and the five
    // frames after it must not open another or ask again.
    h.frames(6);
    EXPECT_EQ(h.transport.countTo(adressePopup("E1")), 1u);
    EXPECT_EQ(popups().size(), 1u);
}

TEST_F(CarteFixture, ASecondMarkerReplacesThePopupAndTheFirstReplyFillsNothing) {
    repondre(empires(2));
    taperMarqueur("E1");
    taperMarqueur("E2");
    ASSERT_EQ(popups().size(), 1u);
    // The reference is taken before either reply, so that both are checked against the same popup.
    // E1's request is still held by the transport after its popup is gone, and its late answer
    // must not land in E2's.
    engine::Ref<warfare::Combattant> deuxieme = popups()[0];
    ASSERT_TRUE(h.transport.reply(adressePopup("E1"), R"({"conquerant":{"attaquer":"premier"}})"));
    h.frame();
    EXPECT_FALSE(deuxieme->recu);
    EXPECT_FALSE(deuxieme->Canvas2->activeSelf());
    ASSERT_TRUE(h.transport.reply(adressePopup("E2"), R"({"conquerant":{"attaquer":"second"}})"));
    h.frame();
    EXPECT_EQ(deuxieme->AttaquerText->text, "second");
    EXPECT_TRUE(deuxieme->Canvas2->activeSelf());
}

TEST_F(CarteFixture, TheGroundClosesEveryPopupHiddenOnesTooAndColliderObjectsKeepIt) {
    repondre(empires(1));
    taperMarqueur("E1");
    ASSERT_EQ(popups().size(), 1u);
    // A rock of the map, named "collider": the popup stays, nothing is sent.
    const size_t envoyes = h.transport.requests().size();
    engine::Object* rocher = racine->find("collider");
    ASSERT_NE(rocher, nullptr);
    taper(rocher->transform().position());
    EXPECT_EQ(popups().size(), 1u);
    EXPECT_EQ(h.transport.requests().size(), envoyes);
    // Closed by its button, it is only hidden; the ground destroys it.
    popups()[0]->fermer();
    // A popup closed by its button still counts in popups(), which is why the ground tap has
    // something left to destroy.
    EXPECT_FALSE(popups()[0]->object().activeSelf());
    taperSol();
    EXPECT_TRUE(popups().empty());
}

TEST_F(CarteFixture, UntilItsReplyTheMapIsDeafAndAnEmptyArrayEndsThat) {
    taperSol();
    // The click sound is the sign that the map handled a tap. With no marker and no popup around,
    // a tap on the ground leaves no other trace to test.
    EXPECT_FALSE(clic());
    repondre("[]");
    taperSol();
    EXPECT_TRUE(clic());
}

TEST_F(CarteFixture, AFailedFetchLeavesTheMapDeafForItsLife) {
    ASSERT_TRUE(h.transport.fail(kCarte, "refused"));
    h.frame();
    EXPECT_TRUE(h.log.contains("Error downloading: refused"));
    taperSol();
    EXPECT_FALSE(clic());
    // Hiding and showing the map does not retry the failed request: the count stays at one.
    racine->setActive(false);
    h.frame();
    racine->setActive(true);
    h.frames(3);
    EXPECT_EQ(h.transport.countTo(kCarte), 1u);
}

TEST_F(CarteFixture, AReplyThatIsNoJsonLeavesTheMapDeafToo) {
    // The text breaks off with its object and array still open, so parsing fails, unlike the valid
    // empty array that makes the map listen.
    repondre(R"([{"pseudo1":"E1")");
    taperSol();
    EXPECT_FALSE(clic());
    EXPECT_EQ(carte->conquerantMarents->childCount(), 0u);
}

TEST_F(CarteFixture, TheInterfaceInFrontTakesTheTapEvenOnAMarker) {
    repondre(empires(1));
    const glm::vec2 p = ecran(marqueur("E1")->transform().position());
    // The button is 80 by 80 and centred on the marker's screen point, so the tap hits both and
    // only the order between interface and map decides.
    engine::ui::button(h.scene(), *canvas, "Devant", "Devant",
                       engine::ui::Placement{{0, 0}, {0, 0}, {0.5f, 0.5f}, p, {80, 80}});
    taperMarqueur("E1");
    EXPECT_TRUE(popups().empty());
    EXPECT_EQ(h.transport.countTo(adressePopup("E1")), 0u);
}

}  // namespace

namespace {

// The map camera's start view shows every anchor in the part of the screen
// that the header bar and the hub's column leave free.
TEST_F(CarteFixture, TheStartViewShowsEveryAnchorClearOfTheBarAndTheColumn) {
    // 2 and 20 are the limits between which the map camera's zoom is clamped; a start value
    // outside them would jump at the first zoom.
    EXPECT_GE(warfare::kVueCarte.champ, 2.0f);
    EXPECT_LE(warfare::kVueCarte.champ, 20.0f);
    for (const glm::vec3& a : warfare::ancresCarte()) {
        const glm::vec3 p = camera->worldToScreenPoint(a);
        // A point behind the camera can still project to plausible x and y, so depth is checked
        // first.
        EXPECT_GT(p.z, 0);
        EXPECT_GT(p.x, 40);
        // The screen is 1280 by 720 with y growing upwards: the column takes its width from the
        // right and the header its height from the top, with a margin of 40 or 30 left for the
        // marker around its anchor.
        EXPECT_LT(p.x, 1280 - shell::kLargeurNavigation - 40);
        EXPECT_GT(p.y, 40);
        EXPECT_LT(p.y, 720 - shell::kHauteurEntete - 30);
    }
}

}  // namespace
