#include "shell/zone_ecrans.hpp"

#include <cfloat>
#include <cmath>

#include "engine/core/object.hpp"
#include "engine/ui/canvas.hpp"
#include "engine/ui/rect_transform.hpp"
#include "engine/world/camera.hpp"
#include "engine/world/transform.hpp"

namespace shell {

namespace {

// Screen pixels kept between the canvas and the area's edges.
constexpr float kMarge = 4;

// The shift (screen pixels) that brings [bas, haut] inside [min, max] on one
// axis; a span too long for it keeps its `haut` end (the right or top edge)
// inside.
float decalage(float bas, float haut, float min, float max) {
    if (haut - bas > max - min) return max - haut;
    if (bas < min) return min - bas;
    if (haut > max) return max - haut;
    return 0;
}

}  // namespace

void GarderDansZone::lateUpdate() {
    auto* canvas = object().getComponent<engine::Canvas>();
    engine::Camera* camera = canvas ? canvas->eventCamera() : nullptr;
    const engine::RectTransform* rz = zone ? engine::rectOf(*zone) : nullptr;
    const engine::Canvas* interface = rz ? rz->rootCanvas() : nullptr;
    const engine::RectTransform* rt = engine::rectOf(object());
    if (!camera || !interface || !rt) return;
    const engine::Rect z = rz->rect();
    const glm::vec2 min = interface->canvasToScreen(z.min()) + kMarge;
    const glm::vec2 max = interface->canvasToScreen(z.max()) - kMarge;
    const engine::Rect r = rt->rect();
    engine::Transform& t = object().transform();
    const engine::Transform& vue = camera->transform();
    // The view's perspective makes one step approximate; a few converge.
    for (int pas = 0; pas < 3; ++pas) {
        glm::vec2 bas(FLT_MAX), haut(-FLT_MAX);
        for (glm::vec2 coin :
             {r.min(), glm::vec2(r.xMax(), r.y), glm::vec2(r.x, r.yMax()), r.max()}) {
            const glm::vec3 ecran = camera->worldToScreenPoint(t.transformPoint({coin, 0}));
            if (ecran.z <= 0) return;  // behind the camera: nothing sensible to do
            bas = glm::min(bas, glm::vec2(ecran));
            haut = glm::max(haut, glm::vec2(ecran));
        }
        const glm::vec2 d{decalage(bas.x, haut.x, min.x, max.x),
                          decalage(bas.y, haut.y, min.y, max.y)};
        if (std::abs(d.x) < 0.5f && std::abs(d.y) < 0.5f) return;
        // Pixels per world unit along the camera's right and up, at the
        // canvas's place; the world move is their combination that gives d.
        const glm::vec3 centre = t.position();
        const glm::vec3 ici = camera->worldToScreenPoint(centre);
        const glm::vec2 droite = glm::vec2(camera->worldToScreenPoint(centre + vue.right()) - ici);
        const glm::vec2 dessus = glm::vec2(camera->worldToScreenPoint(centre + vue.up()) - ici);
        const float det = droite.x * dessus.y - droite.y * dessus.x;
        if (std::abs(det) < 1e-6f) return;
        const float a = (d.x * dessus.y - d.y * dessus.x) / det;
        const float b = (droite.x * d.y - droite.y * d.x) / det;
        t.setPosition(centre + vue.right() * a + vue.up() * b);
    }
}

}  // namespace shell
