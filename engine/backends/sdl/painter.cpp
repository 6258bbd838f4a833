// Sections: camera matrices; the look of controls; painting a canvas (images,
// the placeholders of pictures, texts, sliders, drop-downs, input carets, scroll
// bars); the frame.
#include "engine/backends/sdl/painter.hpp"

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/quaternion.hpp>
#include <cstring>
#include <string>
#include <unordered_map>

#include "engine/core/object.hpp"
#include "engine/core/scene.hpp"
#include "engine/ui/ui.hpp"
#include "engine/world/camera.hpp"
#include "engine/world/light.hpp"
#include "engine/world/mesh.hpp"
#include "engine/world/particle_system.hpp"

namespace engine::sdl {

// ---- Camera matrices --------------------------------------------------------

glm::mat4 viewMatrix(const Camera& camera) {
    const Transform& t = camera.transform();
    // Position and rotation only: rays ignore the camera object's scale too.
    glm::mat4 world = glm::translate(glm::mat4(1.0f), t.position()) * glm::mat4_cast(t.rotation());
    return glm::inverse(world);
}

glm::mat4 projectionMatrix(const Camera& camera) {
    // The camera looks along its +z; OpenGL's depth runs the same way once w
    // is the distance along that axis.
    const float n = camera.nearClipPlane;
    const float f = std::max(camera.farClipPlane, n + 1e-3f);
    const float aspect = camera.aspect();
    glm::mat4 p(0.0f);
    if (camera.orthographic) {
        float size = std::max(camera.orthographicSize, 1e-6f);
        p[0][0] = 1.0f / (size * aspect);
        p[1][1] = 1.0f / size;
        p[2][2] = 2.0f / (f - n);
        p[3][2] = -(f + n) / (f - n);
        p[3][3] = 1.0f;
    } else {
        float tanHalf =
            std::tan(glm::radians(std::clamp(camera.fieldOfView, 1e-3f, 179.0f)) * 0.5f);
        p[0][0] = 1.0f / (tanHalf * aspect);
        p[1][1] = 1.0f / tanHalf;
        p[2][2] = (f + n) / (f - n);
        p[3][2] = -2.0f * f * n / (f - n);
        p[2][3] = 1.0f;
    }
    return p;
}

namespace {

// ---- The look of controls ---------------------------------------------------

// Multipliers of a control's graphic, after the usual colour-tint scheme.
constexpr glm::vec4 kDisabledTint{0.78f, 0.78f, 0.78f, 0.5f};
constexpr glm::vec4 kPressedTint{0.78f, 0.78f, 0.78f, 1.0f};
constexpr glm::vec4 kHighlightTint{0.96f, 0.96f, 0.96f, 1.0f};

ImU32 toColor(glm::vec4 c) {
    return ImGui::ColorConvertFloat4ToU32(ImVec4(c.r, c.g, c.b, c.a));
}

// What the painter knows of the controls this frame.
struct Looks {
    std::unordered_map<const Graphic*, glm::vec4> tints;
    std::unordered_map<const Selectable*, glm::vec4> controlTints;
    std::unordered_map<const Text*, const InputField*> passwordTexts;
    const SpritePlaceholders* sprites = nullptr;
    double time = 0;
};

// The graphic that shows a control's state: its target graphic, or the first
// graphic on its own object.
const Graphic* stateGraphic(const Selectable& s) {
    if (const Graphic* g = s.targetGraphic.get()) return g;
    return s.object().getComponent<Graphic>();
}

// ---- Painting a canvas ------------------------------------------------------

class CanvasPaint {
  public:
    // Draw coordinates: x as on the canvas times `scale`, y downwards from
    // `top` (the screen's height for screen canvases, 0 for world canvases).
    // `scale` is the canvas's screen pixels per canvas pixel; the sizes of
    // texts, strokes and handles follow it. `fills`, when given, receives the
    // opaque plain fills as they show on the screen (clipped, unturned).
    CanvasPaint(ImDrawList& list, const FontSet& fonts, const Looks& looks, float top, bool snap,
                float scale = 1.0f, std::vector<Clip>* fills = nullptr)
        : list_(list), fonts_(fonts), looks_(looks), top_(top), snap_(snap), scale_(scale),
          fills_(fills) {}

    void paintTree(Object& object, Clip clip);
    // Where the nested canvases that sort on their own go, with their clip,
    // in place of being painted with the tree (screen canvases only).
    void setApart(std::vector<std::pair<Object*, Clip>>* apart) { apart_ = apart; }

  private:
    struct Box {
        ImVec2 min, max;
    };
    Box box(const Rect& r) const {
        return {{r.x * scale_, top_ - r.yMax() * scale_}, {r.xMax() * scale_, top_ - r.y * scale_}};
    }
    glm::vec4 tinted(const Graphic& g) const {
        auto it = looks_.tints.find(&g);
        return it == looks_.tints.end() ? g.color : g.color * it->second;
    }
    glm::vec4 controlTint(const Selectable& s) const {
        auto it = looks_.controlTints.find(&s);
        return it == looks_.controlTints.end() ? glm::vec4(1.0f) : it->second;
    }
    float snap(float v) const { return snap_ ? std::round(v) : v; }

    void paintTree(Object& object, Clip clip, bool tourner);
    // `tournee`: for an object that turn() will turn, what its turned box
    // covers, which its placeholder keeps to in place of its box.
    void paintOwnAndChildren(Object& object, RectTransform* rt, const Rect& r, Clip clip,
                             const Box* tournee = nullptr);
    void turn(const glm::quat& rotation, const RectTransform& rt, const Rect& r, int premier);
    // What the box `r` covers once turned by `rotation` about its pivot.
    Box turnedBounds(const glm::quat& rotation, const RectTransform& rt, const Rect& r) const;
    void paintImage(const Image& image, const Rect& r, const Clip& clip, const Box* tournee);
    void paintPlaceholder(const Placeholder& p, float alpha, const Rect& r, const Clip& clip,
                          const Box* tournee);
    // The width in draw units of `text` on one line at `fontSize` canvas units.
    float textWidth(const std::string& text, int fontSize) const {
        const float size = static_cast<float>(std::max(fontSize, 1)) * scale_;
        return fonts_.pick(size)->CalcTextSizeA(size, FLT_MAX, 0.0f, text.c_str()).x;
    }
    // Returns where the last line ends (for a caret), in draw coordinates.
    ImVec2 paintText(const std::string& text, int fontSize, TextAnchor alignment, glm::vec4 color,
                     const Rect& r, const Clip& clip);
    void paintSlider(const Slider& slider, const Rect& r);
    void paintDropdownArrow(const Dropdown& dropdown, const Rect& r);
    void paintCaret(const InputField& field, const Rect& fieldRect, const Clip& clip);
    void paintScrollBars(const ScrollRect& scroll);
    std::string shownText(const Text& t) const {
        auto it = looks_.passwordTexts.find(&t);
        return it == looks_.passwordTexts.end() ? t.text : it->second->displayedText();
    }

    ImDrawList& list_;
    const FontSet& fonts_;
    const Looks& looks_;
    float top_;
    bool snap_;
    float scale_;
    std::vector<Clip>* fills_;
    std::vector<std::pair<Object*, Clip>>* apart_ = nullptr;
    const Object* root_ = nullptr;
    int turned_ = 0;  // turned objects around the one painted: its fills are not where noted
};

template <class T>
T* live(const Object& o) {
    for (T* c : o.getComponents<T>())
        if (c->isActiveAndEnabled()) return c;
    return nullptr;
}

void CanvasPaint::paintTree(Object& object, Clip clip) {
    // The canvas's own rotation is its world matrix's, applied when drawn.
    root_ = &object;
    paintTree(object, clip, false);
}

void CanvasPaint::paintTree(Object& object, Clip clip, bool tourner) {
    if (!object.activeInHierarchy() || clip.empty()) return;
    if (apart_ && &object != root_)
        if (const Canvas* c = live<Canvas>(object); c && c->sortsOnItsOwn()) {
            apart_->emplace_back(&object, clip);
            return;
        }
    RectTransform* rt = rectOf(object);
    const Rect r = rt ? rt->rect() : Rect{};
    const int premierSommet = list_.VtxBuffer.Size;
    const glm::quat rotation = object.transform().localRotation();
    const bool turned = rt && tourner && rotation != glm::quat(1.0f, 0.0f, 0.0f, 0.0f);
    turned_ += turned;
    if (turned) {
        const Box tournee = turnedBounds(rotation, *rt, r);
        paintOwnAndChildren(object, rt, r, clip, &tournee);
    } else {
        paintOwnAndChildren(object, rt, r, clip);
    }
    turned_ -= turned;
    if (turned) turn(rotation, *rt, r, premierSommet);
}

CanvasPaint::Box CanvasPaint::turnedBounds(const glm::quat& rotation, const RectTransform& rt,
                                           const Rect& r) const {
    const glm::vec2 pivot{r.x + rt.pivot().x * r.width, r.y + rt.pivot().y * r.height};
    Box b{{FLT_MAX, FLT_MAX}, {-FLT_MAX, -FLT_MAX}};
    for (glm::vec2 coin : {r.min(), r.max(), glm::vec2(r.x, r.yMax()), glm::vec2(r.xMax(), r.y)}) {
        const glm::vec3 t = rotation * glm::vec3(coin - pivot, 0.0f);
        const ImVec2 p{(pivot.x + t.x) * scale_, top_ - (pivot.y + t.y) * scale_};
        b.min = {std::min(b.min.x, p.x), std::min(b.min.y, p.y)};
        b.max = {std::max(b.max.x, p.x), std::max(b.max.y, p.y)};
    }
    return b;
}

// A UI object's rotation turns what it and its children drew about its pivot
// (a child's own rotation was applied first). The clip rectangles stay.
void CanvasPaint::turn(const glm::quat& rotation, const RectTransform& rt, const Rect& r, int premier) {
    if (rotation == glm::quat(1.0f, 0.0f, 0.0f, 0.0f)) return;
    const glm::vec2 pivot{r.x + rt.pivot().x * r.width, r.y + rt.pivot().y * r.height};
    const ImVec2 centre{pivot.x * scale_, top_ - pivot.y * scale_};
    for (int i = premier; i < list_.VtxBuffer.Size; ++i) {
        ImVec2& pos = list_.VtxBuffer[i].pos;
        // Draw coordinates run down; the rotation is in the canvas's, up.
        const glm::vec3 tourne = rotation * glm::vec3(pos.x - centre.x, centre.y - pos.y, 0.0f);
        pos = {centre.x + tourne.x, centre.y - tourne.y};
    }
}

void CanvasPaint::paintOwnAndChildren(Object& object, RectTransform* rt, const Rect& r, Clip clip,
                                      const Box* tournee) {
    Mask* mask = rt ? live<Mask>(object) : nullptr;

    list_.PushClipRect(clip.min, clip.max, false);
    if (rt && (!mask || mask->showMaskGraphic)) {
        for (size_t i = 0; i < object.componentCount(); ++i) {
            Component* c = object.component(i);
            if (!c->isActiveAndEnabled()) continue;
            if (auto* image = dynamic_cast<Image*>(c)) {
                paintImage(*image, r, clip, tournee);
            } else if (auto* text = dynamic_cast<Text*>(c)) {
                paintText(shownText(*text), text->fontSize, text->alignment, tinted(*text), r,
                          clip);
            }
        }
    }
    if (rt) {
        if (auto* slider = live<Slider>(object)) paintSlider(*slider, r);
        if (auto* dropdown = live<Dropdown>(object)) paintDropdownArrow(*dropdown, r);
    }
    list_.PopClipRect();

    Clip inner = clip;
    if (mask) {
        Box b = box(r);
        inner = clip.intersect({b.min, b.max});
    }
    for (size_t i = 0; i < object.childCount(); ++i) paintTree(*object.child(i), inner, true);

    if (rt) {
        list_.PushClipRect(clip.min, clip.max, false);
        if (auto* field = live<InputField>(object)) paintCaret(*field, r, inner);
        if (auto* scroll = live<ScrollRect>(object)) paintScrollBars(*scroll);
        if (auto* s = live<Selectable>(object); s && s->isSelected() && s->interactable) {
            // Just outside the control, so that it hides none of it.
            const float epaisseur = std::max(2.0f * scale_, 2.0f);
            const float ecart = epaisseur * 0.5f + 1.0f;
            const Box b = box(r);
            list_.AddRect({b.min.x - ecart, b.min.y - ecart}, {b.max.x + ecart, b.max.y + ecart},
                          toColor(Painter::kSelectionFrame), 0.0f, 0, epaisseur);
        }
        list_.PopClipRect();
    }
}

void CanvasPaint::paintImage(const Image& image, const Rect& r, const Clip& clip,
                             const Box* tournee) {
    glm::vec4 color = tinted(image);
    if (color.a <= 0.0f || r.width <= 0 || r.height <= 0) return;
    // No pictures ship with the project: an image with a sprite shows its
    // placeholder, or nothing, never the sprite's name.
    if (const Placeholder* p = placeholderOf(image, looks_.sprites)) {
        paintPlaceholder(*p, color.a, r, clip, tournee);
        return;
    }
    if (!image.sprite.empty()) return;
    Box b = box(r);
    // A filled image shows its first part, left to right.
    float fill = std::clamp(image.fillAmount, 0.0f, 1.0f);
    ImVec2 max{b.min.x + (b.max.x - b.min.x) * fill, b.max.y};
    if (fill <= 0.0f) return;
    const ImVec2 from{snap(b.min.x), snap(b.min.y)}, to{snap(max.x), snap(max.y)};
    list_.AddRectFilled(from, to, toColor(color));
    if (fills_ && !turned_ && color.a >= 1.0f) {
        const Clip shown = clip.intersect({from, to});
        if (!shown.empty()) fills_->push_back(shown);
    }
}

// The first UTF-8 character of a text, upper-cased when it is a plain letter.
std::string firstLetter(const std::string& text) {
    if (text.empty()) return {};
    size_t n = 1;
    while (n < text.size() && (static_cast<unsigned char>(text[n]) & 0xC0) == 0x80) ++n;
    std::string out = text.substr(0, n);
    if (n == 1 && out[0] >= 'a' && out[0] <= 'z') out[0] = static_cast<char>(out[0] - 'a' + 'A');
    return out;
}

void CanvasPaint::paintPlaceholder(const Placeholder& p, float alpha, const Rect& r,
                                   const Clip& clip, const Box* tournee) {
    // The clip rectangles stay as the drawing turns: a turned placeholder
    // keeps to what its turned box covers, so that none of it is cut.
    Box inside = tournee ? *tournee : box(r);
    Clip own = clip.intersect({inside.min, inside.max});
    if (own.empty()) return;
    list_.PushClipRect(own.min, own.max, false);
    glm::vec4 color = p.color;
    color.a *= alpha;
    const ImU32 col = toColor(color);
    // Canvas units: the square the shape takes and the label's size.
    const float side = std::min(r.width, r.height);
    const float stroke = std::max(1.5f, side * 0.12f) * scale_;
    const Rect besides{r.x + side + 4, r.y, std::max(r.width - side - 4, 0.0f), r.height};
    // The label beside the shape keeps to one line: smaller, down to 9 units,
    // where its words would not fit the room left (wrapped, a word too long
    // for its line is broken between two letters).
    int labelSize = std::clamp(static_cast<int>(r.height * 0.6f), 9, 16);
    while (labelSize > 9 && textWidth(p.label, labelSize) > besides.width * scale_) --labelSize;
    const bool roomForLabel = r.width >= side * 2.5f && !p.label.empty();

    switch (p.shape) {
        case Placeholder::Shape::Cross: {
            const Rect square{roomForLabel ? r.x : r.x + (r.width - side) * 0.5f,
                              r.y + (r.height - side) * 0.5f, side, side};
            const Box sq = box(square);
            const float m = (sq.max.x - sq.min.x) * 0.2f;
            list_.AddLine({sq.min.x + m, sq.min.y + m}, {sq.max.x - m, sq.max.y - m}, col, stroke);
            list_.AddLine({sq.max.x - m, sq.min.y + m}, {sq.min.x + m, sq.max.y - m}, col, stroke);
            if (roomForLabel)
                paintText(p.label, labelSize, TextAnchor::MiddleLeft, color, besides, own);
            break;
        }
        case Placeholder::Shape::Initial: {
            const Rect sq{r.x + (r.width - side) * 0.5f, r.y + (r.height - side) * 0.5f, side,
                          side};
            const Box b = box(sq);
            list_.AddRectFilled(b.min, b.max,
                                toColor({color.r * 0.3f, color.g * 0.3f, color.b * 0.3f, color.a}));
            list_.AddRect(b.min, b.max, col, 0.0f, 0, std::max(1.0f, side * 0.05f) * scale_);
            // A large frame has room for the whole label under its letter.
            const bool withLabel = side >= 64 && !p.label.empty();
            const Rect letter =
                withLabel ? Rect{sq.x, sq.y + side * 0.25f, side, side * 0.75f} : sq;
            paintText(firstLetter(p.label), static_cast<int>(side * (withLabel ? 0.45f : 0.7f)),
                      TextAnchor::MiddleCenter, color, letter, own);
            if (withLabel)
                paintText(p.label, std::clamp(static_cast<int>(side * 0.12f), 10, 16),
                          TextAnchor::MiddleCenter, color, {sq.x, sq.y + 2, side, side * 0.25f},
                          own);
            break;
        }
        case Placeholder::Shape::Round: {
            const float d = side * 0.8f;
            const Rect disc{roomForLabel ? r.x + side * 0.1f : r.x + (r.width - d) * 0.5f,
                            r.y + (r.height - d) * 0.5f, d, d};
            const Box b = box(disc);
            const ImVec2 centre{(b.min.x + b.max.x) * 0.5f, (b.min.y + b.max.y) * 0.5f};
            list_.AddCircleFilled(centre, (b.max.x - b.min.x) * 0.5f, col, 24);
            if (roomForLabel) {
                paintText(p.label, labelSize, TextAnchor::MiddleLeft, {1, 1, 1, color.a}, besides,
                          own);
            } else {
                const float lum = 0.299f * color.r + 0.587f * color.g + 0.114f * color.b;
                const glm::vec4 ink = lum > 0.55f ? glm::vec4(0, 0, 0, 0.8f * color.a)
                                                  : glm::vec4(1, 1, 1, 0.9f * color.a);
                paintText(firstLetter(p.label), std::max(static_cast<int>(d * 0.6f), 6),
                          TextAnchor::MiddleCenter, ink, disc, own);
            }
            break;
        }
        case Placeholder::Shape::None:
            break;
    }
    list_.PopClipRect();
}

ImVec2 CanvasPaint::paintText(const std::string& text, int fontSize, TextAnchor alignment,
                              glm::vec4 color, const Rect& r, const Clip& clip) {
    const float size = static_cast<float>(std::max(fontSize, 1)) * scale_;
    ImFont* font = fonts_.pick(size);
    const float scale = size / font->FontSize;
    const float lineHeight = size;
    const Box b = box(r);
    const float boxWidth = b.max.x - b.min.x, boxHeight = b.max.y - b.min.y;
    const float wrap = boxWidth > 0 ? boxWidth : FLT_MAX;

    // Lines: the paragraphs, each wrapped to the rectangle's width.
    std::vector<std::pair<const char*, const char*>> lines;
    const char* s = text.data();
    const char* end = s + text.size();
    while (true) {
        const char* paragraphEnd = std::find(s, end, '\n');
        if (s == paragraphEnd) lines.emplace_back(s, s);
        while (s < paragraphEnd) {
            const char* e = font->CalcWordWrapPositionA(scale, s, paragraphEnd, wrap);
            if (e <= s) {  // a single glyph wider than the rectangle
                e = s + 1;
                while (e < paragraphEnd && (static_cast<unsigned char>(*e) & 0xC0) == 0x80) ++e;
            }
            lines.emplace_back(s, e);
            s = e;
            while (s < paragraphEnd && *s == ' ') ++s;
        }
        if (paragraphEnd == end) break;
        s = paragraphEnd + 1;
    }

    const float total = lineHeight * static_cast<float>(lines.size());
    float y = b.min.y;
    switch (alignment) {
        case TextAnchor::MiddleLeft:
        case TextAnchor::MiddleCenter:
        case TextAnchor::MiddleRight:
            y = b.min.y + (boxHeight - total) * 0.5f;
            break;
        case TextAnchor::LowerLeft:
        case TextAnchor::LowerCenter:
        case TextAnchor::LowerRight:
            y = b.max.y - total;
            break;
        default:
            break;
    }
    const ImU32 col = toColor(color);
    const ImVec4 fine = clip.asVec4();
    ImVec2 pen{b.min.x, y};
    for (auto [ls, le] : lines) {
        float width = font->CalcTextSizeA(size, FLT_MAX, 0.0f, ls, le).x;
        float x = b.min.x;
        switch (alignment) {
            case TextAnchor::UpperCenter:
            case TextAnchor::MiddleCenter:
            case TextAnchor::LowerCenter:
                x = b.min.x + (boxWidth - width) * 0.5f;
                break;
            case TextAnchor::UpperRight:
            case TextAnchor::MiddleRight:
            case TextAnchor::LowerRight:
                x = b.max.x - width;
                break;
            default:
                break;
        }
        if (color.a > 0.0f && le > ls)
            list_.AddText(font, size, {snap(x), snap(y)}, col, ls, le, 0.0f, &fine);
        pen = {x + width, y};
        y += lineHeight;
    }
    return pen;
}

void CanvasPaint::paintSlider(const Slider& slider, const Rect& r) {
    // The model keeps only the value; the window draws the track, the filled
    // part and the handle across the slider's rectangle, minimum on the left.
    const Box b = box(r);
    const glm::vec4 tint = controlTint(slider);
    // The handle's centre runs where the model reads the pointer.
    const float knob = std::min(Slider::handleRadius(r.height), r.width * 0.5f) * scale_;
    const float trackHalf = std::clamp(r.height * 0.15f, 1.0f, 4.0f) * scale_;
    const float cy = (b.min.y + b.max.y) * 0.5f;
    const float left = b.min.x + knob, right = std::max(b.max.x - knob, left);
    const float x = left + (right - left) * std::clamp(slider.normalizedValue(), 0.0f, 1.0f);
    list_.AddRectFilled({left, cy - trackHalf}, {right, cy + trackHalf},
                        toColor(glm::vec4(0.72f, 0.72f, 0.74f, 1) * tint), trackHalf);
    list_.AddRectFilled({left, cy - trackHalf}, {x, cy + trackHalf},
                        toColor(glm::vec4(0.26f, 0.52f, 0.86f, 1) * tint), trackHalf);
    list_.AddCircleFilled({x, cy}, knob, toColor(glm::vec4(0.97f, 0.97f, 0.97f, 1) * tint));
    list_.AddCircle({x, cy}, knob, toColor(glm::vec4(0.3f, 0.3f, 0.32f, 1) * tint), 0,
                    1.5f * scale_);
}

void CanvasPaint::paintDropdownArrow(const Dropdown& dropdown, const Rect& r) {
    const Box b = box(r);
    const float half = std::clamp(r.height * 0.15f, 3.0f, 8.0f) * scale_;
    const float cx = b.max.x - half * 2.5f;
    const float cy = (b.min.y + b.max.y) * 0.5f;
    const ImU32 col = toColor(glm::vec4(0.2f, 0.2f, 0.22f, 1) * controlTint(dropdown));
    if (dropdown.isExpanded())
        list_.AddTriangleFilled({cx - half, cy + half * 0.5f}, {cx + half, cy + half * 0.5f},
                                {cx, cy - half * 0.5f}, col);
    else
        list_.AddTriangleFilled({cx - half, cy - half * 0.5f}, {cx + half, cy - half * 0.5f},
                                {cx, cy + half * 0.5f}, col);
}

void CanvasPaint::paintCaret(const InputField& field, const Rect& fieldRect, const Clip& clip) {
    if (!field.isSelected() || !field.isInteractable()) return;
    // Blinks twice a second on the unscaled clock (a paused game still types).
    if (static_cast<long long>(looks_.time * 2.0) % 2 != 0) return;
    const Text* t = field.textComponent.get();
    glm::vec4 color{0.1f, 0.1f, 0.1f, 1.0f};
    ImVec2 at;
    float height;
    if (t && t->object().activeInHierarchy() && rectOf(t->object())) {
        height = static_cast<float>(std::max(t->fontSize, 1)) * scale_;
        color = t->color;
        Rect tr = rectOf(t->object())->rect();
        at = paintText(field.displayedText(), t->fontSize, t->alignment, glm::vec4(0.0f), tr, clip);
        if (field.text.empty()) {
            // Nothing typed: the caret stands where the first character will.
            Box tb = box(tr);
            at.y = std::clamp(at.y, tb.min.y, std::max(tb.min.y, tb.max.y - height));
        }
    } else {
        height = std::min(fieldRect.height * 0.6f, 20.0f) * scale_;
        Box fb = box(fieldRect);
        at = {fb.min.x + 4.0f * scale_, (fb.min.y + fb.max.y - height) * 0.5f};
    }
    const float stroke = std::max(1.5f * scale_, 1.0f);
    list_.AddRectFilled({snap(at.x) + 1, at.y}, {snap(at.x) + 1 + stroke, at.y + height},
                        toColor(color));
}

void CanvasPaint::paintScrollBars(const ScrollRect& scroll) {
    const RectTransform* content = scroll.content.get();
    if (!content || !content->object().activeInHierarchy()) return;
    const Rect view = scroll.viewRect();
    const Rect inner = content->rect();
    // Mid grey reads on dark lists and on light ones.
    const ImU32 thumbColor = toColor({0.6f, 0.6f, 0.6f, 0.8f});
    const Box v = box(view);
    const float k = scale_;
    if (scroll.vertical && inner.height > view.height + 0.5f) {
        float length = std::max(view.height * view.height / inner.height, 12.0f);
        float position = std::clamp(scroll.verticalNormalizedPosition(), 0.0f, 1.0f);
        float top = v.min.y + (1.0f - position) * (view.height - length) * k;
        list_.AddRectFilled({v.max.x - 6 * k, top}, {v.max.x - 2 * k, top + length * k}, thumbColor,
                            2.0f * k);
    }
    if (scroll.horizontal && inner.width > view.width + 0.5f) {
        float length = std::max(view.width * view.width / inner.width, 12.0f);
        float position = std::clamp(scroll.horizontalNormalizedPosition(), 0.0f, 1.0f);
        float left = v.min.x + position * (view.width - length) * k;
        list_.AddRectFilled({left, v.max.y - 6 * k}, {left + length * k, v.max.y - 2 * k},
                            thumbColor, 2.0f * k);
    }
}

bool isOverlay(const Canvas& c) {
    return c.renderMode == RenderMode::ScreenSpaceOverlay ||
           (c.renderMode == RenderMode::ScreenSpaceCamera && !c.worldCamera);
}

void sortBySortingOrder(std::vector<Canvas*>& canvases) {
    std::stable_sort(canvases.begin(), canvases.end(), [](const Canvas* a, const Canvas* b) {
        return a->sortingOrder < b->sortingOrder;
    });
}

Looks lookOfControls(Scene& scene, const Selectable* pressed, const Selectable* hovered) {
    Looks looks;
    looks.time = scene.clock().unscaledTime();
    for (Selectable* s : scene.findComponents<Selectable>()) {
        if (!s->isActiveAndEnabled()) continue;
        glm::vec4 tint(1.0f);
        if (!s->interactable)
            tint = kDisabledTint;
        else if (s == pressed && s == hovered)
            tint = kPressedTint;
        else if (s == hovered || s->isSelected())
            tint = kHighlightTint;
        looks.controlTints[s] = tint;
        if (const Graphic* g = stateGraphic(*s)) looks.tints[g] = tint;
        if (auto* field = dynamic_cast<InputField*>(s); field && field->password)
            if (const Text* t = field->textComponent.get()) looks.passwordTexts[t] = field;
    }
    return looks;
}

}  // namespace

// ---- The frame --------------------------------------------------------------

ImDrawList& Painter::nextList() {
    if (listsUsed_ == lists_.size())
        lists_.push_back(std::make_unique<ImDrawList>(ImGui::GetDrawListSharedData()));
    ImDrawList& list = *lists_[listsUsed_++];
    list._ResetForNewFrame();
    list.PushTextureID(ImGui::GetIO().Fonts->TexID);
    return list;
}

void Painter::reset() {
    lists_.clear();
    listsUsed_ = 0;
    drewOnce_ = false;
    pressed_ = {};
    hovered_ = {};
}

void Painter::followPointer(Scene& scene) {
    const Input& input = scene.input();
    EventSystem* events = EventSystem::of(scene);
    if (!events) {
        pressed_ = {};
        hovered_ = {};
        return;
    }
    // What a press would reach: a list's gap hides the control behind it.
    auto controlAt = [&](glm::vec2 point) -> Selectable* {
        Object* hit = events->hitObject(scene, point);
        return hit ? handlerAbove<Selectable>(hit) : nullptr;
    };
    Selectable* over = controlAt(input.pointerPosition());
    hovered_ = over ? Ref<Selectable>(*over) : Ref<Selectable>();
    if (input.pointerPressed()) pressed_ = hovered_;
    if (!input.pointerHeld()) pressed_ = {};
}

namespace {

// A capsule of the given diameters and height: a cylinder between two spheres.
void addCapsule(std::vector<PaintedShape>& out, const glm::mat4& world, glm::vec3 size, glm::vec4 color) {
    const float radius = std::abs(size.x) * 0.5f;
    const float body = std::max(std::abs(size.y) - 2.0f * radius, 0.0f);
    const glm::vec3 ball(size.x, (std::abs(size.x) + std::abs(size.z)) * 0.5f, size.z);
    out.push_back({MeshShape::Cylinder,
                   MeshInstance::of(world * glm::scale(glm::mat4(1.0f), glm::vec3(size.x, body, size.z)), color)});
    for (float end : {-0.5f, 0.5f}) {
        glm::mat4 at = glm::translate(glm::mat4(1.0f), glm::vec3(0, end * body, 0));
        out.push_back(
            {MeshShape::Sphere, MeshInstance::of(world * at * glm::scale(glm::mat4(1.0f), ball), color)});
    }
}

// A 64-bit digest of a frame's contents, fed field by field (never whole
// structs, whose padding holds no defined bytes).
class Digest {
  public:
    void bytes(const void* data, size_t n) {
        const auto* p = static_cast<const unsigned char*>(data);
        while (n >= 8) {
            uint64_t w;
            std::memcpy(&w, p, 8);
            mix(w);
            p += 8;
            n -= 8;
        }
        uint64_t tail = n;
        for (size_t i = 0; i < n; ++i) tail = (tail << 8) | p[i];
        mix(tail);
    }
    template <class T>
    void value(const T& v) {
        bytes(&v, sizeof v);
    }
    uint64_t result() const { return h_; }

  private:
    void mix(uint64_t w) {
        h_ ^= w + 0x9e3779b97f4a7c15ull + (h_ << 6) + (h_ >> 2);
        h_ *= 0xff51afd7ed558ccdull;
        h_ ^= h_ >> 32;
    }
    uint64_t h_ = 0xcbf29ce484222325ull;
};

void digestList(Digest& d, const ImDrawList& list) {
    d.value(list.VtxBuffer.Size);
    d.bytes(list.VtxBuffer.Data, size_t(list.VtxBuffer.Size) * sizeof(ImDrawVert));
    d.value(list.IdxBuffer.Size);
    d.bytes(list.IdxBuffer.Data, size_t(list.IdxBuffer.Size) * sizeof(ImDrawIdx));
    for (const ImDrawCmd& cmd : list.CmdBuffer) {
        d.value(cmd.ClipRect);
        d.value(cmd.TextureId);
        d.value(cmd.VtxOffset);
        d.value(cmd.IdxOffset);
        d.value(cmd.ElemCount);
    }
}

}  // namespace

bool Painter::writeDown(Scene& scene, int width, int height, bool force) {
    record(scene, width, height);
    planDigest_ = digestOfPlan(width, height);
    return force || !drewOnce_ || planDigest_ != lastDigest_;
}

void Painter::draw() {
    submit(planWidth_, planHeight_);
    lastDigest_ = planDigest_;
    drewOnce_ = true;
}

bool Painter::repaint() {
    if (!drewOnce_) return false;
    submit(planWidth_, planHeight_);
    return true;
}

// ---- Writing a frame down ------------------------------------------------

namespace {

// Every enabled camera on an active object, by increasing depth.
std::vector<Camera*> camerasByDepth(Scene& scene) {
    std::vector<Camera*> cameras;
    for (Camera* c : scene.findComponents<Camera>())
        if (c->isActiveAndEnabled()) cameras.push_back(c);
    std::stable_sort(cameras.begin(), cameras.end(),
                     [](const Camera* a, const Camera* b) { return a->depth < b->depth; });
    return cameras;
}

// Window pixels, top-left origin, to clip space.
glm::mat4 screenToClipOf(float w, float h) {
    glm::mat4 m(1.0f);
    m[0][0] = 2.0f / w;
    m[1][1] = -2.0f / h;
    m[3][0] = -1.0f;
    m[3][1] = 1.0f;
    return m;
}

}  // namespace

struct Painter::Frame {
    const Looks& looks;
    float w, h;  // the window, in pixels
    glm::mat4 screenToClip;
};

Painter::Canvases Painter::shownCanvases(Scene& scene) {
    Canvases out;
    for (Canvas* c : scene.findComponents<Canvas>()) {
        out.rank.emplace(c, out.rank.size());
        if (!c->isRootCanvas() || !c->isShown()) continue;
        if (isOverlay(*c))
            out.overlays.push_back(c);
        else if (c->renderMode == RenderMode::WorldSpace)
            out.world.push_back(c);
        else
            out.camera.push_back(c);
    }
    sortBySortingOrder(out.overlays);
    sortBySortingOrder(out.camera);
    return out;
}

namespace {

// Whether the fills together cover the whole w x h window. The largest few
// decide: the interface's backgrounds are what covers the world, and leaving
// out a small fill can only make the answer no, which draws the world as
// before. A cover is found strip by strip between the fills' vertical edges.
bool coverWindow(std::vector<Clip> fills, float w, float h) {
    constexpr size_t kMost = 24;
    std::erase_if(fills, [&](Clip& c) {
        c = c.intersect({{0, 0}, {w, h}});
        return c.empty();
    });
    auto area = [](const Clip& c) { return (c.max.x - c.min.x) * (c.max.y - c.min.y); };
    if (fills.size() > kMost) {
        std::nth_element(fills.begin(), fills.begin() + kMost, fills.end(),
                         [&](const Clip& a, const Clip& b) { return area(a) > area(b); });
        fills.resize(kMost);
    }
    float total = 0;
    for (const Clip& c : fills) total += area(c);
    if (total < w * h) return false;
    std::vector<float> edges{0.0f, w};
    for (const Clip& c : fills) edges.insert(edges.end(), {c.min.x, c.max.x});
    std::sort(edges.begin(), edges.end());
    edges.erase(std::unique(edges.begin(), edges.end()), edges.end());
    std::vector<std::pair<float, float>> spans;
    for (size_t i = 0; i + 1 < edges.size(); ++i) {
        const float x0 = edges[i], x1 = edges[i + 1];
        spans.clear();
        for (const Clip& c : fills)
            if (c.min.x <= x0 && c.max.x >= x1) spans.emplace_back(c.min.y, c.max.y);
        std::sort(spans.begin(), spans.end());
        float reached = 0;
        for (const auto& [y0, y1] : spans) {
            if (y0 > reached) break;
            reached = std::max(reached, y1);
        }
        if (reached < h) return false;
    }
    return true;
}

}  // namespace

void Painter::record(Scene& scene, int width, int height) {
    planWidth_ = width;
    planHeight_ = height;
    listsUsed_ = 0;
    plan_.steps.clear();
    plan_.shapes.clear();
    plan_.lights.clear();
    followPointer(scene);
    Looks looks = lookOfControls(scene, pressed_.get(), hovered_.get());
    looks.sprites = scene.system<SpritePlaceholders>();

    const std::vector<Camera*> cameras = camerasByDepth(scene);
    const Canvases canvases = shownCanvases(scene);
    plan_.clear = cameras.empty() ? kBackground : kSky;
    Frame frame{looks, static_cast<float>(std::max(width, 1)),
                static_cast<float>(std::max(height, 1)), glm::mat4(1.0f)};
    frame.screenToClip = screenToClipOf(frame.w, frame.h);

    // The screen canvases are painted first, so that their opaque fills tell
    // what of the world shows. What the canvases drawn after it cover whole
    // is left out: the overlays, and each camera's canvases with the
    // cameras' after it, cover what was drawn before them. So a screen that
    // covers the window stops the world's drawing, and the world's changes
    // (walkers, particles) no longer change the frame.
    const size_t n = cameras.size();
    std::vector<std::vector<PaintedList>> byCamera(n);
    std::vector<PaintedList> overlays;
    std::vector<std::vector<Clip>> fills(n + 1);
    for (Canvas* c : canvases.overlays) paintScreenCanvas(*c, frame, canvases, fills[n], overlays);
    for (size_t i = 0; i < n; ++i)
        for (Canvas* c : canvases.camera)
            if (c->worldCamera.get() == cameras[i])
                paintScreenCanvas(*c, frame, canvases, fills[i], byCamera[i]);
    // A nested canvas that sorts on its own goes among the root canvases by
    // its order, as the event system hits it.
    auto trier = [](std::vector<PaintedList>& lists) {
        std::stable_sort(
            lists.begin(), lists.end(), [](const PaintedList& a, const PaintedList& b) {
                return a.sortingOrder != b.sortingOrder ? a.sortingOrder < b.sortingOrder
                                                        : a.rank < b.rank;
            });
    };
    trier(overlays);
    for (std::vector<PaintedList>& lists : byCamera) trier(lists);
    // Cameras from shapesFrom on draw their shapes and world canvases, from
    // canvasesFrom on their screen canvases.
    size_t shapesFrom = 0, canvasesFrom = 0;
    std::vector<Clip> after;
    for (size_t g = n + 1; g-- > 0;) {
        after.insert(after.end(), fills[g].begin(), fills[g].end());
        if (fills[g].empty() || !coverWindow(after, frame.w, frame.h)) continue;
        shapesFrom = g == n ? n : g + 1;
        canvasesFrom = g;
        break;
    }

    recordLights(scene);
    if (shapesFrom < n) recordShapes(scene);
    bool first = true;
    for (size_t i = canvasesFrom; i < n; ++i) {
        if (!first) plan_.steps.push_back(Step{Step::Kind::ClearDepth});
        first = false;
        if (i >= shapesFrom) recordCamera(*cameras[i], canvases, frame);
        for (const PaintedList& l : byCamera[i]) addList(l.list, frame.screenToClip, true);
    }
    for (const PaintedList& l : overlays) addList(l.list, frame.screenToClip, true);
}

void Painter::addList(size_t list, const glm::mat4& toClip, bool scissor, bool overWorld) {
    Step s;
    s.kind = Step::Kind::List;
    s.first = list;
    s.matrix = toClip;
    s.scissor = scissor;
    s.overWorld = overWorld;
    plan_.steps.push_back(s);
}

void Painter::paintScreenCanvas(Canvas& canvas, const Frame& frame, const Canvases& canvases,
                                std::vector<Clip>& fills, std::vector<PaintedList>& out) {
    std::vector<std::pair<Object*, Clip>> apart{
        {&canvas.object(), Clip{{0, 0}, {frame.w, frame.h}}}};
    // The root first, then each nested canvas it set apart, with the clip of
    // the masks above it; those may set others apart in turn.
    for (size_t i = 0; i < apart.size(); ++i) {
        auto [object, clip] = apart[i];
        const Canvas* c = i == 0 ? &canvas : object->getComponent<Canvas>();
        ImDrawList& list = nextList();
        CanvasPaint paint(list, fonts_, frame.looks, frame.h, true, canvas.scaleFactor(), &fills);
        paint.setApart(&apart);
        paint.paintTree(*object, clip);
        const auto rank = canvases.rank.find(c);
        out.push_back(
            {c->sortingOrder, rank == canvases.rank.end() ? 0 : rank->second, listsUsed_ - 1});
    }
}

void Painter::recordLights(Scene& scene) {
    for (Light* l : scene.findComponents<Light>()) {
        if (!l->isActiveAndEnabled() || plan_.lights.size() == Renderer::kMaxLights) continue;
        LightData d;
        d.color = glm::vec3(l->color) * std::max(l->intensity, 0.0f);
        const Transform& t = l->transform();
        if (l->type == LightType::Directional) {
            d.position = glm::vec4(-glm::normalize(t.forward()), 0.0f);
        } else {
            d.position = glm::vec4(t.position(), 1.0f);
            d.range = std::max(l->range, 0.0f);
            if (l->type == LightType::Spot) {
                d.spotCos = std::cos(glm::radians(std::clamp(l->spotAngle, 0.0f, 179.0f)) * 0.5f);
                d.spotAxis = glm::normalize(t.forward());
            }
        }
        plan_.lights.push_back(d);
    }
}

// The world's shapes, the same for every camera: the opaque ones by shape,
// each shape in one draw; then the see-through ones (and the puffs) in their
// order, over what they let through, a draw for each run of one shape.
void Painter::recordShapes(Scene& scene) {
    std::vector<PaintedShape> translucent;
    auto add = [&](MeshShape shape, const MeshInstance& i, bool puff = false) {
        if (i.color.a >= 1.0f)
            plan_.shapes.push_back({shape, i, puff});
        else
            translucent.push_back({shape, i, puff});
    };
    std::vector<PaintedShape> capsule;
    for (Mesh* m : scene.findComponents<Mesh>()) {
        if (!m->isActiveAndEnabled() || m->color.a <= 0.0f) continue;
        glm::vec3 size = m->size;
        if (m->shape == MeshShape::Capsule) {
            capsule.clear();
            addCapsule(capsule, m->transform().worldMatrix(), size, m->color);
            for (const PaintedShape& part : capsule) add(part.shape, part.instance);
            continue;
        }
        if (m->shape == MeshShape::Plane) size.y = 1.0f;
        add(m->shape,
            MeshInstance::of(m->transform().worldMatrix() * glm::scale(glm::mat4(1.0f), size),
                             m->color));
    }
    // Puffs: small lit spheres that shrink as they age.
    for (ParticleSystem* ps : scene.findComponents<ParticleSystem>()) {
        if (!ps->isActiveAndEnabled() || ps->particleCount() == 0) continue;
        for (const Particle& p : ps->particles()) {
            float life = p.lifetime > 0 ? std::clamp(p.age / p.lifetime, 0.0f, 1.0f) : 1.0f;
            float d = p.size * (1.0f - 0.7f * life);
            glm::mat4 model = glm::translate(glm::mat4(1.0f), p.position) *
                              glm::scale(glm::mat4(1.0f), glm::vec3(d));
            add(MeshShape::Sphere, MeshInstance::of(model, ps->startColor), true);
        }
    }
    std::stable_sort(plan_.shapes.begin(), plan_.shapes.end(),
                     [](const PaintedShape& a, const PaintedShape& b) {
                         return a.shape != b.shape ? a.shape < b.shape : a.puff < b.puff;
                     });
    plan_.opaqueCount = plan_.shapes.size();
    plan_.shapes.insert(plan_.shapes.end(), translucent.begin(), translucent.end());
}

// One camera's part: the shapes through it, its world-space canvases, then
// the screen-space canvases it draws.
void Painter::recordCamera(const Camera& camera, const Canvases& canvases, const Frame& frame) {
    const glm::mat4 viewProjection = projectionMatrix(camera) * viewMatrix(camera);
    // Runs of one shape, in the order of the shapes.
    for (size_t i = 0; i < plan_.shapes.size();) {
        size_t j = i + 1;
        const bool opaque = i < plan_.opaqueCount;
        while (j < plan_.shapes.size() && plan_.shapes[j].shape == plan_.shapes[i].shape &&
               plan_.shapes[j].puff == plan_.shapes[i].puff && (j < plan_.opaqueCount) == opaque)
            ++j;
        Step s;
        s.kind = Step::Kind::Shapes;
        s.first = i;
        s.count = j - i;
        s.matrix = viewProjection;
        plan_.steps.push_back(s);
        i = j;
    }
    // Those over the world after the others, then by sorting order, then
    // farthest first, so that nearer labels come over farther ones: the
    // order the event system hits them in.
    const glm::vec3 eye = camera.transform().position();
    std::vector<Canvas*> sorted = canvases.world;
    std::stable_sort(sorted.begin(), sorted.end(), [&](const Canvas* a, const Canvas* b) {
        if (a->overWorld != b->overWorld) return b->overWorld;
        if (a->sortingOrder != b->sortingOrder) return a->sortingOrder < b->sortingOrder;
        return glm::distance(a->transform().position(), eye) >
               glm::distance(b->transform().position(), eye);
    });
    for (Canvas* canvas : sorted) {
        ImDrawList& list = nextList();
        CanvasPaint(list, fonts_, frame.looks, 0.0f, false).paintTree(canvas->object(), Clip{});
        // Draw coordinates (x, -y) back onto the canvas's plane, then through the camera.
        glm::mat4 toWorld =
            canvas->transform().worldMatrix() * glm::scale(glm::mat4(1.0f), glm::vec3(1, -1, 1));
        addList(listsUsed_ - 1, viewProjection * toWorld, false, canvas->overWorld);
    }
}

uint64_t Painter::digestOfPlan(int width, int height) const {
    Digest d;
    d.value(width);
    d.value(height);
    d.value(plan_.clear);
    // Lights matter only where they fall on shapes (a turning sun over a
    // login form changes nothing that is seen).
    for (const LightData& l : plan_.shapes.empty() ? std::vector<LightData>{} : plan_.lights) {
        d.value(l.position);
        d.value(l.color);
        d.value(l.range);
        d.value(l.spotCos);
        d.value(l.spotAxis);
    }
    for (const PaintedShape& s : plan_.shapes) {
        d.value(s.shape);
        d.value(s.puff);
        d.value(s.instance.model);
        d.value(s.instance.color);
    }
    for (const Step& s : plan_.steps) {
        d.value(s.kind);
        d.value(s.first);
        d.value(s.count);
        d.value(s.matrix);
        d.value(s.scissor);
        d.value(s.overWorld);
        if (s.kind == Step::Kind::List) digestList(d, *lists_[s.first]);
    }
    return d.result();
}

void Painter::submit(int width, int height) {
    renderer_.beginFrame(width, height, plan_.clear);
    renderer_.setLights(plan_.lights, kAmbient);
    for (const Step& s : plan_.steps) {
        switch (s.kind) {
            case Step::Kind::ClearDepth:
                renderer_.clearDepth();
                break;
            case Step::Kind::Shapes:
                instances_.clear();
                for (size_t i = s.first; i < s.first + s.count; ++i) instances_.push_back(plan_.shapes[i].instance);
                renderer_.drawMeshes(plan_.shapes[s.first].shape, instances_.data(), instances_.size(), s.matrix,
                                     plan_.shapes[s.first].puff);
                break;
            case Step::Kind::List:
                renderer_.drawList(*lists_[s.first], s.matrix, s.scissor, s.overWorld);
                break;
        }
    }
}

}  // namespace engine::sdl
