#pragma once
// Painter: turns one frame of the scene model into draw calls. It reads the
// model and never changes it. A frame that would draw exactly what the last
// one drew (the same shapes where they were, the same draw lists, the same
// size) is not drawn again: no part of the model has to say that it changed.
//
// Order of a frame:
//  1. Every enabled camera on an active object, by increasing depth (a later
//     one over the earlier ones): the meshes lit by the scene's lights, the
//     world-space canvases (farthest first), then the screen-space canvases
//     drawn by that camera.
//  2. The overlay canvases, by sorting order, then hierarchy order.
// What the screen canvases drawn after it cover with opaque plain fills (a
// screen's background, panels side by side) is left out: a screen over the
// whole window stops the world's drawing, so that the world's motion behind
// it does not change the frame.
// Within a canvas, objects are drawn in hierarchy order, a Mask clipping
// everything below it to its rectangle. Controls show their state: a control
// that is not interactable is greyed, a pressed one darkened, one under the
// pointer or selected lightened; a password field shows one '*' per
// character whatever its text component holds. No picture files are loaded:
// an image with a sprite shows its placeholder (engine/ui/placeholder.hpp),
// or nothing when it has none.
#include <imgui.h>

#include <glm/glm.hpp>
#include <algorithm>
#include <cfloat>
#include <cstdint>
#include <memory>
#include <unordered_map>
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

// A rectangle in draw coordinates (pixels, y down): what a mask leaves
// seen, or where a fill shows.
struct Clip {
    ImVec2 min{-FLT_MAX, -FLT_MAX};
    ImVec2 max{FLT_MAX, FLT_MAX};
    bool empty() const { return max.x <= min.x || max.y <= min.y; }
    Clip intersect(const Clip& o) const {
        return {{std::max(min.x, o.min.x), std::max(min.y, o.min.y)},
                {std::min(max.x, o.max.x), std::min(max.y, o.max.y)}};
    }
    ImVec4 asVec4() const { return {min.x, min.y, max.x, max.y}; }
};

struct PaintedShape {
    MeshShape shape;
    MeshInstance instance;
    bool puff = false;  // a particle: a small sphere
};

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

    // Writes the scene down as the frame it draws at width x height pixels
    // and returns whether that frame must be drawn: it differs from the one
    // last drawn, or `force`. Nothing reaches the driver yet, so the window
    // can first show the frame before. Call between ImGui's NewFrame and
    // EndFrame (the draw lists use the context's shared data).
    bool writeDown(Scene& scene, int width, int height, bool force = false);
    // Draws the frame last written down.
    void draw();
    // Draws the frame last drawn again, as it was (the window's buffer holds
    // no copy of it once shown); false before any.
    bool repaint();
    // Drops the draw lists, which belong to the ImGui context of the window
    // they were made in.
    void reset();

  private:
    // A frame is first written down as what it draws, then compared with the
    // last one drawn through a digest of it, and only then drawn.
    struct Step {
        enum class Kind { ClearDepth, Shapes, List } kind = Kind::ClearDepth;
        size_t first = 0, count = 0;  // a run of plan shapes, or a list's index
        glm::mat4 matrix{1.0f};       // the camera's, or the list's to clip space
        bool scissor = false;
        bool overWorld = false;  // a list placed in 3D, drawn over the shapes
    };
    struct Plan {
        glm::vec4 clear{0.0f};
        std::vector<LightData> lights;
        std::vector<PaintedShape> shapes;  // the opaque ones by shape, then the others
        size_t opaqueCount = 0;
        std::vector<Step> steps;
    };

    // The root canvases shown, by how they are drawn.
    struct Canvases {
        std::vector<Canvas*> overlays;  // by sorting order
        std::vector<Canvas*> world;     // world space, sorted per camera
        std::vector<Canvas*> camera;    // drawn by their camera, by sorting order
        // Every canvas's place in the hierarchy, which breaks a tie of sorting
        // order between a root and a nested canvas that sorts on its own.
        std::unordered_map<const Canvas*, size_t> rank;
    };
    // A list painted from a screen canvas, or from a nested one drawn at its
    // own sorting order, with where it goes among the others.
    struct PaintedList {
        int sortingOrder;
        size_t rank;
        size_t list;
    };
    struct Frame;  // what every list of one frame is painted with

    void record(Scene& scene, int width, int height);
    static Canvases shownCanvases(Scene& scene);
    void recordLights(Scene& scene);
    void recordShapes(Scene& scene);
    void recordCamera(const Camera& camera, const Canvases& canvases, const Frame& frame);
    // Paints a screen canvas into a list of its own, and each nested canvas
    // of its tree that sorts on its own into another, adding their opaque
    // fills to `fills` and the lists to `out`.
    void paintScreenCanvas(Canvas& canvas, const Frame& frame, const Canvases& canvases,
                           std::vector<Clip>& fills, std::vector<PaintedList>& out);
    // A step drawing one of the frame's lists.
    void addList(size_t list, const glm::mat4& toClip, bool scissor, bool overWorld = false);
    uint64_t digestOfPlan(int width, int height) const;
    void submit(int width, int height);
    void followPointer(Scene& scene);
    ImDrawList& nextList();

    Renderer& renderer_;
    const FontSet& fonts_;
    std::vector<std::unique_ptr<ImDrawList>> lists_;
    size_t listsUsed_ = 0;
    Plan plan_;
    std::vector<MeshInstance> instances_;
    int planWidth_ = 0, planHeight_ = 0;  // the size plan_ was written down at
    uint64_t lastDigest_ = 0, planDigest_ = 0;
    bool drewOnce_ = false;
    // The control the held pointer went down on, and the one under the pointer.
    Ref<Selectable> pressed_;
    Ref<Selectable> hovered_;
};

// The matrices the painter draws with, for tests that check what a camera
// shows against where its rays go.
glm::mat4 viewMatrix(const Camera& camera);
glm::mat4 projectionMatrix(const Camera& camera);

}  // namespace engine::sdl
