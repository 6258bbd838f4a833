// Sections: the shaders; the meshes; compiling the programs; set-up and shutdown; a frame: target,
// lights, draw lists, read-back.
#include "engine/backends/sdl/renderer.hpp"

#include <algorithm>
#include <cfloat>
#include <array>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <utility>
#include <glm/gtc/type_ptr.hpp>

namespace engine::sdl {

namespace {

// ---- the shaders ----

// Screen lists are cut by the scissor; lists placed in 3D by their clip
// rectangle, in their own coordinates, per fragment. Each has its program,
// built from these with CLIPPED defined for lists in 3D, so that the
// screen's pixels carry no position and no test. A third, with FILL, draws
// the screen's plain fills by their colour alone: a fill samples the atlas's
// white pixel, which gives its colour back, and sampling is most of the cost
// of a software driver's pixel.
const char* kUiVertex = R"(
layout(location = 0) in vec2 aPos;
layout(location = 1) in vec2 aUv;
layout(location = 2) in vec4 aColor;
uniform mat4 uToClip;
#ifdef CLIPPED
out vec2 vPos;
#endif
out vec2 vUv;
out vec4 vColor;
void main() {
#ifdef CLIPPED
    vPos = aPos;
#endif
    vUv = aUv;
    vColor = aColor;
    gl_Position = uToClip * vec4(aPos, 0.0, 1.0);
}
)";

const char* kUiFragment = R"(
#ifdef CLIPPED
in vec2 vPos;
uniform vec4 uClip;
#endif
in vec2 vUv;
in vec4 vColor;
uniform sampler2D uTexture;
out vec4 outColor;
void main() {
#ifdef CLIPPED
    if (vPos.x < uClip.x || vPos.y < uClip.y || vPos.x > uClip.z || vPos.y > uClip.w)
        discard;
#endif
#ifdef FILL
    outColor = vColor;
#else
    outColor = vColor * texture(uTexture, vUv);
#endif
}
)";

// One draw per shape: each instance brings its model matrix, its normal
// matrix and its colour. Lit per pixel (any light), or, when every light
// shines from a direction, per vertex: the same colours on flat faces, and
// a third of the pixel work, which is most of a software driver's frame.
#define EMPIRE_MESH_INPUTS \
    "layout(location = 0) in vec3 aPos;\n" \
    "layout(location = 1) in vec3 aNormal;\n" \
    "layout(location = 2) in vec4 iModel0;\n" \
    "layout(location = 3) in vec4 iModel1;\n" \
    "layout(location = 4) in vec4 iModel2;\n" \
    "layout(location = 5) in vec4 iModel3;\n" \
    "layout(location = 6) in vec4 iColor;\n" \
    "layout(location = 7) in vec3 iNormal0;\n" \
    "layout(location = 8) in vec3 iNormal1;\n" \
    "layout(location = 9) in vec3 iNormal2;\n" \
    "uniform mat4 uViewProjection;\n"
#define EMPIRE_LIGHT_UNIFORMS \
    "uniform vec3 uAmbient;\n" \
    "uniform int uDirectionalCount;\n" \
    "uniform int uLightCount;\n" \
    "uniform vec4 uLightPos[4];\n" \
    "uniform vec3 uLightColor[4];\n" \
    "uniform float uLightRange[4];\n" \
    "uniform float uSpotCos[4];\n" \
    "uniform vec3 uSpotAxis[4];\n"

const char* kMeshVertex = "#version 330 core\n" EMPIRE_MESH_INPUTS R"(
out vec3 vWorld;
out vec3 vNormal;
flat out vec4 vColor;
void main() {
    vec4 world = mat4(iModel0, iModel1, iModel2, iModel3) * vec4(aPos, 1.0);
    vWorld = world.xyz;
    vNormal = mat3(iNormal0, iNormal1, iNormal2) * aNormal;
    vColor = iColor;
    gl_Position = uViewProjection * world;
}
)";

const char* kVertexLitVertex = "#version 330 core\n" EMPIRE_MESH_INPUTS EMPIRE_LIGHT_UNIFORMS R"(
out vec3 vLit;
flat out vec4 vColor;
void main() {
    vec4 world = mat4(iModel0, iModel1, iModel2, iModel3) * vec4(aPos, 1.0);
    vec3 n = normalize(mat3(iNormal0, iNormal1, iNormal2) * aNormal);
    vec3 lit = uAmbient;
    for (int i = 0; i < uDirectionalCount; ++i)
        lit += uLightColor[i] * max(dot(n, uLightPos[i].xyz), 0.0);
    vLit = lit;
    vColor = iColor;
    gl_Position = uViewProjection * world;
}
)";

const char* kVertexLitFragment = R"(#version 330 core
in vec3 vLit;
flat in vec4 vColor;
out vec4 outColor;
void main() {
    outColor = vec4(vColor.rgb * vLit, vColor.a);
}
)";

// The lights that shine from a direction come first (unit vectors towards
// them) and cost a dot product; the point and spot lights after them. A
// software driver runs both sides of a branch, so the two kinds have loops
// of their own rather than one loop that tests each light.
const char* kMeshFragment = "#version 330 core\n" EMPIRE_LIGHT_UNIFORMS R"(
in vec3 vWorld;
in vec3 vNormal;
flat in vec4 vColor;
out vec4 outColor;
void main() {
    vec3 n = normalize(vNormal);
    vec3 lit = uAmbient;
    for (int i = 0; i < uDirectionalCount; ++i)
        lit += uLightColor[i] * max(dot(n, uLightPos[i].xyz), 0.0);
    for (int i = uDirectionalCount; i < uLightCount; ++i) {
        vec3 d = uLightPos[i].xyz - vWorld;
        float dist = length(d);
        vec3 toLight = d / max(dist, 1e-4);
        float fade = clamp(1.0 - dist / max(uLightRange[i], 1e-4), 0.0, 1.0);
        fade *= fade;
        if (uSpotCos[i] > -1.0)
            fade *= smoothstep(uSpotCos[i], min(uSpotCos[i] + 0.05, 1.0), dot(-toLight, uSpotAxis[i]));
        lit += uLightColor[i] * max(dot(n, toLight), 0.0) * fade;
    }
    outColor = vec4(vColor.rgb * lit, vColor.a);
}
)";

// ---- the meshes ----

struct MeshVertex {
    glm::vec3 position;
    glm::vec3 normal;
};

struct Geometry {
    std::vector<MeshVertex> vertices;
    std::vector<uint16_t> indices;
    void quad(uint16_t a, uint16_t b, uint16_t c, uint16_t d) {
        indices.insert(indices.end(), {a, b, c, a, c, d});
    }
};

constexpr float kPi = 3.14159265358979f;

Geometry boxGeometry() {
    Geometry g;
    const glm::vec3 normals[6] = {{1, 0, 0},  {-1, 0, 0}, {0, 1, 0},
                                  {0, -1, 0}, {0, 0, 1},  {0, 0, -1}};
    for (const glm::vec3& n : normals) {
        // Two axes across the face.
        glm::vec3 u = std::abs(n.y) > 0.5f ? glm::vec3(1, 0, 0) : glm::vec3(0, 1, 0);
        glm::vec3 v = glm::cross(n, u);
        auto base = static_cast<uint16_t>(g.vertices.size());
        for (auto [a, b] : {std::pair{-1, -1}, {1, -1}, {1, 1}, {-1, 1}})
            g.vertices.push_back({0.5f * (n + u * float(a) + v * float(b)), n});
        g.quad(base, base + 1, base + 2, base + 3);
    }
    return g;
}

// Ten stacks of sixteen slices (and sixteen for the cylinder): round enough at
// the sizes the worlds show them, and a software driver shades every vertex
// of every copy on the drawing thread, where the walkers' spheres were most
// of a town frame.
Geometry sphereGeometry(int stacks = 10, int slices = 16) {
    Geometry g;
    for (int i = 0; i <= stacks; ++i) {
        float phi = kPi * float(i) / stacks;
        for (int j = 0; j <= slices; ++j) {
            float theta = 2 * kPi * float(j) / slices;
            glm::vec3 n(std::sin(phi) * std::cos(theta), std::cos(phi),
                        std::sin(phi) * std::sin(theta));
            g.vertices.push_back({0.5f * n, n});
        }
    }
    for (int i = 0; i < stacks; ++i)
        for (int j = 0; j < slices; ++j) {
            auto a = static_cast<uint16_t>(i * (slices + 1) + j);
            auto b = static_cast<uint16_t>(a + slices + 1);
            g.quad(a, b, static_cast<uint16_t>(b + 1), static_cast<uint16_t>(a + 1));
        }
    return g;
}

Geometry planeGeometry() {
    Geometry g;
    for (auto [x, z] : {std::pair{-0.5f, -0.5f}, {0.5f, -0.5f}, {0.5f, 0.5f}, {-0.5f, 0.5f}})
        g.vertices.push_back({{x, 0.0f, z}, {0, 1, 0}});
    g.quad(0, 1, 2, 3);
    return g;
}

Geometry cylinderGeometry() {
    Geometry g;
    const int slices = 16;
    for (int j = 0; j <= slices; ++j) {
        float theta = 2 * kPi * float(j) / slices;
        glm::vec3 n(std::cos(theta), 0, std::sin(theta));
        g.vertices.push_back({0.5f * n + glm::vec3(0, -0.5f, 0), n});
        g.vertices.push_back({0.5f * n + glm::vec3(0, 0.5f, 0), n});
    }
    for (int j = 0; j < slices; ++j) {
        auto a = static_cast<uint16_t>(2 * j);
        g.quad(a, static_cast<uint16_t>(a + 2), static_cast<uint16_t>(a + 3),
               static_cast<uint16_t>(a + 1));
    }
    for (float y : {-0.5f, 0.5f}) {
        glm::vec3 n(0, y > 0 ? 1.0f : -1.0f, 0);
        auto centre = static_cast<uint16_t>(g.vertices.size());
        g.vertices.push_back({{0, y, 0}, n});
        for (int j = 0; j <= slices; ++j) {
            float theta = 2 * kPi * float(j) / slices;
            g.vertices.push_back({{0.5f * std::cos(theta), y, 0.5f * std::sin(theta)}, n});
        }
        for (int j = 0; j < slices; ++j)
            g.indices.insert(g.indices.end(), {centre, static_cast<uint16_t>(centre + 1 + j),
                                               static_cast<uint16_t>(centre + 2 + j)});
    }
    return g;
}

// Turns every triangle to run counter-clockwise about its outward normal
// (its vertices' normals), so that one culling rule holds for every shape.
void windOutwards(Geometry& g) {
    for (size_t t = 0; t + 2 < g.indices.size(); t += 3) {
        const MeshVertex& a = g.vertices[g.indices[t]];
        const MeshVertex& b = g.vertices[g.indices[t + 1]];
        const MeshVertex& c = g.vertices[g.indices[t + 2]];
        const glm::vec3 face = glm::cross(b.position - a.position, c.position - a.position);
        if (glm::dot(face, a.normal + b.normal + c.normal) < 0.0f) std::swap(g.indices[t + 1], g.indices[t + 2]);
    }
}

// ---- compiling the programs ----

GLuint compile(const Gl& gl, GLenum kind, const char* source, std::string& error) {
    GLuint shader = gl.CreateShader(kind);
    gl.ShaderSource(shader, 1, &source, nullptr);
    gl.CompileShader(shader);
    GLint ok = 0;
    gl.GetShaderiv(shader, GL_COMPILE_STATUS, &ok);
    if (!ok) {
        char log[1024] = {};
        gl.GetShaderInfoLog(shader, sizeof log, nullptr, log);
        error = std::string("shader: ") + log;
        gl.DeleteShader(shader);
        return 0;
    }
    return shader;
}

GLuint link(const Gl& gl, const char* vertex, const char* fragment, std::string& error) {
    GLuint vs = compile(gl, GL_VERTEX_SHADER, vertex, error);
    if (!vs) return 0;
    GLuint fs = compile(gl, GL_FRAGMENT_SHADER, fragment, error);
    if (!fs) {
        gl.DeleteShader(vs);
        return 0;
    }
    GLuint program = gl.CreateProgram();
    gl.AttachShader(program, vs);
    gl.AttachShader(program, fs);
    gl.LinkProgram(program);
    gl.DeleteShader(vs);
    gl.DeleteShader(fs);
    GLint ok = 0;
    gl.GetProgramiv(program, GL_LINK_STATUS, &ok);
    if (!ok) {
        char log[1024] = {};
        gl.GetProgramInfoLog(program, sizeof log, nullptr, log);
        error = std::string("shader program: ") + log;
        gl.DeleteProgram(program);
        return 0;
    }
    return program;
}

void* offset(size_t bytes) {
    return reinterpret_cast<void*>(static_cast<uintptr_t>(bytes));
}

}  // namespace

// ---- set-up and shutdown ----

bool Renderer::init(std::string& error) {
    if (!gl_.load(error)) return false;
    if (!buildPrograms(error)) return false;
    gl_.GenVertexArrays(1, &uiVao_);
    gl_.GenBuffers(1, &uiVbo_);
    gl_.GenBuffers(1, &uiEbo_);
    gl_.BindVertexArray(uiVao_);
    gl_.BindBuffer(GL_ARRAY_BUFFER, uiVbo_);
    gl_.BindBuffer(GL_ELEMENT_ARRAY_BUFFER, uiEbo_);
    gl_.EnableVertexAttribArray(0);
    gl_.EnableVertexAttribArray(1);
    gl_.EnableVertexAttribArray(2);
    gl_.VertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, sizeof(ImDrawVert),
                            offset(offsetof(ImDrawVert, pos)));
    gl_.VertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, sizeof(ImDrawVert),
                            offset(offsetof(ImDrawVert, uv)));
    gl_.VertexAttribPointer(2, 4, GL_UNSIGNED_BYTE, GL_TRUE, sizeof(ImDrawVert),
                            offset(offsetof(ImDrawVert, col)));
    gl_.BindVertexArray(0);
    buildMeshes();
    // The window's own buffers: the 3D world needs its depth; a stencil,
    // where the driver gave one anyway, is cleared with it, so that a clear
    // is a plain fill rather than a rewrite of every pixel's depth bits.
    GLint depthBits = 0, stencilBits = 0;
    gl_.BindFramebuffer(GL_FRAMEBUFFER, 0);
    gl_.GetFramebufferAttachmentParameteriv(GL_FRAMEBUFFER, GL_DEPTH, GL_FRAMEBUFFER_ATTACHMENT_DEPTH_SIZE,
                                            &depthBits);
    gl_.GetFramebufferAttachmentParameteriv(GL_FRAMEBUFFER, GL_STENCIL, GL_FRAMEBUFFER_ATTACHMENT_STENCIL_SIZE,
                                            &stencilBits);
    if (depthBits < 16) {
        error = "no depth buffer in the window";
        return false;
    }
    windowDepthClear_ = GL_DEPTH_BUFFER_BIT | (stencilBits > 0 ? GL_STENCIL_BUFFER_BIT : 0);
    ready_ = true;
    return true;
}

bool Renderer::buildPrograms(std::string& error) {
    const char* heads[kUiPrograms] = {"#version 330 core\n", "#version 330 core\n#define CLIPPED\n",
                                      "#version 330 core\n#define FILL\n"};
    for (int i = 0; i < kUiPrograms; ++i) {
        const std::string head = heads[i];
        if (!uiPrograms_[i].build(gl_, (head + kUiVertex).c_str(), (head + kUiFragment).c_str(), error))
            return false;
    }
    if (!meshPrograms_[kPerPixel].build(gl_, kMeshVertex, kMeshFragment, error)) return false;
    if (!meshPrograms_[kPerVertex].build(gl_, kVertexLitVertex, kVertexLitFragment, error)) return false;
    return true;
}

bool Renderer::UiProgram::build(const Gl& gl, const char* vertex, const char* fragment, std::string& error) {
    id = link(gl, vertex, fragment, error);
    if (!id) return false;
    toClip = gl.GetUniformLocation(id, "uToClip");
    clip = gl.GetUniformLocation(id, "uClip");
    texture = gl.GetUniformLocation(id, "uTexture");
    return true;
}

void Renderer::buildMeshes() {
    // The last: the puffs' sphere, a few pixels across, with a twentieth of
    // the vertices.
    Geometry shapes[kShapeBuffers] = {boxGeometry(), sphereGeometry(), planeGeometry(),
                                      cylinderGeometry(), sphereGeometry(5, 8)};
    for (Geometry& g : shapes) windOutwards(g);
    gl_.GenBuffers(1, &instanceVbo_);
    static_assert(
        static_cast<int>(MeshShape::Box) == 0 && static_cast<int>(MeshShape::Sphere) == 1 &&
        static_cast<int>(MeshShape::Plane) == 2 && static_cast<int>(MeshShape::Cylinder) == 3);
    for (int i = 0; i < kShapeBuffers; ++i) {
        MeshBuffers& m = meshes_[i];
        gl_.GenVertexArrays(1, &m.vao);
        gl_.GenBuffers(1, &m.vbo);
        gl_.GenBuffers(1, &m.ebo);
        gl_.BindVertexArray(m.vao);
        gl_.BindBuffer(GL_ARRAY_BUFFER, m.vbo);
        gl_.BufferData(GL_ARRAY_BUFFER, GLsizeiptr(shapes[i].vertices.size() * sizeof(MeshVertex)),
                       shapes[i].vertices.data(), GL_STATIC_DRAW);
        gl_.BindBuffer(GL_ELEMENT_ARRAY_BUFFER, m.ebo);
        gl_.BufferData(GL_ELEMENT_ARRAY_BUFFER,
                       GLsizeiptr(shapes[i].indices.size() * sizeof(uint16_t)),
                       shapes[i].indices.data(), GL_STATIC_DRAW);
        gl_.EnableVertexAttribArray(0);
        gl_.EnableVertexAttribArray(1);
        gl_.VertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, sizeof(MeshVertex),
                                offset(offsetof(MeshVertex, position)));
        gl_.VertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, sizeof(MeshVertex),
                                offset(offsetof(MeshVertex, normal)));
        // The instances' attributes, read once per instance from the shared
        // buffer that each batch fills.
        gl_.BindBuffer(GL_ARRAY_BUFFER, instanceVbo_);
        for (GLuint c = 0; c < 4; ++c) {
            gl_.EnableVertexAttribArray(2 + c);
            gl_.VertexAttribPointer(2 + c, 4, GL_FLOAT, GL_FALSE, sizeof(MeshInstance),
                                    offset(offsetof(MeshInstance, model) + c * sizeof(glm::vec4)));
            gl_.VertexAttribDivisor(2 + c, 1);
        }
        gl_.EnableVertexAttribArray(6);
        gl_.VertexAttribPointer(6, 4, GL_FLOAT, GL_FALSE, sizeof(MeshInstance),
                                offset(offsetof(MeshInstance, color)));
        gl_.VertexAttribDivisor(6, 1);
        for (GLuint c = 0; c < 3; ++c) {
            gl_.EnableVertexAttribArray(7 + c);
            gl_.VertexAttribPointer(7 + c, 3, GL_FLOAT, GL_FALSE, sizeof(MeshInstance),
                                    offset(offsetof(MeshInstance, normal) + c * sizeof(glm::vec3)));
            gl_.VertexAttribDivisor(7 + c, 1);
        }
        m.count = static_cast<GLsizei>(shapes[i].indices.size());
        for (const MeshVertex& v : shapes[i].vertices) m.radius = std::max(m.radius, glm::length(v.position));
    }
    gl_.BindVertexArray(0);
}

void Renderer::shutdown() {
    if (!ready_) return;
    for (UiProgram& u : uiPrograms_) gl_.DeleteProgram(u.id);
    for (MeshProgram& m : meshPrograms_) gl_.DeleteProgram(m.id);
    gl_.DeleteVertexArrays(1, &uiVao_);
    gl_.DeleteBuffers(1, &uiVbo_);
    gl_.DeleteBuffers(1, &uiEbo_);
    for (MeshBuffers& m : meshes_) {
        gl_.DeleteVertexArrays(1, &m.vao);
        gl_.DeleteBuffers(1, &m.vbo);
        gl_.DeleteBuffers(1, &m.ebo);
    }
    gl_.DeleteBuffers(1, &instanceVbo_);
    instanceVbo_ = 0;
    if (fontTexture_) gl_.DeleteTextures(1, &fontTexture_);
    if (fbo_) {
        gl_.DeleteFramebuffers(1, &fbo_);
        gl_.DeleteRenderbuffers(1, &colorRb_);
        gl_.DeleteRenderbuffers(1, &depthRb_);
    }
    // A later init() starts from nothing: new names, no frame yet.
    fontTexture_ = fbo_ = colorRb_ = depthRb_ = 0;
    width_ = height_ = ownWidth_ = ownHeight_ = 0;
    target_ = drewInto_ = Target::Window;
    ready_ = false;
    haveFrame_ = false;
}

ImTextureID Renderer::uploadFontAtlas(const unsigned char* rgba, int width, int height, ImVec2 whiteUv) {
    whiteUv_ = whiteUv;
    if (!fontTexture_) gl_.GenTextures(1, &fontTexture_);
    gl_.BindTexture(GL_TEXTURE_2D, fontTexture_);
    gl_.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    gl_.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    gl_.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    gl_.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    gl_.PixelStorei(GL_UNPACK_ALIGNMENT, 1);
    gl_.TexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE, rgba);
    return reinterpret_cast<ImTextureID>(static_cast<uintptr_t>(fontTexture_));
}

// ---- a frame: target, lights, draw lists, read-back ----

// A framebuffer of the frame's size, made when first needed.
void Renderer::resizeOwnTarget(int width, int height) {
    if (!fbo_) {
        gl_.GenFramebuffers(1, &fbo_);
        gl_.GenRenderbuffers(1, &colorRb_);
        gl_.GenRenderbuffers(1, &depthRb_);
    } else if (width == ownWidth_ && height == ownHeight_) {
        return;
    }
    ownWidth_ = width;
    ownHeight_ = height;
    gl_.BindRenderbuffer(GL_RENDERBUFFER, colorRb_);
    gl_.RenderbufferStorage(GL_RENDERBUFFER, GL_RGBA8, width, height);
    gl_.BindRenderbuffer(GL_RENDERBUFFER, depthRb_);
    gl_.RenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH_COMPONENT24, width, height);
    gl_.BindFramebuffer(GL_FRAMEBUFFER, fbo_);
    gl_.FramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, colorRb_);
    gl_.FramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, depthRb_);
}

void Renderer::beginFrame(int width, int height, glm::vec4 clear) {
    stats_ = {};
    width_ = std::max(width, 1);
    height_ = std::max(height, 1);
    drewInto_ = target_;
    if (target_ == Target::Own) {
        resizeOwnTarget(width_, height_);
        gl_.BindFramebuffer(GL_FRAMEBUFFER, fbo_);
    } else {
        gl_.BindFramebuffer(GL_FRAMEBUFFER, 0);
    }
    gl_.Viewport(0, 0, width_, height_);
    gl_.Disable(GL_SCISSOR_TEST);
    gl_.Disable(GL_CULL_FACE);
    gl_.DepthMask(GL_TRUE);
    gl_.ClearColor(clear.r, clear.g, clear.b, 1.0f);
    gl_.Clear(GL_COLOR_BUFFER_BIT | depthClearBits());
    gl_.Enable(GL_BLEND);
    gl_.BlendEquation(GL_FUNC_ADD);
    // Colour blends by alpha; the frame's own alpha stays opaque for the PNG.
    gl_.BlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
}

void Renderer::clearDepth() {
    gl_.Disable(GL_SCISSOR_TEST);
    gl_.DepthMask(GL_TRUE);
    gl_.Clear(depthClearBits());
}

GLbitfield Renderer::depthClearBits() const {
    return drewInto_ == Target::Own ? GL_DEPTH_BUFFER_BIT : windowDepthClear_;
}

bool Renderer::MeshProgram::build(const Gl& gl, const char* vertex, const char* fragment, std::string& error) {
    id = link(gl, vertex, fragment, error);
    if (!id) return false;
    viewProjection = gl.GetUniformLocation(id, "uViewProjection");
    ambient = gl.GetUniformLocation(id, "uAmbient");
    directionalCount = gl.GetUniformLocation(id, "uDirectionalCount");
    lightCount = gl.GetUniformLocation(id, "uLightCount");
    lightPos = gl.GetUniformLocation(id, "uLightPos");
    lightColor = gl.GetUniformLocation(id, "uLightColor");
    lightRange = gl.GetUniformLocation(id, "uLightRange");
    spotCos = gl.GetUniformLocation(id, "uSpotCos");
    spotAxis = gl.GetUniformLocation(id, "uSpotAxis");
    return true;
}

void Renderer::setLights(const std::vector<LightData>& lights, glm::vec3 ambient) {
    glm::vec4 pos[kMaxLights]{};
    glm::vec3 color[kMaxLights]{};
    float range[kMaxLights]{};
    float spotCos[kMaxLights]{};
    glm::vec3 spotAxis[kMaxLights]{};
    int count = 0, directional = 0;
    // The directional lights first, as the shaders read them.
    for (int pass = 0; pass < 2; ++pass)
        for (const LightData& l : lights) {
            if ((l.position.w == 0.0f) != (pass == 0) || count == kMaxLights) continue;
            pos[count] = pass == 0 ? glm::vec4(glm::normalize(glm::vec3(l.position)), 0.0f) : l.position;
            color[count] = l.color;
            range[count] = l.range;
            spotCos[count] = l.spotCos;
            spotAxis[count] = l.spotAxis;
            ++count;
            if (pass == 0) ++directional;
        }
    mesh_ = &meshPrograms_[count == directional ? kPerVertex : kPerPixel];
    const MeshProgram& m = *mesh_;
    gl_.UseProgram(m.id);
    gl_.Uniform1i(m.directionalCount, directional);
    gl_.Uniform1i(m.lightCount, count);
    gl_.Uniform4fv(m.lightPos, kMaxLights, glm::value_ptr(pos[0]));
    gl_.Uniform3fv(m.lightColor, kMaxLights, glm::value_ptr(color[0]));
    gl_.Uniform1fv(m.lightRange, kMaxLights, range);
    gl_.Uniform1fv(m.spotCos, kMaxLights, spotCos);
    gl_.Uniform3fv(m.spotAxis, kMaxLights, glm::value_ptr(spotAxis[0]));
    gl_.Uniform3fv(m.ambient, 1, glm::value_ptr(ambient));
}

MeshInstance MeshInstance::of(const glm::mat4& model, glm::vec4 color) {
    MeshInstance i;
    i.model = model;
    i.color = color;
    const glm::mat3 n = glm::transpose(glm::inverse(glm::mat3(model)));
    for (int c = 0; c < 3; ++c) i.normal[c] = n[c];
    return i;
}

namespace {

// The six planes of a view-projection's frustum (left, right, bottom, top,
// near, far), each with its normal pointing inwards and of unit length, so
// that dot(plane.xyz, p) + plane.w is p's distance inside it.
std::array<glm::vec4, 6> frustumPlanes(const glm::mat4& m) {
    const glm::vec4 row[4] = {{m[0][0], m[1][0], m[2][0], m[3][0]},
                              {m[0][1], m[1][1], m[2][1], m[3][1]},
                              {m[0][2], m[1][2], m[2][2], m[3][2]},
                              {m[0][3], m[1][3], m[2][3], m[3][3]}};
    std::array<glm::vec4, 6> planes{row[3] + row[0], row[3] - row[0], row[3] + row[1],
                                    row[3] - row[1], row[3] + row[2], row[3] - row[2]};
    for (glm::vec4& p : planes) {
        const float length = glm::length(glm::vec3(p));
        if (length > 0.0f) p /= length;
    }
    return planes;
}

}  // namespace

// A list placed in 3D shows only where the rectangle around its vertices
// reaches into the view: a world full of labels mostly lies outside it.
bool Renderer::reachesIntoView(const ImDrawList& list, const glm::mat4& toClip) {
    ImVec2 lo{FLT_MAX, FLT_MAX}, hi{-FLT_MAX, -FLT_MAX};
    for (const ImDrawVert& v : list.VtxBuffer) {
        lo = {std::min(lo.x, v.pos.x), std::min(lo.y, v.pos.y)};
        hi = {std::max(hi.x, v.pos.x), std::max(hi.y, v.pos.y)};
    }
    const glm::vec4 corners[4] = {toClip * glm::vec4(lo.x, lo.y, 0, 1), toClip * glm::vec4(hi.x, lo.y, 0, 1),
                                  toClip * glm::vec4(lo.x, hi.y, 0, 1), toClip * glm::vec4(hi.x, hi.y, 0, 1)};
    // Hidden when all four corners lie beyond one side of the view.
    for (int axis = 0; axis < 3; ++axis)
        for (float side : {-1.0f, 1.0f})
            if (std::all_of(std::begin(corners), std::end(corners),
                            [&](const glm::vec4& c) { return side * c[axis] > c.w; }))
                return false;
    return true;
}

void Renderer::drawMeshes(MeshShape shape, const MeshInstance* instances, size_t count,
                          const glm::mat4& viewProjection, bool puffs) {
    // Capsules are drawn by the painter from a cylinder and two spheres.
    if (shape == MeshShape::Capsule || count == 0) return;
    const int kind = puffs && shape == MeshShape::Sphere ? kShapeBuffers - 1 : static_cast<int>(shape) & 3;
    const MeshBuffers& m = meshes_[kind];
    // Only the copies that may show are sent: the driver would shade every
    // vertex of the others before it clipped them away, and most of a wide
    // world lies outside the view. A copy is kept when the sphere around it
    // reaches into the view.
    const std::array<glm::vec4, 6> planes = frustumPlanes(viewProjection);
    visible_.clear();
    for (size_t i = 0; i < count; ++i) {
        const glm::mat4& model = instances[i].model;
        const glm::vec3 centre(model[3]);
        const float scale = std::sqrt(std::max({glm::dot(glm::vec3(model[0]), glm::vec3(model[0])),
                                                glm::dot(glm::vec3(model[1]), glm::vec3(model[1])),
                                                glm::dot(glm::vec3(model[2]), glm::vec3(model[2]))}));
        const float radius = m.radius * scale;
        bool inside = true;
        for (const glm::vec4& p : planes)
            if (glm::dot(glm::vec3(p), centre) + p.w < -radius) {
                inside = false;
                break;
            }
        if (inside) visible_.push_back(instances[i]);
    }
    if (visible_.empty()) return;
    const bool opaque = std::all_of(visible_.begin(), visible_.end(),
                                    [](const MeshInstance& i) { return i.color.a >= 1.0f; });
    if (opaque) gl_.Disable(GL_BLEND);  // nothing to blend with
    // The closed shapes' faces turned away from the eye lie behind their
    // front faces: the driver drops them before setting up their pixels. A
    // plane has one side, seen from both, and a mirrored copy turns its
    // faces round, so neither is culled. (The view's axes run as the world's,
    // x right, y up and z ahead, so a face wound counter-clockwise about its
    // outward normal shows clockwise on the screen.)
    const bool closed = shape != MeshShape::Plane &&
                        std::all_of(visible_.begin(), visible_.end(), [](const MeshInstance& i) {
                            return glm::determinant(glm::mat3(i.model)) > 0.0f;
                        });
    if (closed) {
        gl_.Enable(GL_CULL_FACE);
        gl_.FrontFace(GL_CW);
        gl_.CullFace(GL_BACK);
    }
    gl_.UseProgram(mesh_->id);
    gl_.Disable(GL_SCISSOR_TEST);
    gl_.Enable(GL_DEPTH_TEST);
    gl_.DepthFunc(GL_LEQUAL);
    gl_.DepthMask(GL_TRUE);
    gl_.UniformMatrix4fv(mesh_->viewProjection, 1, GL_FALSE, glm::value_ptr(viewProjection));
    gl_.BindBuffer(GL_ARRAY_BUFFER, instanceVbo_);
    gl_.BufferData(GL_ARRAY_BUFFER, GLsizeiptr(visible_.size() * sizeof(MeshInstance)), visible_.data(),
                   GL_STREAM_DRAW);
    gl_.BindVertexArray(m.vao);
    gl_.DrawElementsInstanced(GL_TRIANGLES, m.count, GL_UNSIGNED_SHORT, nullptr,
                              static_cast<GLsizei>(visible_.size()));
    ++stats_.drawCalls;
    stats_.instances += visible_.size();
    gl_.BindVertexArray(0);
    gl_.Enable(GL_BLEND);
    gl_.Disable(GL_CULL_FACE);
}

namespace {

bool overlaps(const ImVec4& a, const ImVec4& b) {
    return a.x < b.z && b.x < a.z && a.y < b.w && b.y < a.w;
}

}  // namespace

// A command's triangles in order, as runs of plain fills and runs of the
// rest. Fills go before the other triangles of their run, which changes
// nothing seen unless a fill lies over one of those; a fill that reaches
// over a rectangle around the other triangles so far ends the run there.
void Renderer::splitFills(const ImDrawList& list, const ImDrawCmd& cmd) {
    const ImDrawIdx* idx = list.IdxBuffer.Data + cmd.IdxOffset;
    const ImDrawVert* vtx = list.VtxBuffer.Data + cmd.VtxOffset;
    const bool atlas = cmd.TextureId == fontTextureId();
    auto isFill = [&](const ImDrawVert& v) { return v.uv.x == whiteUv_.x && v.uv.y == whiteUv_.y; };
    auto close = [&](std::vector<ImDrawIdx>& part, bool fill) {
        if (part.empty()) return;
        uiParts_.push_back({static_cast<unsigned>(uiIndices_.size()), static_cast<unsigned>(part.size()), fill});
        uiIndices_.insert(uiIndices_.end(), part.begin(), part.end());
        part.clear();
    };
    // The other triangles of the run, as rectangles around consecutive ones.
    std::vector<ImVec4>& others = uiOtherBoxes_;
    others.clear();
    bool lastWasOther = false;
    for (unsigned t = 0; t + 2 < cmd.ElemCount; t += 3) {
        const ImDrawVert& a = vtx[idx[t]];
        const ImDrawVert& b = vtx[idx[t + 1]];
        const ImDrawVert& c = vtx[idx[t + 2]];
        const ImVec4 box{std::min({a.pos.x, b.pos.x, c.pos.x}), std::min({a.pos.y, b.pos.y, c.pos.y}),
                         std::max({a.pos.x, b.pos.x, c.pos.x}), std::max({a.pos.y, b.pos.y, c.pos.y})};
        const bool fill = atlas && isFill(a) && isFill(b) && isFill(c);
        if (fill) {
            if (std::any_of(others.begin(), others.end(), [&](const ImVec4& o) { return overlaps(o, box); })) {
                close(uiFills_, true);
                close(uiOthers_, false);
                others.clear();
            }
            uiFills_.insert(uiFills_.end(), {idx[t], idx[t + 1], idx[t + 2]});
            lastWasOther = false;
        } else {
            uiOthers_.insert(uiOthers_.end(), {idx[t], idx[t + 1], idx[t + 2]});
            if (lastWasOther) {
                ImVec4& o = others.back();
                o = {std::min(o.x, box.x), std::min(o.y, box.y), std::max(o.z, box.z), std::max(o.w, box.w)};
            } else {
                others.push_back(box);
            }
            lastWasOther = true;
        }
    }
    close(uiFills_, true);
    close(uiOthers_, false);
}

ImTextureID Renderer::fontTextureId() const {
    return reinterpret_cast<ImTextureID>(static_cast<uintptr_t>(fontTexture_));
}

void Renderer::drawList(const ImDrawList& list, const glm::mat4& toClip, bool scissor,
                        bool overWorld) {
    if (list.CmdBuffer.Size == 0 || list.IdxBuffer.Size == 0) return;
    if (!scissor && !reachesIntoView(list, toClip)) return;
    // Screen lists: each command's runs of fills and other triangles, with
    // their indices in a buffer of their own.
    struct Run {
        const ImDrawCmd* cmd;
        size_t firstPart, parts;
    };
    std::vector<Run> runs;
    uiIndices_.clear();
    uiParts_.clear();
    if (scissor)
        for (const ImDrawCmd& cmd : list.CmdBuffer) {
            if (cmd.UserCallback || cmd.ElemCount == 0) continue;
            const size_t first = uiParts_.size();
            splitFills(list, cmd);
            runs.push_back({&cmd, first, uiParts_.size() - first});
        }
    const UiProgram& program = uiPrograms_[scissor ? 0 : 1];
    gl_.UseProgram(program.id);
    gl_.UniformMatrix4fv(program.toClip, 1, GL_FALSE, glm::value_ptr(toClip));
    gl_.Uniform1i(program.texture, 0);
    gl_.ActiveTexture(GL_TEXTURE0);
    if (scissor) {
        gl_.Disable(GL_DEPTH_TEST);
        gl_.Enable(GL_SCISSOR_TEST);
        const UiProgram& fill = uiPrograms_[kFillProgram];
        gl_.UseProgram(fill.id);
        gl_.UniformMatrix4fv(fill.toClip, 1, GL_FALSE, glm::value_ptr(toClip));
        gl_.UseProgram(program.id);
    } else {
        // In the world: hidden behind nearer shapes (unless drawn over
        // them), and never hiding the canvas's own later elements.
        gl_.Disable(GL_SCISSOR_TEST);
        if (overWorld) {
            gl_.Disable(GL_DEPTH_TEST);
        } else {
            gl_.Enable(GL_DEPTH_TEST);
            gl_.DepthFunc(GL_LEQUAL);
        }
        gl_.DepthMask(GL_FALSE);
    }
    gl_.BindVertexArray(uiVao_);
    gl_.BindBuffer(GL_ARRAY_BUFFER, uiVbo_);
    gl_.BufferData(GL_ARRAY_BUFFER, GLsizeiptr(list.VtxBuffer.Size * sizeof(ImDrawVert)),
                   list.VtxBuffer.Data, GL_STREAM_DRAW);
    gl_.BindBuffer(GL_ELEMENT_ARRAY_BUFFER, uiEbo_);
    if (scissor)
        gl_.BufferData(GL_ELEMENT_ARRAY_BUFFER, GLsizeiptr(uiIndices_.size() * sizeof(ImDrawIdx)),
                       uiIndices_.data(), GL_STREAM_DRAW);
    else
        gl_.BufferData(GL_ELEMENT_ARRAY_BUFFER, GLsizeiptr(list.IdxBuffer.Size * sizeof(ImDrawIdx)),
                       list.IdxBuffer.Data, GL_STREAM_DRAW);
    const GLenum indexType = sizeof(ImDrawIdx) == 2 ? GL_UNSIGNED_SHORT : GL_UNSIGNED_INT;
    auto draw = [&](const ImDrawCmd& cmd, size_t firstIndex, size_t count) {
        gl_.BindTexture(GL_TEXTURE_2D, static_cast<GLuint>(reinterpret_cast<uintptr_t>(cmd.TextureId)));
        gl_.DrawElementsBaseVertex(GL_TRIANGLES, static_cast<GLsizei>(count), indexType,
                                   offset(firstIndex * sizeof(ImDrawIdx)), static_cast<GLint>(cmd.VtxOffset));
        ++stats_.drawCalls;
    };
    if (scissor) {
        bool filling = false;
        for (const Run& run : runs) {
            const ImVec4& c = run.cmd->ClipRect;
            if (c.z <= c.x || c.w <= c.y) continue;
            int x0 = std::clamp(static_cast<int>(std::floor(c.x)), 0, width_);
            int x1 = std::clamp(static_cast<int>(std::ceil(c.z)), 0, width_);
            int y0 = std::clamp(static_cast<int>(std::floor(c.y)), 0, height_);
            int y1 = std::clamp(static_cast<int>(std::ceil(c.w)), 0, height_);
            if (x1 <= x0 || y1 <= y0) continue;
            gl_.Scissor(x0, height_ - y1, x1 - x0, y1 - y0);
            for (size_t i = run.firstPart; i < run.firstPart + run.parts; ++i) {
                const UiPart& part = uiParts_[i];
                if (part.fill != filling) {
                    filling = part.fill;
                    gl_.UseProgram(uiPrograms_[filling ? kFillProgram : 0].id);
                }
                draw(*run.cmd, part.first, part.count);
            }
        }
    } else {
        for (const ImDrawCmd& cmd : list.CmdBuffer) {
            if (cmd.UserCallback || cmd.ElemCount == 0) continue;
            const ImVec4& c = cmd.ClipRect;
            if (c.z <= c.x || c.w <= c.y) continue;
            gl_.Uniform4fv(program.clip, 1, &c.x);
            draw(cmd, cmd.IdxOffset, cmd.ElemCount);
        }
    }
    gl_.BindVertexArray(0);
    gl_.Disable(GL_SCISSOR_TEST);
    gl_.DepthMask(GL_TRUE);
}

void Renderer::endFrame() {
    gl_.Disable(GL_SCISSOR_TEST);
    // The driver starts drawing what it was given; the caller does not wait.
    gl_.Flush();
    haveFrame_ = true;
}

bool Renderer::readPixels(std::vector<unsigned char>& rgba, int& width, int& height) {
    if (!haveFrame_) return false;
    width = width_;
    height = height_;
    std::vector<unsigned char> raw(size_t(width_) * size_t(height_) * 4);
    if (drewInto_ == Target::Own) {
        gl_.BindFramebuffer(GL_READ_FRAMEBUFFER, fbo_);
    } else {
        gl_.BindFramebuffer(GL_READ_FRAMEBUFFER, 0);
        gl_.ReadBuffer(GL_BACK);
    }
    gl_.PixelStorei(GL_PACK_ALIGNMENT, 1);
    gl_.ReadPixels(0, 0, width_, height_, GL_RGBA, GL_UNSIGNED_BYTE, raw.data());
    // OpenGL's rows start at the bottom; pictures start at the top.
    rgba.resize(raw.size());
    const size_t row = size_t(width_) * 4;
    for (int y = 0; y < height_; ++y)
        std::memcpy(rgba.data() + size_t(y) * row, raw.data() + size_t(height_ - 1 - y) * row, row);
    return true;
}

}  // namespace engine::sdl
