// A building's menu over the town is a world-space canvas: wherever its plot
// shows, it moves across the view until it shows inside the screens' area,
// clear of the header bar and the hub's column; one too big for the area
// keeps its top edge (title and close button) inside.
#include "shell/zone_ecrans.hpp"

#include <gtest/gtest.h>

#include <cfloat>

#include "engine/ui/builder.hpp"
#include "engine/ui/canvas.hpp"
#include "engine/ui/rect_transform.hpp"
#include "engine/world/camera.hpp"
#include "tests/support/harness.hpp"

namespace {

namespace ui = engine::ui;

struct MenuSurLaVille : ::testing::Test {
    testing_support::Harness h;
    engine::Ref<engine::Object> camera = h.scene().create("Main Camera");
    engine::Ref<engine::Camera> vue = camera->addComponent<engine::Camera>();
    engine::Ref<engine::Object> zone;

    MenuSurLaVille() {
        camera->tag = "MainCamera";
        engine::Canvas& interface = ui::canvas(h.scene(), nullptr, "Canvas");
        zone = ui::element(h.scene(), interface.object(), "Popups", shell::zoneEcrans());
    }
    // A 420 x 340 menu at `ou`, facing the camera (which looks along +z).
    engine::Object& menu(glm::vec3 ou, float echelle) {
        engine::Canvas& c = ui::canvas(h.scene(), nullptr, "Menu");
        c.renderMode = engine::RenderMode::WorldSpace;
        engine::rectOf(c.object())->setSizeDelta({420, 340});
        c.object().transform().setLocalPosition(ou);
        c.object().transform().setLocalScale(glm::vec3(echelle));
        c.object().addComponent<shell::GarderDansZone>().zone = zone;
        return c.object();
    }
    // The menu's rectangle on the screen.
    engine::Rect surEcran(engine::Object& m) {
        const engine::Rect r = engine::rectOf(m)->rect();
        glm::vec2 bas(FLT_MAX), haut(-FLT_MAX);
        for (glm::vec2 coin :
             {r.min(), glm::vec2(r.xMax(), r.y), glm::vec2(r.x, r.yMax()), r.max()}) {
            const glm::vec2 p(vue->worldToScreenPoint(m.transform().transformPoint({coin, 0})));
            bas = glm::min(bas, p);
            haut = glm::max(haut, p);
        }
        return {bas.x, bas.y, haut.x - bas.x, haut.y - bas.y};
    }
    engine::Rect zoneSurEcran() { return engine::rectOf(*zone)->rect(); }
};

TEST_F(MenuSurLaVille, AMenuUnderTheHeaderTheColumnOrPastAnEdgeMovesIntoTheScreensArea) {
    // Past the top right (under the bar and the column), past the left edge,
    // past the bottom; and one already inside, which stays.
    const glm::vec3 places[] = {{9, 9, 20}, {-14, 0, 20}, {0, -11, 20}, {-2, -2, 20}};
    for (glm::vec3 place : places) {
        SCOPED_TRACE(place.x);
        engine::Object& m = menu(place, 0.014f);
        h.frame();
        const engine::Rect z = zoneSurEcran(), r = surEcran(m);
        EXPECT_GE(r.xMin(), z.xMin());
        EXPECT_GE(r.yMin(), z.yMin());
        EXPECT_LE(r.xMax(), z.xMax());
        EXPECT_LE(r.yMax(), z.yMax());
        if (place == glm::vec3(-2, -2, 20)) {
            EXPECT_EQ(m.transform().position(), place) << "a menu inside the area moved";
        }
        // It keeps to the area as the camera moves.
        camera->transform().setLocalPosition({4, 3, 0});
        h.frame();
        const engine::Rect apres = surEcran(m);
        EXPECT_GE(apres.xMin(), z.xMin());
        EXPECT_LE(apres.yMax(), z.yMax());
        camera->transform().setLocalPosition({0, 0, 0});
        h.scene().destroy(m);
        h.frame();
    }
}

TEST_F(MenuSurLaVille, AMenuTallerAndWiderThanTheAreaKeepsItsTopRightCornerInside) {
    engine::Object& m = menu({6, 6, 20}, 0.08f);
    h.frame();
    const engine::Rect z = zoneSurEcran(), r = surEcran(m);
    ASSERT_GT(r.height, z.height);
    EXPECT_NEAR(r.yMax(), z.yMax() - 4, 2);
    EXPECT_NEAR(r.xMax(), z.xMax() - 4, 2);
}

}  // namespace
