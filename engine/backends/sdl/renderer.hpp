#pragma once
// Renderer: the OpenGL side of the window. Every frame is drawn into an
// off-screen framebuffer of the window's size, then copied to the window, so
// that a screenshot always reads the last whole frame (the window's own back
// buffer is undefined after a swap).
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

    // Uploads the font atlas; the id goes into the atlas's TexID.
    ImTextureID uploadFontAtlas(const unsigned char* rgba, int width, int height);

    // Starts a frame of width x height pixels cleared to `clear`.
    void beginFrame(int width, int height, glm::vec4 clear);
    void clearDepth();
    void setLights(const std::vector<LightData>& lights, glm::vec3 ambient);
    // `puffs`: spheres a few pixels across (particles), drawn with fewer
    // vertices.
    void drawMeshes(MeshShape shape, const MeshInstance* instances, size_t count,
                    const glm::mat4& viewProjection, bool puffs = false);
    // `scissor`: the list is in window pixels (top-left origin) and its clip
    // rectangles are window rectangles; otherwise they are cut per fragment
    // in the list's own coordinates, and the depth buffer hides what lies
    // behind the 3D world.
    void drawList(const ImDrawList& list, const glm::mat4& toClip, bool scissor);
    // Copies the frame to the window's framebuffer (to be swapped).
    void endFrame();

    // Since the last beginFrame().
    const RenderStats& stats() const { return stats_; }

    // The last frame's pixels, RGBA, top row first; false before any frame.
    bool readPixels(std::vector<unsigned char>& rgba, int& width, int& height);

  private:
    struct MeshBuffers {
        GLuint vao = 0, vbo = 0, ebo = 0;
        GLsizei count = 0;
        float radius = 0;  // of the sphere around the shape, about its origin
    };
    bool buildPrograms(std::string& error);
    void buildMeshes();
    void resizeTarget(int width, int height);
    static bool reachesIntoView(const ImDrawList& list, const glm::mat4& toClip);

    Gl gl_;
    bool ready_ = false;
    struct UiProgram {
        GLuint id = 0;
        GLint toClip = -1, clip = -1, texture = -1;
        bool build(const Gl& gl, const char* vertex, const char* fragment, std::string& error);
    };
    UiProgram uiPrograms_[2];  // screen lists, lists placed in 3D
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
    GLuint fbo_ = 0, colorRb_ = 0, depthRb_ = 0;
    int width_ = 0, height_ = 0;
    bool haveFrame_ = false;
};

}  // namespace engine::sdl
