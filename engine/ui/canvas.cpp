#include "engine/ui/canvas.hpp"

#include "engine/core/object.hpp"
#include "engine/core/scene.hpp"
#include "engine/ui/layout_system.hpp"

namespace engine {

bool Canvas::isRootCanvas() const {
    for (Object* p = object().parent(); p; p = p->parent())
        if (p->getComponent<Canvas>()) return false;
    return true;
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
    if (renderMode == RenderMode::ScreenSpaceCamera && !worldCamera) return true;
    return cam && cam->isActiveAndEnabled();
}

void Canvas::onEnable() {
    LayoutSystem::markDirty(scene());
}
void Canvas::onDisable() {
    LayoutSystem::markDirty(scene());
}

}  // namespace engine
