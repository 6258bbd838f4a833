// Game screens as the window draws them, where what is at stake is what the
// player sees: the pictures that turn (the shop's diamond, the prize draw's
// wheel, the bonus screens' fire) whole at every angle, and the hub's column
// solid over the town when the tutorial dims its buttons.
#ifdef EMPIRE_SDL_BACKEND
#include <functional>
#include <string>

#include "engine/ui/builder.hpp"
#include "engine/ui/button.hpp"
#include "engine/ui/image.hpp"
#include "market/achat_diamant.hpp"
#include "market/bonus_ecrans.hpp"
#include "market/manding.hpp"
#include "shell/legendes.hpp"
#include "shell/screen_manager.hpp"
#include "shell/zone_ecrans.hpp"
#include "tests/backends/sdl_fixture.hpp"
#include "town/finir_conctruction.hpp"

namespace {

using sdl_fixture::bytes;
using sdl_fixture::near;
using sdl_fixture::show;
namespace ui = engine::ui;

// The interface as the main scene lays it out: the screens' area, then the
// header's band over the top, drawn after it.
struct SdlEcrans : sdl_fixture::WindowTest {
    static constexpr glm::vec4 kBande{0.9f, 0.9f, 0.9f, 1};
    engine::Ref<engine::Object> canvas;
    engine::Ref<engine::Object> zone;

    void SetUp() override {
        WindowTest::SetUp();
        if (HasFatalFailure()) return;
        engine::Scene& s = h.scene();
        canvas = ui::canvas(s, nullptr, "Canvas").object();
        zone = ui::element(s, *canvas, "Ecrans", shell::zoneEcrans());
        ui::panel(s, *canvas, "Header", ui::top(shell::kHauteurEntete), kBande);
    }

    // Pixels of the window near `couleur`.
    int compter(glm::vec4 couleur) {
        const engine::sdl::Picture p = window.lastFrame();
        const glm::u8vec4 c = bytes(couleur);
        int n = 0;
        for (int y = 0; y < p.height; ++y)
            for (int x = 0; x < p.width; ++x) n += near(p.at({x + 0.5f, y + 0.5f}), c, 6);
        return n;
    }
};

// A turning picture turns about its centre and shows whole at every angle:
// turned by 45 degrees, its corners stand on the axes through its centre,
// beyond its upright box, and there its frame or its fill shows, not the
// screen behind it nor the header's band.
TEST_F(SdlEcrans, EveryTurningPictureShowsWholeAtEveryAngle) {
    engine::Scene& s = h.scene();
    struct Cas {
        const char* nom;
        engine::Ref<engine::Object> racine;
        engine::Ref<engine::Object> image;
    };
    const market::AchatDiamantPrefab boutique = market::buildAchatDiamant(s, *zone);
    const market::MandingPrefab tirage = market::buildManding(s, *zone);
    const market::BonusPrefab bonus = market::buildBonusAttaque(s, *zone, {});
    const Cas cas[] = {{"the shop's diamond", boutique.root, boutique.shop->ImageDi},
                       {"the prize draw's wheel", tirage.root, tirage.manding->ImageDi},
                       {"the attack bonuses' fire", bonus.racine, bonus.ecran->feu}};
    for (const Cas& c : cas) {
        SCOPED_TRACE(c.nom);
        ASSERT_TRUE(c.image);
        for (const Cas& autre : cas) autre.racine->setActive(&autre == &c);
        // Its opening request goes unanswered here: its loading veil is put away.
        frames(1);
        for (engine::Object* o :
             {c.racine->find("Chargement"), c.image->parent()->find("Chargement")})
            if (o) o->setActive(false);
        const engine::Image* img = c.image->getComponent<engine::Image>();
        const glm::vec4 trait = img->placeholder.color;
        const glm::vec4 fond{glm::vec3(trait) * 0.3f, 1};
        for (float angle : {45.0f, 135.0f, 225.0f, 315.0f}) {
            c.image->transform().setLocalEulerAngles({0, 0, angle});
            frames(2);
            const engine::sdl::Picture p = window.lastFrame();
            const engine::Rect r = engine::rectOf(*c.image)->rect();
            const float d = 0.6f * r.width;  // past the upright box's half side, within the corner
            for (glm::vec2 sens :
                 {glm::vec2(1, 0), glm::vec2(-1, 0), glm::vec2(0, 1), glm::vec2(0, -1)}) {
                const glm::vec2 point = r.center() + d * sens;
                const glm::u8vec4 vu = p.at(point);
                EXPECT_TRUE(near(vu, bytes(fond), 12) || near(vu, bytes(trait), 40))
                    << "at " << angle << " degrees, " << point.x << ", " << point.y << ": "
                    << show(vu);
            }
        }
    }
}

// The tutorial dims the hub's buttons: the column stays solid, the town's
// colours show neither between its buttons nor through the dimmed ones.
TEST_F(SdlEcrans, TheHubsColumnHidesTheTownBehindItEvenWithItsButtonsDimmed) {
    engine::Scene& s = h.scene();
    const glm::vec4 ville{0.2f, 0.9f, 0.2f, 1};
    engine::Object& monde = ui::panel(s, *canvas, "Ville", ui::fill(), ville).object();
    monde.setAsFirstSibling();
    const shell::HubPrefab hub = shell::buildScreenManager(s, *canvas, *canvas);
    for (engine::Button* b : hub.boutons->getComponentsInChildren<engine::Button>())
        b->interactable = false;
    frames(2);
    const engine::sdl::Picture p = window.lastFrame();
    // The band right of the screens' area, from the header down.
    const engine::Rect zone = engine::rectOf(*this->zone)->rect();
    const engine::Rect colonne{zone.xMax(), 0, kWidth - zone.xMax(), zone.yMax()};
    int points = 0, verts = 0;
    for (float y = colonne.yMin() + 1; y < colonne.yMax() - 1; y += 1)
        for (float x : {colonne.xMin() + 1, colonne.xMin() + 6, colonne.center().x - 60,
                        colonne.xMax() - 1}) {
            const glm::u8vec4 c = p.at({x, y});
            ++points;
            // Green above the other two channels: the town, whole or blended.
            if (c.g > c.r + 40 && c.g > c.b + 40) {
                ++verts;
                if (verts < 5) ADD_FAILURE() << "the town at " << x << ", " << y << ": " << show(c);
            }
        }
    EXPECT_GT(points, 1000);
    EXPECT_EQ(verts, 0);
}

// The gift's four figures, each with the icon the captions put at its left:
// an icon wide enough for its label (the others show its initial in the
// disc) keeps it on one line beside its disc, where a label too long for its
// room was broken between two letters ("Nourritur", "e").
TEST_F(SdlEcrans, TheGiftsIconsKeepTheirLabelsOnOneLine) {
    engine::Scene& s = h.scene();
    const town::FinirConctructionPrefab cadeau = town::buildFinirConctruction(s, *canvas, {});
    shell::appliquerLegendes(s, *cadeau.racine,
                             shell::lireLegendes("image CadeauCaurisPanelText bois Bois\n"
                                                 "image CadeauOrPanelText terre Terre\n"
                                                 "image CadeauFerPanelText pierre Pierre\n"
                                                 "image CadeauNourriturePanelText nourriture "
                                                 "Nourriture\n",
                                                 nullptr));
    cadeau.racine->setActive(true);
    frames(2);
    const engine::sdl::Picture p = window.lastFrame();
    const town::FinirConctruction& f = *cadeau.popup;
    int libelles = 0;
    for (const engine::Ref<engine::Text>* t :
         {&f.CadeauCaurisPanelText, &f.CadeauOrPanelText, &f.CadeauFerPanelText,
          &f.CadeauNourriturePanelText}) {
        engine::Object* icone = (*t)->object().find("Icone");
        ASSERT_NE(icone, nullptr) << (*t)->object().name();
        const engine::Rect r = engine::rectOf(*icone)->rect();
        if (r.width < 2.5f * r.height) continue;
        ++libelles;
        // Beside the disc, which takes a square of the line's height: the
        // label's ink, white on the popup's ground.
        int dansLaLigne = 0, horsDeLaLigne = 0;
        for (float y = r.yMin() + 0.5f; y < r.yMax(); y += 1)
            for (float x = r.xMin() + r.height + 4.5f; x < r.xMax(); x += 1) {
                const glm::u8vec4 c = p.at({x, y});
                if (c.r < 160 || c.g < 160 || c.b < 160) continue;
                const bool ligne = std::abs(y - r.center().y) <= 9;
                (ligne ? dansLaLigne : horsDeLaLigne) += 1;
            }
        SCOPED_TRACE((*t)->object().name());
        EXPECT_GT(dansLaLigne, 20);
        EXPECT_EQ(horsDeLaLigne, 0) << "the label wraps onto a second line";
    }
    EXPECT_GT(libelles, 0) << "no icon has room for its label";
}

}  // namespace
#endif
