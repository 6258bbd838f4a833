#pragma once
// Building UI trees in code. Every helper
// creates one object under `parent` with a RectTransform placed by `at`, the
// widget and the parts it needs, and returns the widget. Prefab functions use
// these so that a screen's tree reads like its layout.
//
//   auto& panel = ui::panel(scene, root, "MessageSuccessPanel", ui::fill());
//   ui::button(scene, panel, "Fermer", "OK", ui::at(0, -40, 160, 40), ui::call(screen, &Screen::Fermer));
//
// Buttons are bound one way: ui::call, which holds the screen by a handle, so
// that a click after the screen is gone does nothing (never capture the
// screen by reference or by `this` in a listener).
#include <functional>
#include <string>
#include <tuple>
#include <utility>

#include "engine/core/object.hpp"
#include "engine/core/scene.hpp"
#include "engine/ui/ui.hpp"

namespace engine::ui {

// Where a new element goes: anchors, pivot, position and size, as on a
// RectTransform (canvas pixels, y upwards).
struct Placement {
    glm::vec2 anchorMin{0.5f};
    glm::vec2 anchorMax{0.5f};
    glm::vec2 pivot{0.5f};
    glm::vec2 position{0.0f};
    glm::vec2 size{100.0f, 30.0f};
};

// A fixed-size element centred on its parent's centre, moved by (x, y).
inline Placement at(float x, float y, float width, float height) {
    return Placement{{0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {x, y}, {width, height}};
}
// Fills the parent, inset by `margin` on every side.
inline Placement fill(float margin = 0) {
    return Placement{{0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {-2 * margin, -2 * margin}};
}
// A fixed-size element held at a corner or an edge of its parent: `anchor`
// is that point in the parent (0 to 1 on each axis), and also the element's
// own pivot, moved by (x, y). corner({1, 1}, -8, -8, 40, 40) is a close
// button 8 pixels inside the top right corner, whatever the parent's size.
inline Placement corner(glm::vec2 anchor, float x, float y, float width, float height) {
    return Placement{anchor, anchor, anchor, {x, y}, {width, height}};
}
// A band across the top of the parent, `height` high.
inline Placement top(float height, float y = 0) {
    return Placement{{0, 1}, {1, 1}, {0.5f, 1}, {0, y}, {0, height}};
}

inline const glm::vec4 kBlack{0, 0, 0, 1};
inline const glm::vec4 kWhite{1, 1, 1, 1};
inline const glm::vec4 kPanel{0.16f, 0.13f, 0.10f, 1.0f};
inline const glm::vec4 kButton{0.55f, 0.36f, 0.16f, 1};
inline const glm::vec4 kField{0.95f, 0.93f, 0.88f, 1};

// An empty UI object (a screen root, a group).
Object& element(Scene& scene, Object& parent, const std::string& name, const Placement& at);
// A screen-space canvas covering the screen, with its own RectTransform.
Canvas& canvas(Scene& scene, Object* parent, const std::string& name, int sortingOrder = 0);
// A plain coloured rectangle that catches the pointer (a panel, a backdrop).
Image& panel(Scene& scene, Object& parent, const std::string& name, const Placement& at,
             glm::vec4 color = kPanel);
Image& image(Scene& scene, Object& parent, const std::string& name, const Placement& at,
             const std::string& sprite = "", glm::vec4 color = kWhite);
// A text that lets the pointer through to what lies under it.
Text& text(Scene& scene, Object& parent, const std::string& name, const Placement& at,
           const std::string& initial = "", int fontSize = 16, glm::vec4 color = kWhite);
// A button with a caption child named "Text".
Button& button(Scene& scene, Object& parent, const std::string& name, const std::string& caption,
               const Placement& at, std::function<void()> onClick = {});
// An input field with children "Placeholder" and "Text".
InputField& input(Scene& scene, Object& parent, const std::string& name, const Placement& at,
                  const std::string& placeholder = "", bool password = false);
Slider& slider(Scene& scene, Object& parent, const std::string& name, const Placement& at,
               float minValue = 0, float maxValue = 1);
Dropdown& dropdown(Scene& scene, Object& parent, const std::string& name, const Placement& at);
// The caption Text of a button made by button().
Text* captionOf(const Button& button);

// A click action: `method` of `target` with `args` (copied), called through a
// Ref; nothing once the target is destroyed.
template <class T, class Method, class... Args>
std::function<void()> call(T& target, Method method, Args... args) {
    Ref<T> handle(target);
    return [handle, method, args...] {
        if (T* t = handle.get()) std::invoke(method, *t, args...);
    };
}

// The same action for a value-changed event (a slider's, a drop-down's): the
// new value is not passed on, the method reads its widget.
template <class T, class Method, class... Args>
auto callOnChange(T& target, Method method, Args... args) {
    return [action = call(target, method, args...)](const auto&) { action(); };
}

}  // namespace engine::ui
