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
//    `worldCamera` (or the main camera when none is set). It is hidden behind
//    the world's shapes nearer the camera (a label over a building), unless
//    it is `overWorld`: a panel the player presses, which the pointer reaches
//    before anything of the world, is drawn over the shapes too.
// Among canvases, drawn and hit in one order: overlays come over the canvases
// a camera draws, those over the world-space canvases over the world, and
// those over the other world-space canvases the camera sees; within each
// kind the higher `sortingOrder` comes over the lower, then a nearer
// world-space canvas over a farther one, then the later one in the
// hierarchy. A canvas under another canvas is part of its parent's tree,
// unless it `overrideSorting`: under a screen-space root canvas, such a
// nested canvas and its tree are drawn and hit as a canvas of their own, of
// the root's kind and camera, at their own `sortingOrder` (a dialog drawn
// over everything of its root canvas without moving its holders). It stays
// in the root's space and is still clipped by the masks above it; it is not
// turned with its ancestors. Under a world-space root it is part of the tree.
//
// Scaling: in a scene with a CanvasScaling, a screen-space root canvas is laid
// out in canvas pixels at the reference size and drawn scaled by the factor
// that fits that size in the screen, min(screen / reference) on the two axes:
// the interface keeps its proportions, and the axis on which the screen is
// relatively longer gets more canvas pixels (a 4:3 screen shows a 1280 x 960
// canvas for a 1280 x 720 reference), so nothing placed at the reference size
// is cut off. Pointer positions are mapped back by the same factor. Without a
// CanvasScaling, and on world-space canvases, a canvas pixel is a screen pixel.
#include "engine/core/component.hpp"
#include "engine/core/ref.hpp"
#include "engine/core/scene.hpp"
#include "engine/world/camera.hpp"

namespace engine {

enum class RenderMode { ScreenSpaceOverlay, ScreenSpaceCamera, WorldSpace };

class Canvas : public Component {
  public:
    RenderMode renderMode = RenderMode::ScreenSpaceOverlay;
    Ref<Camera> worldCamera;
    int sortingOrder = 0;
    // Nested canvases only (see above).
    bool overrideSorting = false;
    // WorldSpace only: drawn over the world's shapes (see above).
    bool overWorld = false;

    bool isRootCanvas() const;
    // The outermost canvas of this one's tree (itself for a root canvas).
    Canvas& rootCanvas();
    const Canvas& rootCanvas() const;
    // A nested canvas drawn and hit at its own sorting order (see above).
    bool sortsOnItsOwn() const;
    // The camera the canvas is seen through: nullptr for an overlay.
    Camera* eventCamera() const;
    // Drawn and hit this frame: active, enabled and, through a camera, with
    // that camera on.
    bool isShown() const;

    // Screen pixels per canvas pixel of this canvas's tree (see Scaling); 1
    // for world-space canvases and without a CanvasScaling.
    float scaleFactor() const;
    // The size a screen-space root canvas covers, in canvas pixels.
    glm::vec2 canvasSize() const;
    // Screen-space canvases: canvas pixels to screen pixels and back (both
    // with the origin at the bottom-left corner).
    glm::vec2 canvasToScreen(glm::vec2 canvasPoint) const { return canvasPoint * scaleFactor(); }
    glm::vec2 screenToCanvas(glm::vec2 screenPoint) const { return screenPoint / scaleFactor(); }

  protected:
    void onEnable() override;
    void onDisable() override;
};

// The scene's reference size for screen-space canvases (see Canvas). A
// holder of one setting: it takes no part in the frame.
class CanvasScaling : public SceneSystem {
  public:
    explicit CanvasScaling(glm::vec2 reference) : referenceSize(reference) {}
    // Canvas pixels; a zero or negative side turns scaling off.
    glm::vec2 referenceSize;

    // The factor for a screen of that size (pixels); 1 when scaling is off.
    float scaleFor(glm::vec2 screenSize) const;
};

// Marks an object whose graphics are drawn by the canvas above it. Carries no
// state; prefabs add it beside every canvas-drawn graphic, so a tree says
// which of its objects a canvas draws.
class CanvasRenderer : public Component {};

}  // namespace engine
