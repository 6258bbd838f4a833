#pragma once
// Renderer: the OpenGL side of the window. A frame is drawn straight into the
// window's own back buffer (with its depth buffer), which the window then
// swaps, or, where the window's buffer cannot take the frame's size, into a
// framebuffer of the renderer's own, which nothing shows (setTarget).
// readPixels() reads what the last frame was drawn into: the window's back
// buffer holds it only until the swap, so the window draws a frame again to
// read it (Window::lastFrame); the renderer's own keeps it.
//
//  - drawList(): a Dear ImGui draw list (the UI, in pixels or in a world-space
//    canvas's own plane) through a matrix to clip space; its clip rectangles
//    cut by the scissor (screen lists) or per fragment (lists placed in 3D);
//    a list placed in 3D that lies wholly outside the view is not sent.
//  - drawMeshes(): copies of one of the simple shapes in one draw, lit by up
//    to kMaxLights lights set with setLights() and an ambient term. The
//    shapes' vertices are uploaded once, at init(); a draw uploads only the
//    matrices and colours of its copies that reach into the view (the others
//    are left out before the driver shades their vertices); opaque copies are
//    drawn without blending, and the faces of closed shapes turned away from
//    the eye are culled.
#include <imgui.h>

#include <glm/glm.hpp>
#include <string>
#include <vector>

#include "engine/backends/sdl/gl.hpp"
#include "engine/world/mesh.hpp"

namespace engine::sdl {

struct LightData {
    // xyz: the direction towards the light when w is 0, its position when w is 1.
    glm::vec4 position{0.0f, 1.0f, 0.0f, 0.0f};
    glm::vec3 color{1.0f};  // colour times intensity
    float range = 0;        // point lights: no light at or past this distance
    // Spot lights: the cosine of half the cone angle and the cone's axis
    // (where the light shines); -1 for lights without a cone.
    float spotCos = -1.0f;
    glm::vec3 spotAxis{0.0f, 0.0f, 1.0f};
};

// One copy of a shape: where it stands and its colour.
struct MeshInstance {
    glm::mat4 model{1.0f};
    glm::vec4 color{1.0f};
    glm::vec3 normal[3];  // the normal matrix's columns

    static MeshInstance of(const glm::mat4& model, glm::vec4 color);
};

// What the last frame cost the driver.
struct RenderStats {
    int drawCalls = 0;
    size_t instances = 0;  // shape copies drawn (those that may show)
};

class Renderer {
  public:
    static constexpr int kMaxLights = 4;

    Renderer() = default;
    Renderer(const Renderer&) = delete;
    Renderer& operator=(const Renderer&) = delete;

    // With the window's context current.
    bool init(std::string& error);
    void shutdown();
    const Gl& gl() const { return gl_; }

    // Uploads the font atlas, whose `whiteUv` is a white texel (the atlas's
    // TexUvWhitePixel); the id goes into the atlas's TexID.
    ImTextureID uploadFontAtlas(const unsigned char* rgba, int width, int height, ImVec2 whiteUv);

    // Where the next frames are drawn (the window's buffer at first).
    enum class Target { Window, Own };
    void setTarget(Target target) { target_ = target; }
    // Whether the last frame is still there to read after the window's swap.
    bool keepsFrame() const { return drewInto_ == Target::Own; }

    // Starts a frame of width x height pixels cleared to `clear`.
    void beginFrame(int width, int height, glm::vec4 clear);
    void clearDepth();
    void setLights(const std::vector<LightData>& lights, glm::vec3 ambient);
    // `puffs`: spheres a few pixels across (particles), drawn with fewer
    // vertices.
    void drawMeshes(MeshShape shape, const MeshInstance* instances, size_t count,
                    const glm::mat4& viewProjection, bool puffs = false);
    // `scissor`: the list is in window pixels (top-left origin) and its clip
    // rectangles are window rectangles, and its plain fills are drawn
    // without sampling the atlas; otherwise they are cut per fragment in the
    // list's own coordinates, and the depth buffer hides what lies behind
    // the 3D world, unless `overWorld`, which draws it over the shapes.
    void drawList(const ImDrawList& list, const glm::mat4& toClip, bool scissor,
                  bool overWorld = false);
    // Ends the frame and hands it to the driver (flushed, not waited for),
    // ready to be swapped.
    void endFrame();

    // Since the last beginFrame().
    const RenderStats& stats() const { return stats_; }

    // The back buffer's pixels at the last frame's size, RGBA, top row
    // first; false before any frame. Before the window swaps, that is the
    // frame just drawn.
    bool readPixels(std::vector<unsigned char>& rgba, int& width, int& height);

  private:
    struct MeshBuffers {
        GLuint vao = 0, vbo = 0, ebo = 0;
        GLsizei count = 0;
        float radius = 0;  // of the sphere around the shape, about its origin
    };
    bool buildPrograms(std::string& error);
    void buildMeshes();
    void resizeOwnTarget(int width, int height);
    GLbitfield depthClearBits() const;
    void splitFills(const ImDrawList& list, const ImDrawCmd& cmd);
    ImTextureID fontTextureId() const;
    static bool reachesIntoView(const ImDrawList& list, const glm::mat4& toClip);

    Gl gl_;
    bool ready_ = false;
    struct UiProgram {
        GLuint id = 0;
        GLint toClip = -1, clip = -1, texture = -1;
        bool build(const Gl& gl, const char* vertex, const char* fragment, std::string& error);
    };
    static constexpr int kUiPrograms = 3, kFillProgram = 2;
    UiProgram uiPrograms_[kUiPrograms];  // screen lists, lists placed in 3D, the screen's fills
    // A screen list's runs: a range of uiIndices_, fills or not.
    struct UiPart {
        unsigned first, count;
        bool fill;
    };
    std::vector<ImDrawIdx> uiIndices_, uiFills_, uiOthers_;
    std::vector<UiPart> uiParts_;
    std::vector<ImVec4> uiOtherBoxes_;
    ImVec2 whiteUv_{-1.0f, -1.0f};
    struct MeshProgram {
        GLuint id = 0;
        GLint viewProjection = -1, ambient = -1, directionalCount = -1, lightCount = -1,
              lightPos = -1, lightColor = -1, lightRange = -1, spotCos = -1, spotAxis = -1;
        bool build(const Gl& gl, const char* vertex, const char* fragment, std::string& error);
    };
    static constexpr int kPerPixel = 0, kPerVertex = 1;
    MeshProgram meshPrograms_[2];
    const MeshProgram* mesh_ = &meshPrograms_[kPerPixel];  // the one setLights() chose
    GLuint uiVao_ = 0, uiVbo_ = 0, uiEbo_ = 0;
    static constexpr int kShapeBuffers = 5;
    MeshBuffers meshes_[kShapeBuffers];
    GLuint instanceVbo_ = 0;
    std::vector<MeshInstance> visible_;  // a draw's copies that may show
    RenderStats stats_;
    GLuint fontTexture_ = 0;
    Target target_ = Target::Window, drewInto_ = Target::Window;
    // The window's depth, and its stencil where the driver gave one anyway.
    GLbitfield windowDepthClear_ = GL_DEPTH_BUFFER_BIT;
    GLuint fbo_ = 0, colorRb_ = 0, depthRb_ = 0;
    int ownWidth_ = 0, ownHeight_ = 0;
    int width_ = 0, height_ = 0;  // of the last frame
    bool haveFrame_ = false;
};

}  // namespace engine::sdl
