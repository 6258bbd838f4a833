#pragma once
// Painter: turns one frame of the scene model into draw calls. It reads the
// model and never changes it.
//
// Order of a frame:
//  1. Every enabled camera on an active object, by increasing depth (a later
//     one over the earlier ones): the meshes lit by the scene's lights, the
//     world-space canvases (farthest first), then the screen-space canvases
//     drawn by that camera.
//  2. The overlay canvases, by sorting order, then hierarchy order.
// Within a canvas, objects are drawn in hierarchy order, a Mask clipping
// everything below it to its rectangle. Controls show their state: a control
// that is not interactable is greyed, a pressed one darkened, one under the
// pointer or selected lightened; a password field shows one '*' per
// character whatever its text component holds. No picture files are loaded:
// an image with a sprite shows its placeholder (engine/ui/placeholder.hpp),
// or nothing when it has none.
#include <imgui.h>

#include <glm/glm.hpp>
#include <memory>
#include <vector>

#include "engine/backends/sdl/fonts.hpp"
#include "engine/backends/sdl/renderer.hpp"
#include "engine/core/ref.hpp"

namespace engine {
class Scene;
class Camera;
class Canvas;
class Selectable;
}  // namespace engine

namespace engine::sdl {

class Painter {
  public:
    // Colours of the parts the model leaves to the window.
    static constexpr glm::vec4 kBackground{0.15f, 0.16f, 0.18f, 1.0f};  // no camera on
    // The frame of the control that the keyboard acts on (Tab moved to it,
    // Enter presses it): the highlight tint alone is too faint to find it by.
    static constexpr glm::vec4 kSelectionFrame{1.0f, 0.75f, 0.15f, 1.0f};
    static constexpr glm::vec4 kSky{0.47f, 0.65f, 0.82f, 1.0f};         // behind the world
    static constexpr glm::vec3 kAmbient{0.35f, 0.35f, 0.38f};

    Painter(Renderer& renderer, const FontSet& fonts) : renderer_(renderer), fonts_(fonts) {}

    // Draws the scene at width x height pixels. Call between ImGui's
    // NewFrame and EndFrame (the draw lists use the context's shared data).
    void paint(Scene& scene, int width, int height);
    // Drops the draw lists, which belong to the ImGui context of the window
    // they were made in.
    void reset();

  private:
    void followPointer(Scene& scene);
    ImDrawList& nextList();
    // A capsule of the given diameters and height: a cylinder between two spheres.
    void drawCapsule(const glm::mat4& world, glm::vec3 size, const glm::mat4& viewProjection,
                     glm::vec4 color);

    Renderer& renderer_;
    const FontSet& fonts_;
    std::vector<std::unique_ptr<ImDrawList>> lists_;
    size_t listsUsed_ = 0;
    // The control the held pointer went down on, and the one under the pointer.
    Ref<Selectable> pressed_;
    Ref<Selectable> hovered_;
};

// The matrices the painter draws with, for tests that check what a camera
// shows against where its rays go.
glm::mat4 viewMatrix(const Camera& camera);
glm::mat4 projectionMatrix(const Camera& camera);

}  // namespace engine::sdl
