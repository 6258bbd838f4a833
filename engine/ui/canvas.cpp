/*
 * Answers which root, camera and scale a canvas works with. The root is found by walking up the
 * parents on each call and is not cached, so moving an object needs no update here. Scale and own
 * sorting depend on the root's render mode, while camera and visibility depend on the canvas's
 * own.
 */
#include "engine/ui/canvas.hpp"

#include <algorithm>
#include <utility>

#include "engine/core/object.hpp"
#include "engine/core/scene.hpp"
#include "engine/ui/layout_system.hpp"
#include "engine/ui/rect_transform.hpp"

namespace engine {

bool Canvas::isRootCanvas() const {
    for (Object* p = object().parent(); p; p = p->parent())
        if (p->getComponent<Canvas>()) return false;
    return true;
}

const Canvas& Canvas::rootCanvas() const {
    const Canvas* root = this;
    // No early exit: the last canvas met on the way up is the outermost.
    for (Object* p = object().parent(); p; p = p->parent())
        if (auto* c = p->getComponent<Canvas>()) root = c;
    return *root;
}
Canvas& Canvas::rootCanvas() {
    return const_cast<Canvas&>(std::as_const(*this).rootCanvas());
}

bool Canvas::sortsOnItsOwn() const {
    if (!overrideSorting) return false;
    const Canvas& root = rootCanvas();
    return &root != this && root.renderMode != RenderMode::WorldSpace;
}

Camera* Canvas::eventCamera() const {
    switch (renderMode) {
        case RenderMode::ScreenSpaceOverlay:
            return nullptr;
        case RenderMode::ScreenSpaceCamera:
            return worldCamera.get();
        case RenderMode::WorldSpace:
            return worldCamera ? worldCamera.get() : Camera::main(scene());
    }
    return nullptr;
}

bool Canvas::isShown() const {
    if (!isActiveAndEnabled()) return false;
    if (renderMode == RenderMode::ScreenSpaceOverlay) return true;
    Camera* cam = eventCamera();
    // With no camera set, cam is null, and the last line would report the canvas as hidden.
    if (renderMode == RenderMode::ScreenSpaceCamera && !worldCamera) return true;
    return cam && cam->isActiveAndEnabled();
}

float CanvasScaling::scaleFor(glm::vec2 screen) const {
    // Returning 1 also keeps the divisions by the scale finite.
    if (referenceSize.x <= 0 || referenceSize.y <= 0 || screen.x <= 0 || screen.y <= 0) return 1.0f;
    return std::min(screen.x / referenceSize.x, screen.y / referenceSize.y);
}

float Canvas::scaleFactor() const {
    const Canvas* root = &rootCanvas();
    if (root->renderMode == RenderMode::WorldSpace) return 1.0f;
    const CanvasScaling* scaling = scene().system<CanvasScaling>();
    return scaling ? scaling->scaleFor(scene().input().screenSize) : 1.0f;
}

glm::vec2 Canvas::canvasSize() const {
    // A 1920 x 1440 screen with a 1280 x 720 reference scales by min(1.5, 2) = 1.5, giving 1280 x
    // 960.
    return scene().input().screenSize / scaleFactor();
}

// A canvas decides the space of everything below it.
void Canvas::onEnable() {
    RectTransform::rectsChanged();
    LayoutSystem::resizedBelow(object());
}
void Canvas::onDisable() {
    RectTransform::rectsChanged();
    LayoutSystem::resizedBelow(object());
}

}  // namespace engine
