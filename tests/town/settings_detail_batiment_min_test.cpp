// The building menu ring: hidden until its reply, its buttons by kind, the
// progress panel, the demolish (undone in the town only once the server
// accepts), and the hand-over of its reply to the detail panel.
#include <gtest/gtest.h>

#include <cfloat>

#include "app/main_scene.hpp"
#include "engine/ui/canvas.hpp"
#include "engine/ui/rect_transform.hpp"
#include "engine/world/camera.hpp"
#include "shell/screen_manager.hpp"
#include "shell/zone_ecrans.hpp"
#include "tests/town/panneaux_fixture.hpp"
#include "town/objets_ville.hpp"
#include "town/settings_services.hpp"

namespace {

using namespace town_tests;
using testing_support::isShown;

// Kept apart from the gtest fixture so that the table tests can build a fresh town for each row: a
// TEST declares an Anneau as a local, while the TEST_F cases inherit one through AnneauTest.
struct Anneau : PanneauxVilleSeuls {
    // Looked up anew at each call, because the ring goes away on a demolish or an upgrade: a null
    // result is how the tests see that it closed.
    town::SettingsDetailBatimentMin* anneau() { return ouvert<town::SettingsDetailBatimentMin>(); }
    // Needs an open ring, since it reads the path through anneau().
    std::string chemin(const std::string& sous) {
        return anneau()->object().path() + "/Canvas2/" + sous;
    }
    // An unset reference counts as hidden. This reads the object's own flag and not its parents',
    // so a button can count as shown inside a hidden panel.
    bool montre(const engine::Ref<engine::Object>& o) { return o && o->activeSelf(); }
    // The town with a silo on plot 4, pressed: the ring, waiting for its reply.
    void ouvrir() {
        construire(instantane({{4, batiment("silo", 2)}}));
        presser("4");
        // ASSERT_ macros return from the function they stand in, so this helper has to return
        // void, and a failure here ends ouvrir() alone, not the test that called it.
        ASSERT_NE(anneau(), nullptr);
    }
};

struct AnneauTest : ::testing::Test, Anneau {};

TEST_F(AnneauTest, HiddenUntilItsReplyThenNamedAndShown) {
    ouvrir();
    // The whole list is compared, so a second request sent on opening would fail as much as a
    // missing one.
    ASSERT_EQ(batiments(), std::vector<std::string>{std::string(kDetail) + "&emplacement=4"});
    EXPECT_FALSE(isShown(h, anneau()->object().path() + "/Canvas2"));
    // The ring stands at the root of the scene, unlike the detail panel, whose parent is the
    // popups object.
    EXPECT_EQ(anneau()->object().parent(), nullptr);
    // A second without any reply: time alone must not bring the ring up.
    h.runFor(1);
    EXPECT_FALSE(montre(anneau()->Canvas2));
    // TempsEncours at 0 means that no construction is running, which selects the button panel
    // below instead of the progress panel.
    repondre(detail("silo", R"("nom":"Grenier","TempsEncours":0)"));
    EXPECT_TRUE(montre(anneau()->Canvas2));
    EXPECT_EQ(anneau()->TypeBatiment, "silo");
    EXPECT_EQ(anneau()->emplacements, "4");
    EXPECT_EQ(anneau()->TextNoms->text, "Grenier");
    EXPECT_TRUE(montre(anneau()->PanelBouton));
    EXPECT_FALSE(montre(anneau()->PanelProgression));
    EXPECT_EQ(anneau()->m_AudioSource.size(), 3u);
    EXPECT_EQ(anneau()->m_AudioSource[0]->rolloffMode, engine::AudioRolloffMode::Linear);
}

TEST_F(AnneauTest, AFailedReplyLeavesItHidden) {
    ouvrir();
    // The request has to be pending for this to find it, hence the ASSERT: without a failed
    // request the checks below would prove nothing.
    ASSERT_TRUE(h.transport.fail(kDetail, "délai dépassé"));
    h.frame();
    EXPECT_TRUE(h.log.contains("Error downloading: délai dépassé"));
    EXPECT_FALSE(montre(anneau()->Canvas2));
}

TEST(AnneauParType, TheButtonsOfEachKindAndTheProgressPanel) {
    // Demolish, upgrade, description, research, market, weapons, training,
    // breeding; "dome" leaves every button as the template has it (all on).
    struct Cas {
        const char* kind;
        const char* boutons;
        long long enCours;
        const char* sons;  // the clips played, in order
    } cas[] = {
        {"silo", "11100000", 0, ""},
        {"entrepot", "11100000", 0, ""},
        {"loge", "11100000", 0, ""},
        {"laboratoire", "01110000", 0, ""},
        {"solarium", "11100000", 0, ""},
        {"caserne", "11100000", 0, ""},
        {"terrain", "11100010", 0, ""},
        {"marche", "01101000", 0, ""},
        {"ambassade", "11100000", 0, ""},
        {"atelier", "11100100", 0, "atelier"},
        {"etable", "11100001", 0, "etable1 etable2"},
        {"chambre_ouvrieres", "11100000", 0, ""},
        {"chambre_soldates", "11100000", 0, ""},
        {"chambre_sexuees", "01100000", 0, ""},
        {"tour_espionnage", "01100000", 0, ""},
        {"dome", "11111111", 0, ""},
        {"silo", "11100000", 1, ""},
        {"caserne", "11100000", 240, ""},
    };
    // One town per row, so that the play counts and the button states of a kind do not carry over
    // to the next one.
    for (const Cas& c : cas) {
        SCOPED_TRACE(std::string(c.kind) + " " + std::to_string(c.enCours));
        Anneau f;
        f.ouvrir();
        // The town holds a silo on every row; the kind under test comes from the reply alone, so
        // the buttons must follow the reply and not the building pressed.
        f.repondre(detail(c.kind, R"("nom":"x","TempsEncours":)" + std::to_string(c.enCours)));
        town::SettingsDetailBatimentMin& a = *f.anneau();
        // Same order as the digits of the table. "11100100" for the workshop thus reads demolish,
        // upgrade, description and weapons shown, the other four hidden.
        const engine::Ref<engine::Object>* boutons[] = {
            &a.BtnDetruire,  &a.AmeliorerButton, &a.DetailsButton,   &a.RechercheButton,
            &a.MarcheButton, &a.ArmeButton,      &a.EntrainerButton, &a.ElevageButton};
        std::string vus;
        // The buttons are read by their own flag, so the rows with a running construction still
        // expect "11100000" although the panel that holds them is hidden.
        for (auto* b : boutons) vus += f.montre(*b) ? '1' : '0';
        EXPECT_EQ(vus, c.boutons);
        // The switch lies at 1: the row with a single second left already shows the progress
        // panel, and the two panels exclude each other.
        EXPECT_EQ(f.montre(a.PanelProgression), c.enCours >= 1);
        EXPECT_EQ(f.montre(a.PanelBouton), c.enCours < 1);
        std::string sons;
        // The names come in the order of the sources, not of the playing. The stable is expected
        // to use two sources, one for each clip, which gives "etable1 etable2".
        for (auto& s : a.m_AudioSource)
            if (s->playCount() > 0) sons += (sons.empty() ? "" : " ") + s->lastClipName();
        EXPECT_EQ(sons, c.sons);
    }
}

// Each row runs the whole path: press, confirm, wait, answer. An empty reply counts as accepted,
// whereas a danger or a warning counts as a refusal.
TEST_F(AnneauTest, DemolishAsksFirstAndUndoesTheBuildingOnlyOnceAccepted) {
    struct Cas {
        const char* nom;
        const char* reponse;
        bool accepte;
    } cas[] = {
        {"a danger", R"({"message":{"messageDanger":"Impossible de démolir"}})", false},
        {"a warning", R"({"message":{"messageWarning":"Des ouvrières y dorment"}})", false},
        {"a success", R"({"message":{"messageSuccess":"Démoli"}})", true},
        {"no message", "{}", true},
    };
    for (const Cas& c : cas) {
        SCOPED_TRACE(c.nom);
        Anneau f;
        f.ouvrir();
        f.anneau()->modeleDelete =
            engine::Prefab{"Poussiere", [](engine::Scene& s, engine::Object& p) -> engine::Object& {
                               return s.create("Poussiere", &p);
                           }};
        f.repondre(detail("silo", R"("nom":"Grenier")"));
        ASSERT_NE(f.objet("B4"), nullptr);
        // The first press sends nothing to the server yet; it opens the confirmation, whose own
        // button sends the request.
        ASSERT_TRUE(f.clic(f.chemin("PanelBouton/BtnDetruire")));
        EXPECT_TRUE(f.montre(f.anneau()->PannelAccepter));
        ASSERT_TRUE(f.clic(f.chemin("PannelAccepter/BtDemolirebatiments")));
        // The last request is the one to look at, as opening the ring already sent one for the
        // same plot.
        ASSERT_EQ(f.batiments().back(), std::string(kDetail) + "&demolire=demolire&emplacement=4");
        f.h.frame();
        // Nothing moves before the server answers.
        EXPECT_NE(f.objet("B4"), nullptr);
        // Taken before the reply, since B4 can no longer be found once the demolish is accepted.
        auto* maison = f.objet("B4")->getComponent<town::MaisonRoyalBehaviourScript>();
        // A reference of its own to the label, because the building's pointer must not be followed
        // after its destruction. It turns empty when the label is destroyed, which is what the
        // check after the reply reads.
        engine::Ref<town::NiveaubatiementScript> label = maison->niveaubatiementScript;
        f.repondre(c.reponse);
        f.h.frame();
        EXPECT_EQ(f.objet("B4") == nullptr, c.accepte);
        EXPECT_EQ(!label, c.accepte);
        // The markers count from 0 and the plots from 1, so index 3 belongs to plot 4.
        EXPECT_EQ(f.vue().Indicateur[3]->activeSelf(), c.accepte);
        // The snapshot entry must change along with the scene: "executer" goes from 1 to 0 on an
        // accepted demolish and stays at 1 on a refusal.
        EXPECT_EQ(f.vue().enregistrement(4)["executer"].entier(), c.accepte ? 0 : 1);
        EXPECT_EQ(f.anneau() == nullptr, c.accepte);
        // Looked for under the buildings' parent and not under the ring, so the effect outlives
        // the ring that closes.
        engine::Object* effet = f.maisons().find("Poussiere");
        EXPECT_EQ(effet != nullptr, c.accepte);
        if (effet) {
            // Euler angles read back between 0 and 360 here, so a quarter turn backwards about x
            // shows as 270.
            EXPECT_NEAR(effet->transform().eulerAngles().x, 270.0f, 0.05f);
        }
        // After a refusal the ring is still there, with the server's message in place of the
        // confirmation.
        if (!c.accepte) {
            EXPECT_TRUE(f.montre(f.anneau()->MessageSuccessPanel));
            EXPECT_FALSE(f.montre(f.anneau()->PannelAccepter));
        }
    }
}

TEST_F(AnneauTest, DemolishWithoutABuildingObjectStillSendsShowsTheMarkerAndAmendsTheSnapshot) {
    ouvrir();
    repondre(detail("silo", R"("nom":"Grenier")"));
    // Removes the building behind the ring's back. The frame after it lets the destruction take
    // effect before the demolish is asked for.
    h.scene().destroy(*objet("B4"));
    h.frame();
    ASSERT_TRUE(clic(chemin("PanelBouton/BtnDetruire")));
    ASSERT_TRUE(clic(chemin("PannelAccepter/BtDemolirebatiments")));
    repondre("{}");
    EXPECT_EQ(batiments().back(), std::string(kDetail) + "&demolire=demolire&emplacement=4");
    // The marker and the snapshot entry depend on the plot's number, so they must change even with
    // no building to remove.
    EXPECT_TRUE(vue().Indicateur[3]->activeSelf());
    EXPECT_EQ(vue().enregistrement(4)["executer"].entier(), 0);
    h.frame();
    EXPECT_EQ(anneau(), nullptr);
}

TEST_F(AnneauTest, UpgradeHandsTheReplyToADetailPanelWithoutARequest) {
    ouvrir();
    // Two seconds pass before the reply, so the time of the reply cannot be mistaken for that of
    // the opening.
    h.runFor(2);
    repondre(detail("silo", R"("nom":"Grenier","TempsEncours":0,"temps_construction":90)"));
    const double temps = anneau()->temps;
    EXPECT_NEAR(temps, h.time(), 0.02);
    // Counts requests of every kind, not just those for buildings, so that the later comparison
    // catches anything the panel might send.
    const size_t avant = h.transport.requests().size();
    ASSERT_TRUE(clic(chemin("PanelBouton/AmeliorerButton")));
    auto* panneau = ouvert<town::SettingsDetailBatiment>();
    ASSERT_NE(panneau, nullptr);
    EXPECT_EQ(panneau->object().parent(), popups);
    EXPECT_EQ(panneau->BatimentHeader->text, "Grenier");
    // temps_construction is 90 seconds, written as 1 minute 30.
    EXPECT_EQ(panneau->BatimentTextHorloge->text, "00:01:30");
    EXPECT_EQ(panneau->TypeBatiments, "silo");
    EXPECT_EQ(panneau->emplacements, "4");
    // Strict equality is meant: the panel takes over the ring's time of reply instead of reading
    // the clock again, which keeps a countdown tied to the moment the figures arrived.
    EXPECT_EQ(panneau->temps, temps);
    EXPECT_EQ(panneau->ExtendedFlycams.get(), &vue());
    // The panel gets a frame to run before the requests are counted; the ring is also looked for
    // after it.
    h.frame();
    EXPECT_EQ(h.transport.requests().size(), avant);
    EXPECT_EQ(anneau(), nullptr);
}

TEST_F(AnneauTest, TheProgressButtonOpensThePanelAndTheMarketButtonsLeaveTheRingOpen) {
    ouvrir();
    // With 5 seconds left the reply shows the progress panel, whose button is the one pressed
    // next.
    repondre(detail("marche", R"("nom":"Marché","TempsEncours":5)"));
    ASSERT_TRUE(clic(chemin("PanelProgression/Btninstantane")));
    ASSERT_NE(ouvert<town::SettingsDetailBatiment>(), nullptr);
    h.frame();
    EXPECT_EQ(anneau(), nullptr);

    // The first ring is closed by now, so the same plot has to be pressed again to get another.
    presser("4");
    repondre(detail("marche", R"("nom":"Marché","TempsEncours":0)"));
    ASSERT_TRUE(clic(chemin("PanelBouton/MarcheButton/BtnMarcheEchanges")));
    auto* echanges = ouvert<town::SettingsDetailBatiment>();
    EXPECT_TRUE(echanges->RecherchePanel->activeSelf());
    EXPECT_TRUE(echanges->MarcheBachgrand->activeSelf());
    // Pressed on the same ring as the exchange button, which works only because the first press
    // left it open.
    ASSERT_TRUE(clic(chemin("PanelBouton/MarcheButton/BtnMarcheVentes")));
    h.frame();
    ASSERT_NE(anneau(), nullptr);
    EXPECT_TRUE(marche->activeSelf());
    EXPECT_TRUE(marche->find("MarcheVentesParent")->activeSelf());
    EXPECT_FALSE(marche->find("MarcheEchangesParent")->activeSelf());
    // One panel from the progress button and one from each market button: opening a panel does not
    // replace the ones before it.
    EXPECT_EQ(h.scene().findComponents<town::SettingsDetailBatiment>().size(), 3u);
}

// The workshop's weapons open their panel over the interface and leave the
// ring open under it, beside it in the town: both of one ground, each shows
// its frame, so that the ring's buttons are not read as the panel's.
TEST_F(AnneauTest, TheWeaponsPanelAndTheRingLeftOpenBehindItAreEachFramed) {
    ouvrir();
    repondre(detail("atelier", R"("nom":"Atelier","TempsEncours":0)"));
    ASSERT_TRUE(clic(chemin("PanelBouton/ArmeButton")));
    h.frame();
    auto* service = ouvert<town::SettingsServices>();
    ASSERT_NE(service, nullptr);
    ASSERT_NE(anneau(), nullptr) << "the ring stays open";
    EXPECT_TRUE(testing_support::framed(h, service->object()));
    // The ring's frame is looked for on its background object inside Canvas2, the panel's on the
    // panel's root.
    EXPECT_TRUE(testing_support::framed(h, *testing_support::objectAt(h, chemin("Fond"))));
}

TEST_F(AnneauTest, TheDescriptionAsksForTheKindOrKeepsThePreviousKey) {
    ouvrir();
    repondre(detail("silo", R"("nom":"Grenier")"));
    ASSERT_TRUE(clic(chemin("PanelBouton/DetailsButton")));
    // The player's name goes into the address percent-encoded as UTF-8, where é takes the two
    // bytes C3 A9.
    EXPECT_EQ(batiments().back(), "http://jeu.test/batiments/description?id=zo%C3%A9&nom=silo");
    EXPECT_NE(popups->find("Informations"), nullptr);
    // Forces a kind without a description key of its own. The key found for the silo stays in use,
    // so the address below is the same.
    anneau()->TypeBatiment = "chateau";
    ASSERT_TRUE(clic(chemin("PanelBouton/DetailsButton")));
    EXPECT_EQ(batiments().back(), "http://jeu.test/batiments/description?id=zo%C3%A9&nom=silo");
}

// The ring as the town camera shows it: the camera of the main scene (45
// degrees down along +x), over the plot as a player scrolls to it or at the
// hub's views, and the popups laid out on the screens' area. Whatever the
// field of view and the window, the ring keeps its own size on the screen,
// 420 x 340 pixels of the 1280 x 720 layout, and lies inside the area, clear
// of the header bar, the hub's column and the window's edges; where there is
// room, right under its building.
TEST(AnneauALEcran, KeepsItsSizeInsideTheScreensAreaAtEveryFieldOfView) {
    for (const glm::vec2 fenetre : {glm::vec2(1280, 720), glm::vec2(1920, 1080)}) {
        SCOPED_TRACE(fenetre.x);
        Anneau f;
        // Set before the ring opens, so that it is laid out for this window from its first frame.
        f.h.scene().input().screenSize = fenetre;
        // The interface laid out at its 1280 x 720, as the main scene has it.
        f.h.scene().addSystem<engine::CanvasScaling>(glm::vec2(app::kInterfaceWidth, app::kInterfaceHeight));
        const engine::ui::Placement zone = shell::zoneEcrans();
        engine::RectTransform* rz = engine::rectOf(*f.popups);
        rz->setAnchors(zone.anchorMin, zone.anchorMax);
        rz->setPivot(zone.pivot);
        rz->setAnchoredPosition(zone.position);
        rz->setSizeDelta(zone.size);
        engine::Object& objet = f.h.scene().create("Main Camera");
        // The camera exists with its tag before the ring is opened, as in the main scene.
        objet.tag = "MainCamera";
        auto& camera = objet.addComponent<engine::Camera>();
        objet.transform().setLocalEulerAngles({45.0f, 90.0f, 0.0f});
        f.ouvrir();
        const glm::vec3 plot = f.ancre(4);
        f.repondre(detail("silo", R"("nom":"Grenier","TempsEncours":0)"));
        engine::Object& c = *f.anneau()->Canvas2;
        // Pixels per layout unit: 1 at 720 lines and 1.5 at 1080, where the ring must therefore
        // measure 630 x 510 pixels.
        const float echelle = fenetre.y / 720.0f;

        const struct {
            const char* vue;
            // A camera pitched 45 degrees down goes forward as much as it drops, so standing 40.6
            // behind the plot and 40.6 up puts the plot at ground level on its axis.
            glm::vec3 position;
            float champ;
        } vues[] = {
            {"over the plot, closest", {plot.x - 40.6f, 40.6f, plot.z}, 4},
            {"over the plot, default", {plot.x - 40.6f, 40.6f, plot.z}, shell::kVueDefaut.champ},
            {"over the plot, farthest", {plot.x - 40.6f, 40.6f, plot.z}, 18},
            {"the home view", shell::kVueDefaut.position, shell::kVueDefaut.champ},
            {"the food view", shell::kVueNourriture.position, shell::kVueNourriture.champ},
            {"the stone view", shell::kVuePierre.position, shell::kVuePierre.champ},
        };
        // One ring goes through all the views, so its size and place have to be worked out again
        // when the camera moves or zooms.
        for (const auto& v : vues) {
            SCOPED_TRACE(v.vue);
            objet.transform().setPosition(v.position);
            camera.fieldOfView = v.champ;
            f.h.frame();
            // Starts from an inverted box, so that the first corner replaces both bounds.
            glm::vec2 bas(FLT_MAX), haut(-FLT_MAX);
            const engine::Rect r = engine::rectOf(c)->rect();
            for (glm::vec2 coin :
                 {r.min(), glm::vec2(r.xMax(), r.y), glm::vec2(r.x, r.yMax()), r.max()}) {
                const glm::vec3 p = camera.worldToScreenPoint(c.transform().transformPoint({coin, 0}));
                // A point behind the camera would still project to some pixel, and the measures
                // below would mean nothing.
                ASSERT_GT(p.z, 0);
                bas = glm::min(bas, glm::vec2(p));
                haut = glm::max(haut, glm::vec2(p));
            }
            EXPECT_NEAR(haut.x - bas.x, 420 * echelle, 1);
            EXPECT_NEAR(haut.y - bas.y, 340 * echelle, 1);
            // The area is in layout units and the corners are in pixels, hence the factor on each
            // bound.
            const engine::Rect z = rz->rect();
            EXPECT_GE(bas.x, z.xMin() * echelle);
            EXPECT_GE(bas.y, z.yMin() * echelle);
            EXPECT_LE(haut.x, z.xMax() * echelle);
            EXPECT_LE(haut.y, z.yMax() * echelle);
            // Exact comparison works because these positions were computed from the same
            // expressions; it picks out the views centred on the plot.
            if (v.position.y == 40.6f && v.position.x == plot.x - 40.6f) {
                // The plot in the middle of the view: the ring right under
                // it, clear of its building and of the top of the area.
                const glm::vec3 p = camera.worldToScreenPoint(plot);
                EXPECT_NEAR((bas.x + haut.x) / 2, p.x, 1);
                // Screen y grows upwards, so the ring's top edge lies 24 layout units under the
                // plot's point: 24 pixels at 720 lines, 36 at 1080.
                EXPECT_NEAR(haut.y, p.y - 24 * echelle, 1);
            }
        }
    }
}

}  // namespace
