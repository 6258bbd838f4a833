#pragma once
// Canvas: the root of a UI tree. Everything under it with a RectTransform is
// placed in its rectangle, drawn in hierarchy order (later siblings over
// earlier ones) and hit by the event system in the same order.
//
// Render modes:
//  - ScreenSpaceOverlay: covers the screen, drawn over every camera's picture.
//  - ScreenSpaceCamera: covers the screen, drawn by `worldCamera`; when that
//    camera is off the canvas is neither drawn nor hit. Without a camera it
//    acts as an overlay.
//  - WorldSpace: a rectangle of its own size (its RectTransform's size delta,
//    centred on its pivot) placed in the world by the object's transform, one
//    canvas pixel per world unit before the transform's scale; hit through
//    `worldCamera` (or the main camera when none is set).
// Among canvases, overlays come over the others; then the higher
// `sortingOrder`; then the later one in the hierarchy. A canvas under another
// canvas is part of its parent's tree.
#include "engine/core/component.hpp"
#include "engine/core/ref.hpp"
#include "engine/world/camera.hpp"

namespace engine {

enum class RenderMode { ScreenSpaceOverlay, ScreenSpaceCamera, WorldSpace };

class Canvas : public Component {
  public:
    RenderMode renderMode = RenderMode::ScreenSpaceOverlay;
    Ref<Camera> worldCamera;
    int sortingOrder = 0;

    bool isRootCanvas() const;
    // The camera the canvas is seen through: nullptr for an overlay.
    Camera* eventCamera() const;
    // Drawn and hit this frame: active, enabled and, through a camera, with
    // that camera on.
    bool isShown() const;

  protected:
    void onEnable() override;
    void onDisable() override;
};

// Marks an object whose graphics are drawn by the canvas above it. Carries no
// state; kept so that trees built like the editor's have their parts.
class CanvasRenderer : public Component {};

}  // namespace engine
