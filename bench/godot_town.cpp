// Sections: writing Godot's text; the world (shapes, cameras, lights,
// walkers); the interface (fills, placeholders, texts, clipped by their
// masks); main.
// The demo town as a scene of a general game engine (Godot 3), to measure
// what that engine takes to draw it beside what our client takes
// (scripts/godot-town.sh).
//
// The client is assembled as it runs (the main scene, the real transport,
// the stand-in with the demo scenario in this process), logged in as the
// demo player by the same steps as BM_WindowClient/Town
// (bench/resting_client.cpp), and stepped on the real clock until the town
// has stood for a while, as it is when that benchmark measures it. Then the
// scene is walked as the window draws it and written down as a Godot 3
// scene (.tscn text):
//  - every shape the window draws: its kind, size, world pose and colour
//    (MeshInstance with a cube, sphere, cylinder, plane or capsule mesh of
//    our shapes' tessellation, a SpatialMaterial of its colour, lit per
//    vertex as ours are under the sun alone);
//  - the cameras' pose, field of view and clip planes; the lights (at most
//    four, as ours); the sky's colour and the ambient light;
//  - the screen canvases' plain fills (ColorRect), the placeholders of
//    their pictures (a fill, a disc or a cross, and their letter or label)
//    and their texts (Label, in the window's font at its size), each clipped
//    by its masks, in the order the window draws them;
//  - the walkers, each walking straight between where it set out and where
//    it is going, at its agent's speed, waiting 5 s at either end, and the
//    sun turning at its present speed (the scene's script, town.gd).
// Our world is left-handed (the camera looks along +z), Godot's
// right-handed (along -z): every pose is mirrored in z, which shows the
// same picture.
//
// Usage: bench_godot_town OUT.tscn [SECONDS]   (SECONDS of the town first;
// 14 by default, when BM_WindowClient starts to measure). With
// GODOT_TOWN_VERBOSE set, the client's log and the walkers go to stderr.
#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <glm/gtc/matrix_transform.hpp>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "app/main_scene.hpp"
#include "bench/town_login.hpp"
#include "app/script.hpp"
#include "engine/core/log.hpp"
#include "empire_paths.hpp"
#include "engine/backends/curl/curl_transport.hpp"
#include "engine/backends/sdl/fonts.hpp"
#include "engine/backends/sdl/painter.hpp"
#include "engine/core/frame_loop.hpp"
#include "engine/core/object.hpp"
#include "engine/core/scene.hpp"
#include "engine/services/files.hpp"
#include "engine/services/random.hpp"
#include "engine/services/resources.hpp"
#include "engine/services/scene_loader.hpp"
#include "engine/ui/ui.hpp"
#include "engine/world/camera.hpp"
#include "engine/world/light.hpp"
#include "engine/world/mesh.hpp"
#include "engine/world/navigation.hpp"
#include "engine/world/particle_system.hpp"
#include "engine/world/transform.hpp"
#include "standin/server.hpp"
#include "town/effets_ville.hpp"
#include "town/follow_mouse.hpp"

namespace {

namespace fs = std::filesystem;
using engine::MeshShape;
using engine::Object;

// The login of BM_WindowClient/Town.
constexpr const char* kLogin = bench_process::kTownLogin;

// ---- writing Godot's text ----

std::string num(double v) {
    if (std::abs(v) < 1e-7) v = 0;
    char b[32];
    std::snprintf(b, sizeof b, "%.6g", v);
    return b;
}

std::string quoted(const std::string& s) {
    std::string out = "\"";
    for (char c : s) {
        if (c == '"' || c == '\\') out += '\\';
        out += c;
    }
    return out + "\"";
}

std::string color(glm::vec4 c) {
    return "Color( " + num(c.r) + ", " + num(c.g) + ", " + num(c.b) + ", " + num(c.a) + " )";
}

std::string vec3(glm::vec3 v) {
    return "Vector3( " + num(v.x) + ", " + num(v.y) + ", " + num(v.z) + " )";
}

// Our world to Godot's: z mirrored.
constexpr glm::mat4 kMirror{1, 0, 0, 0, 0, 1, 0, 0, 0, 0, -1, 0, 0, 0, 0, 1};
glm::mat4 mirrored(const glm::mat4& m) {
    return kMirror * m * kMirror;
}
glm::vec3 mirrored(glm::vec3 p) {
    return {p.x, p.y, -p.z};
}

// Godot writes a basis by rows, then the origin.
std::string transform(const glm::mat4& m) {
    std::string s = "Transform( ";
    for (int row = 0; row < 3; ++row)
        for (int col = 0; col < 3; ++col) s += num(m[col][row]) + ", ";
    return s + num(m[3][0]) + ", " + num(m[3][1]) + ", " + num(m[3][2]) + " )";
}

// The scene file: its sub-resources, then its nodes.
class Tscn {
  public:
    // A sub-resource written once for one body of text; its id.
    int resource(const std::string& type, const std::string& body) {
        const std::string key = type + "\n" + body;
        if (auto it = ids_.find(key); it != ids_.end()) return it->second;
        const int id = static_cast<int>(ids_.size()) + 1;
        ids_[key] = id;
        resources_ += "[sub_resource type=\"" + type + "\" id=" + std::to_string(id) + "]\n" + body + "\n";
        return id;
    }
    // The root node, written first whenever it is set.
    void root(const std::string& name, const std::string& type, const std::string& body) {
        root_ = "[node name=" + quoted(name) + " type=\"" + type + "\"]\n" + body + "\n";
    }
    void node(const std::string& name, const std::string& type, const std::string& parent,
              const std::string& body) {
        nodes_ += "[node name=" + quoted(name) + " type=\"" + type + "\"" +
                  (parent.empty() ? "" : " parent=" + quoted(parent)) + "]\n" + body + "\n";
    }
    std::string text(const std::vector<std::string>& external) const {
        std::string head = "[gd_scene load_steps=" + std::to_string(ids_.size() + external.size() + 1) +
                           " format=2]\n\n";
        for (const std::string& e : external) head += e + "\n";
        return head + "\n" + resources_ + root_ + nodes_;
    }

  private:
    std::map<std::string, int> ids_;
    std::string resources_, root_, nodes_;
};

std::string sub(int id) {
    return "SubResource( " + std::to_string(id) + " )";
}

// ---- the world ----

struct World {
    explicit World(Tscn& t) : out(t) {}
    Tscn& out;
    int meshes = 0, translucent = 0, lights = 0, walkers = 0, puffs = 0, worldCanvases = 0;
    std::map<MeshShape, int> byShape;
    std::string walkerList;  // the script's walkers

    // Our shapes' tessellation (engine/backends/sdl/renderer.cpp): a sphere of
    // 10 stacks and 16 slices, a cylinder of 16.
    int mesh(MeshShape shape, glm::vec3 size) {
        switch (shape) {
            case MeshShape::Box:
                return out.resource("CubeMesh", "size = Vector3( 1, 1, 1 )\n");
            case MeshShape::Sphere:
                return out.resource("SphereMesh", "radius = 0.5\nheight = 1.0\nradial_segments = 16\nrings = 9\n");
            case MeshShape::Cylinder:
                return out.resource("CylinderMesh",
                                    "top_radius = 0.5\nbottom_radius = 0.5\nheight = 1.0\n"
                                    "radial_segments = 16\nrings = 0\n");
            case MeshShape::Plane:
                return out.resource("PlaneMesh", "size = Vector2( 1, 1 )\n");
            case MeshShape::Capsule: {
                const float radius = std::abs(size.x) * 0.5f;
                const float body = std::max(std::abs(size.y) - 2.0f * radius, 0.001f);
                return out.resource("CapsuleMesh", "radius = " + num(radius) + "\nmid_height = " + num(body) +
                                                       "\nradial_segments = 16\nrings = 4\n");
            }
        }
        return 0;
    }
    int material(glm::vec4 c) {
        std::string body = "flags_vertex_lighting = true\nalbedo_color = " + color(c) + "\n";
        if (c.a < 1.0f) body = "flags_transparent = true\n" + body;
        return out.resource("SpatialMaterial", body);
    }

    void shapes(engine::Scene& scene) {
        for (engine::Mesh* m : scene.findComponents<engine::Mesh>()) {
            if (!m->isActiveAndEnabled() || m->color.a <= 0.0f) continue;
            // A walker's shapes go under its node, which its script moves.
            const Object* walker = nullptr;
            for (const Object* o = &m->object(); o && !walker; o = o->parent())
                if (auto* a = o->getComponent<engine::NavAgent>(); a && a->isActiveAndEnabled()) walker = o;
            glm::mat4 world = m->transform().worldMatrix();
            std::string parent = ".";
            if (walker) {
                parent = walkerNode(*walker);
                world = glm::translate(glm::mat4(1.0f), -walker->transform().position()) * world;
            }
            glm::mat4 pose;
            if (m->shape == MeshShape::Capsule) {
                // Godot's capsule lies along its z axis.
                pose = mirrored(world) * glm::rotate(glm::mat4(1.0f), glm::radians(90.0f), glm::vec3(1, 0, 0));
            } else {
                glm::vec3 size = m->size;
                if (m->shape == MeshShape::Plane) size.y = 1.0f;
                pose = mirrored(world * glm::scale(glm::mat4(1.0f), size));
            }
            const int mesh = this->mesh(m->shape, m->size), mat = material(m->color);
            out.node("M" + std::to_string(meshes), "MeshInstance", parent,
                     "transform = " + transform(pose) + "\nmesh = " + sub(mesh) + "\nmaterial/0 = " + sub(mat) +
                         "\ncast_shadow = 0\n");
            ++meshes;
            ++byShape[m->shape];
            translucent += m->color.a < 1.0f;
        }
        // The puffs where they are, at their size then, and still: small
        // spheres of few vertices, as ours.
        for (engine::ParticleSystem* ps : scene.findComponents<engine::ParticleSystem>()) {
            if (!ps->isActiveAndEnabled()) continue;
            for (const engine::Particle& p : ps->particles()) {
                const float life = p.lifetime > 0 ? std::clamp(p.age / p.lifetime, 0.0f, 1.0f) : 1.0f;
                const float d = p.size * (1.0f - 0.7f * life);
                const glm::mat4 pose = glm::translate(glm::mat4(1.0f), p.position) * glm::scale(glm::mat4(1.0f), glm::vec3(d));
                const int mesh = out.resource("SphereMesh", "radius = 0.5\nheight = 1.0\nradial_segments = 8\nrings = 4\n");
                out.node("P" + std::to_string(puffs++), "MeshInstance", ".",
                         "transform = " + transform(mirrored(pose)) + "\nmesh = " + sub(mesh) +
                             "\nmaterial/0 = " + sub(material(ps->startColor)) + "\ncast_shadow = 0\n");
            }
        }
        for (engine::Canvas* c : scene.findComponents<engine::Canvas>())
            worldCanvases += c->isRootCanvas() && c->isShown() && c->renderMode == engine::RenderMode::WorldSpace;
    }

    std::map<const Object*, std::string> walkerNodes;
    std::string walkerNode(const Object& o) {
        if (auto it = walkerNodes.find(&o); it != walkerNodes.end()) return it->second;
        const std::string name = "W" + std::to_string(walkers++);
        out.node(name, "Spatial", ".", "transform = " + transform(glm::translate(glm::mat4(1.0f), mirrored(o.transform().position()))) + "\n");
        walkerNodes[&o] = name;
        // Where it set out and its home's side, at its speed.
        const auto* agent = o.getComponent<engine::NavAgent>();
        const glm::vec3 here = o.transform().position();
        glm::vec3 from = here, to = agent->hasPath() ? agent->destination() : here;
        if (const auto* f = o.getComponent<town::FollowMouse>()) {
            from = f->departpossition;
            if (f->gameObjects)
                to = town::FollowMouse::abord(o.scene(), f->gameObjects->transform().position(), from);
        }
        from.y = to.y = here.y;
        if (std::getenv("GODOT_TOWN_VERBOSE"))
            std::fprintf(stderr, "godot_town: walker %s from (%g %g %g) to (%g %g %g), %s\n", o.name().c_str(), from.x,
                         from.y, from.z, to.x, to.y, to.z,
                         agent->hasPath() && !agent->arrived() ? "walking" : "standing");
        // On its way home, or back.
        const bool home = !agent->hasPath() ||
                          glm::distance(agent->destination(), to) <= glm::distance(agent->destination(), from);
        if (!walkerList.empty()) walkerList += ", ";
        walkerList += "[ NodePath( " + quoted(name) + " ), " + vec3(mirrored(from)) + ", " + vec3(mirrored(to)) +
                      ", " + num(agent->speed) + ", " + (home ? "true" : "false") + " ]";
        return name;
    }

    void cameras(engine::Scene& scene) {
        for (engine::Camera* c : scene.findComponents<engine::Camera>()) {
            if (!c->isActiveAndEnabled()) continue;
            const engine::Transform& t = c->transform();
            const glm::mat4 pose = glm::translate(glm::mat4(1.0f), t.position()) * glm::mat4_cast(t.rotation());
            std::string body = "transform = " + transform(mirrored(pose)) + "\ncurrent = true\nnear = " +
                               num(c->nearClipPlane) + "\nfar = " + num(c->farClipPlane) + "\n";
            if (c->orthographic)
                body += "projection = 1\nsize = " + num(2 * c->orthographicSize) + "\n";
            else
                body += "fov = " + num(c->fieldOfView) + "\n";
            out.node("Camera" + std::to_string(cameraCount++), "Camera", ".", body);
        }
    }
    int cameraCount = 0;

    void sceneLights(engine::Scene& scene) {
        for (engine::Light* l : scene.findComponents<engine::Light>()) {
            if (!l->isActiveAndEnabled() || lights == engine::sdl::Renderer::kMaxLights) continue;
            const engine::Transform& t = l->transform();
            const glm::mat4 pose = glm::translate(glm::mat4(1.0f), t.position()) * glm::mat4_cast(t.rotation());
            std::string body = "transform = " + transform(mirrored(pose)) + "\nlight_color = " +
                               color(glm::vec4(glm::vec3(l->color), 1.0f)) +
                               "\nlight_energy = " + num(std::max(l->intensity, 0.0f)) + "\n";
            const std::string name = "Light" + std::to_string(lights++);
            switch (l->type) {
                case engine::LightType::Directional:
                    out.node(name, "DirectionalLight", ".", body);
                    break;
                case engine::LightType::Point:
                    out.node(name, "OmniLight", ".", body + "omni_range = " + num(l->range) + "\n");
                    break;
                case engine::LightType::Spot:
                    out.node(name, "SpotLight", ".",
                             body + "spot_range = " + num(l->range) + "\nspot_angle = " + num(l->spotAngle * 0.5f) + "\n");
                    break;
            }
            // The sun turns about its x axis (mirrored: the other way).
            for (town::DayNuit* d : scene.findComponents<town::DayNuit>()) {
                if (!d->isActiveAndEnabled() || d->sun.get() != l) continue;
                float e = std::fmod(t.eulerAngles().x, 360.0f);
                if (e < 0) e += 360.0f;
                sun = "sun = NodePath( " + quoted(name) + " )\nsun_speed = " + num(-d->vitessePour(e)) + "\n";
            }
        }
    }
    std::string sun;
};

// ---- the interface ----

struct Box {
    float x0, y0, x1, y1;  // window pixels, y down
    bool empty() const { return x1 <= x0 || y1 <= y0; }
    Box cut(const Box& o) const {
        return {std::max(x0, o.x0), std::max(y0, o.y0), std::min(x1, o.x1), std::min(y1, o.y1)};
    }
    bool inside(const Box& o) const { return x0 >= o.x0 && y0 >= o.y0 && x1 <= o.x1 && y1 <= o.y1; }
};

struct Interface {
    explicit Interface(Tscn& t) : out(t) {}
    Tscn& out;
    float top = 720;  // the window's height
    int fills = 0, labels = 0, placeholders = 0, items = 0;
    std::map<int, int> fonts;  // pixel size to its resource
    float scale = 1;

    std::string rectOf(const Box& b) {
        return "margin_left = " + num(b.x0) + "\nmargin_top = " + num(b.y0) + "\nmargin_right = " + num(b.x1) +
               "\nmargin_bottom = " + num(b.y1) + "\nmouse_filter = 2\n";
    }
    Box boxOf(const engine::Rect& r) const {
        return {r.x * scale, top - r.yMax() * scale, r.xMax() * scale, top - r.y * scale};
    }
    // Where an item cut by its clip stands: under a clipping frame of the clip.
    std::string parentFor(const Box& b, const Box& clip) {
        if (b.inside(clip)) return "Interface";
        const std::string name = "Clip" + std::to_string(items++);
        out.node(name, "Control", "Interface", rectOf(clip) + "rect_clip_content = true\n");
        return "Interface/" + name;
    }
    Box local(const Box& b, const std::string& parent, const Box& clip) const {
        if (parent == "Interface") return b;
        return {b.x0 - clip.x0, b.y0 - clip.y0, b.x1 - clip.x0, b.y1 - clip.y0};
    }

    void fill(const Box& b, const Box& clip, glm::vec4 c) {
        const Box shown = b.cut(clip);
        if (shown.empty() || c.a <= 0) return;
        out.node("F" + std::to_string(items++), "ColorRect", "Interface", rectOf(shown) + "color = " + color(c) + "\n");
        ++fills;
    }
    void disc(const Box& b, const Box& clip, glm::vec4 c) {
        const std::string parent = parentFor(b, clip);
        const int style = out.resource("StyleBoxFlat", "bg_color = " + color(c) + "\ncorner_radius_top_left = " +
                                                           num((b.x1 - b.x0) / 2) + "\ncorner_radius_top_right = " +
                                                           num((b.x1 - b.x0) / 2) + "\ncorner_radius_bottom_right = " +
                                                           num((b.x1 - b.x0) / 2) + "\ncorner_radius_bottom_left = " +
                                                           num((b.x1 - b.x0) / 2) + "\n");
        out.node("D" + std::to_string(items++), "Panel", parent,
                 rectOf(local(b, parent, clip)) + "custom_styles/panel = " + sub(style) + "\n");
    }
    void text(const std::string& s, int fontSize, engine::TextAnchor anchor, glm::vec4 c, const Box& b,
              const Box& clip) {
        if (s.empty() || c.a <= 0 || b.cut(clip).empty()) return;
        // The window's font size is the line's height (ascent to descent),
        // Godot's its em, which that font's line is 1.164 of.
        const int pixels = std::max(1, static_cast<int>(std::lround(std::max(fontSize, 1) * scale / 1.164f)));
        int& font = fonts[pixels];
        if (!font) font = out.resource("DynamicFont", "size = " + std::to_string(pixels) + "\nfont_data = ExtResource( 1 )\n");
        const int a = static_cast<int>(anchor);
        const std::string parent = parentFor(b, clip);
        out.node("T" + std::to_string(items++), "Label", parent,
                 rectOf(local(b, parent, clip)) + "custom_fonts/font = " + sub(font) + "\ncustom_colors/font_color = " +
                     color(c) + "\ntext = " + quoted(s) + "\nalign = " + std::to_string(a % 3) +
                     "\nvalign = " + std::to_string(a / 3) + "\nautowrap = true\n");
        ++labels;
    }

    void placeholder(const engine::Placeholder& p, float alpha, const engine::Rect& r, const Box& clip) {
        using Shape = engine::Placeholder::Shape;
        glm::vec4 c = p.color;
        c.a *= alpha;
        ++placeholders;
        const float side = std::min(r.width, r.height);
        const int labelSize = std::clamp(static_cast<int>(r.height * 0.6f), 9, 16);
        const engine::Rect besides{r.x + side + 4, r.y, std::max(r.width - side - 4, 0.0f), r.height};
        const bool roomForLabel = r.width >= side * 2.5f && !p.label.empty();
        auto first = [](const std::string& t) {
            size_t n = 1;
            while (n < t.size() && (static_cast<unsigned char>(t[n]) & 0xC0) == 0x80) ++n;
            std::string f = t.substr(0, n);
            if (n == 1 && f[0] >= 'a' && f[0] <= 'z') f[0] = static_cast<char>(f[0] - 'a' + 'A');
            return f;
        };
        const Box own = clip.cut(boxOf(r));
        switch (p.shape) {
            case Shape::Cross: {
                const engine::Rect sq{roomForLabel ? r.x : r.x + (r.width - side) * 0.5f,
                                      r.y + (r.height - side) * 0.5f, side, side};
                text("×", static_cast<int>(side), engine::TextAnchor::MiddleCenter, c, boxOf(sq), own);
                if (roomForLabel) text(p.label, labelSize, engine::TextAnchor::MiddleLeft, c, boxOf(besides), own);
                break;
            }
            case Shape::Initial: {
                const engine::Rect sq{r.x + (r.width - side) * 0.5f, r.y + (r.height - side) * 0.5f, side, side};
                fill(boxOf(sq), own, {c.r * 0.3f, c.g * 0.3f, c.b * 0.3f, c.a});
                const bool withLabel = side >= 64 && !p.label.empty();
                const engine::Rect letter = withLabel ? engine::Rect{sq.x, sq.y + side * 0.25f, side, side * 0.75f} : sq;
                text(first(p.label), static_cast<int>(side * (withLabel ? 0.45f : 0.7f)),
                     engine::TextAnchor::MiddleCenter, c, boxOf(letter), own);
                if (withLabel)
                    text(p.label, std::clamp(static_cast<int>(side * 0.12f), 10, 16), engine::TextAnchor::MiddleCenter,
                         c, boxOf({sq.x, sq.y + 2, side, side * 0.25f}), own);
                break;
            }
            case Shape::Round: {
                const float d = side * 0.8f;
                const engine::Rect round{roomForLabel ? r.x + side * 0.1f : r.x + (r.width - d) * 0.5f,
                                         r.y + (r.height - d) * 0.5f, d, d};
                disc(boxOf(round), own, c);
                if (roomForLabel) {
                    text(p.label, labelSize, engine::TextAnchor::MiddleLeft, {1, 1, 1, c.a}, boxOf(besides), own);
                } else {
                    const float lum = 0.299f * c.r + 0.587f * c.g + 0.114f * c.b;
                    const glm::vec4 ink = lum > 0.55f ? glm::vec4(0, 0, 0, 0.8f * c.a) : glm::vec4(1, 1, 1, 0.9f * c.a);
                    text(first(p.label), std::max(static_cast<int>(d * 0.6f), 6), engine::TextAnchor::MiddleCenter,
                         ink, boxOf(round), own);
                }
                break;
            }
            case Shape::None:
                break;
        }
    }

    // In hierarchy order, as the window paints a canvas.
    void tree(Object& o, Box clip, const engine::SpritePlaceholders* sprites) {
        if (!o.activeInHierarchy() || clip.empty()) return;
        engine::RectTransform* rt = engine::rectOf(o);
        const engine::Rect r = rt ? rt->rect() : engine::Rect{};
        engine::Mask* mask = nullptr;
        if (rt)
            for (engine::Mask* m : o.getComponents<engine::Mask>())
                if (m->isActiveAndEnabled()) mask = m;
        if (rt && (!mask || mask->showMaskGraphic)) {
            for (size_t i = 0; i < o.componentCount(); ++i) {
                engine::Component* c = o.component(i);
                if (!c->isActiveAndEnabled()) continue;
                if (auto* image = dynamic_cast<engine::Image*>(c)) {
                    if (image->color.a <= 0 || r.width <= 0 || r.height <= 0) continue;
                    if (const engine::Placeholder* p = engine::placeholderOf(*image, sprites)) {
                        placeholder(*p, image->color.a, r, clip);
                    } else if (image->sprite.empty() && image->fillAmount > 0) {
                        Box b = boxOf(r);
                        b.x1 = b.x0 + (b.x1 - b.x0) * std::clamp(image->fillAmount, 0.0f, 1.0f);
                        fill(b, clip, image->color);
                    }
                } else if (auto* t = dynamic_cast<engine::Text*>(c)) {
                    text(t->text, t->fontSize, t->alignment, t->color, boxOf(r), clip);
                }
            }
        }
        const Box inner = mask ? clip.cut(boxOf(r)) : clip;
        for (size_t i = 0; i < o.childCount(); ++i) tree(*o.child(i), inner, sprites);
    }

    // The screen canvases as the window draws them: each camera's, by
    // sorting order, the cameras by depth, then the overlays.
    void canvases(engine::Scene& scene) {
        std::vector<engine::Camera*> cams;
        for (engine::Camera* c : scene.findComponents<engine::Camera>())
            if (c->isActiveAndEnabled()) cams.push_back(c);
        std::stable_sort(cams.begin(), cams.end(), [](auto* a, auto* b) { return a->depth < b->depth; });
        std::vector<engine::Canvas*> shown, overlays;
        for (engine::Canvas* c : scene.findComponents<engine::Canvas>()) {
            if (!c->isRootCanvas() || !c->isShown() || c->renderMode == engine::RenderMode::WorldSpace) continue;
            const bool overlay = c->renderMode == engine::RenderMode::ScreenSpaceOverlay || !c->worldCamera;
            (overlay ? overlays : shown).push_back(c);
        }
        auto bySorting = [](auto* a, auto* b) { return a->sortingOrder < b->sortingOrder; };
        std::stable_sort(shown.begin(), shown.end(), bySorting);
        std::stable_sort(overlays.begin(), overlays.end(), bySorting);
        std::vector<engine::Canvas*> order;
        for (engine::Camera* cam : cams)
            for (engine::Canvas* c : shown)
                if (c->worldCamera.get() == cam) order.push_back(c);
        order.insert(order.end(), overlays.begin(), overlays.end());
        const auto* sprites = scene.system<engine::SpritePlaceholders>();
        top = scene.input().screenSize.y;
        out.node("Interface", "Control", ".",
                 "anchor_right = 1.0\nanchor_bottom = 1.0\nmouse_filter = 2\n");
        for (engine::Canvas* c : order) {
            scale = c->scaleFactor();
            tree(c->object(), {0, 0, scene.input().screenSize.x, top}, sprites);
        }
    }
};

}  // namespace

int main(int argc, char** argv) {
    if (argc < 2) {
        std::fprintf(stderr, "usage: %s OUT.tscn [SECONDS] | --login\n", argv[0]);
        return 2;
    }
    // The login script, for scripts/godot-town.sh to run our client with.
    if (std::string_view(argv[1]) == "--login") {
        std::fputs(kLogin, stdout);
        return 0;
    }
    const fs::path outFile = argv[1];
    const double seconds = argc > 2 ? std::atof(argv[2]) : 14.0;

    std::string error;
    auto scenario = standin::Scenario::load(fs::path(EMPIRE_SOURCE_DIR) / "standin" / "scenarios" / "demo", error);
    if (!scenario) {
        std::fprintf(stderr, "godot_town: %s\n", error.c_str());
        return 1;
    }
    standin::Server server(std::move(*scenario));
    if (!server.start(0, "", error)) {
        std::fprintf(stderr, "godot_town: %s\n", error.c_str());
        return 1;
    }
    const fs::path data = fs::temp_directory_path() / ("godot-town-" + std::to_string(getpid()));
    fs::create_directories(data);
    std::optional<app::Script> script = app::Script::parse(kLogin, error);

    int status = 0;
    std::error_code ec;
    {
        engine::StreamLog log(std::getenv("GODOT_TOWN_VERBOSE") != nullptr);
        engine::Resources resources(fs::path(EMPIRE_SOURCE_DIR) / "resources");
        resources.set("paramettre", server.baseUrl());
        engine::Files files(data);
        engine::Random random;
        engine::CurlTransport transport;
        engine::SceneLoader loader;
        engine::Services services;
        services.transport = &transport;
        services.files = &files;
        services.resources = &resources;
        services.random = &random;
        services.log = &log;
        services.sceneLoader = &loader;
        engine::Scene scene(services);
        app::installSystems(scene);
        scene.input().screenSize = {app::kInterfaceWidth, app::kInterfaceHeight};
        app::buildClient(scene, loader);

        engine::SteadyFrameClock clock;
        engine::FrameLoop loop(clock, 60);
        while (scene.clock().unscaledTime() < seconds) {
            const double dt = loop.beginFrame();
            if (script && script->beforeFrame(scene) == app::Script::Status::Failed) {
                std::fprintf(stderr, "godot_town: %s\n", script->error().c_str());
                status = 1;
                break;
            }
            scene.frame(dt);
            loop.endFrame();
        }
        const Object* header = scene.findPath("Canvas/Header");
        if (status == 0 && (!header || !header->activeInHierarchy() || scene.findComponents<engine::Mesh>().empty())) {
            std::fprintf(stderr, "godot_town: the town was not built\n");
            status = 1;
        }
        if (status == 0) {
            Tscn tscn;
            World world(tscn);
            const int env = tscn.resource(
                "Environment", "background_mode = 1\nbackground_color = " + color(engine::sdl::Painter::kSky) +
                                   "\nambient_light_color = " +
                                   color(glm::vec4(engine::sdl::Painter::kAmbient, 1.0f)) +
                                   "\nambient_light_energy = 1.0\ntonemap_mode = 0\n");
            tscn.node("Environment", "WorldEnvironment", ".", "environment = " + sub(env) + "\n");
            world.cameras(scene);
            world.sceneLights(scene);
            world.shapes(scene);
            Interface ui(tscn);
            ui.canvases(scene);
            tscn.root("Town", "Spatial",
                      "script = ExtResource( 2 )\nwalkers = [ " + world.walkerList + " ]\n" + world.sun);
            std::ofstream(outFile) << tscn.text(
                {"[ext_resource path=\"res://DejaVuSans.ttf\" type=\"DynamicFontData\" id=1]",
                 "[ext_resource path=\"res://town.gd\" type=\"Script\" id=2]"});
            // The window's font, beside the scene.
            fs::copy_file(engine::sdl::FontSet::kFontFile, outFile.parent_path() / "DejaVuSans.ttf",
                          fs::copy_options::overwrite_existing, ec);
            std::printf("godot_town: %s: %d shapes (%d boxes, %d spheres, %d cylinders, %d planes, %d capsules; "
                        "%d see-through), %d walkers, %d lights, %d cameras; the interface: %d fills, %d labels, "
                        "%d placeholders; %d puffs, still; left out: %d world-space canvases\n",
                        outFile.c_str(), world.meshes, world.byShape[MeshShape::Box], world.byShape[MeshShape::Sphere],
                        world.byShape[MeshShape::Cylinder], world.byShape[MeshShape::Plane],
                        world.byShape[MeshShape::Capsule], world.translucent, world.walkers, world.lights,
                        world.cameraCount, ui.fills, ui.labels, ui.placeholders, world.puffs, world.worldCanvases);
        }
    }
    server.stop();
    fs::remove_all(data, ec);
    return status;
}
