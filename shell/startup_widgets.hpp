#pragma once
// The start-up screens' prefabs lay their forms out as stacks: a panel fills
// its parent and stacks its children from the top, one line each. These wrap
// the engine's UI builders with that stacking, and add the loading overlay and
// the message panel that each of these screens carries. Every object is named
// as the screen's field that refers to it, so tests and the main scene find it
// by path.
#include <functional>
#include <string>

#include "engine/core/object.hpp"
#include "engine/core/ref.hpp"
#include "engine/core/scene.hpp"
#include "engine/ui/builder.hpp"
#include "engine/ui/button.hpp"
#include "engine/ui/image.hpp"
#include "engine/ui/input_field.hpp"
#include "engine/ui/slider.hpp"
#include "engine/ui/text.hpp"

namespace shell::widgets {

// Height in canvas pixels of one line of a stacked panel.
inline constexpr float kLigne = 40.0f;

// An object with a RectTransform under `parent`.
engine::Object& uiObject(engine::Scene& scene, engine::Object& parent, std::string name);
// A panel that fills its parent and stacks its children from the top.
engine::Object& panel(engine::Scene& scene, engine::Object& parent, std::string name,
                      bool active = true);
engine::Text& text(engine::Scene& scene, engine::Object& parent, std::string name,
                   std::string initial = {});
engine::Image& image(engine::Scene& scene, engine::Object& parent, std::string name,
                     std::string sprite = {}, bool active = true);

// The hidden error mark `name` of a field (a wrong name, a wrong password):
// at the field's right end, over it and out of the stacking, so that showing
// it moves nothing of the form.
engine::Image& marque(engine::Scene& scene, engine::InputField& field, std::string name,
                      std::string sprite);

struct ButtonParts {
    engine::Button* button = nullptr;
    engine::Text* caption = nullptr;  // the child "Text"
};
// A button whose child "Text" shows `caption`; `onClick` is bound at once.
ButtonParts button(engine::Scene& scene, engine::Object& parent, std::string name,
                   std::string caption, std::function<void()> onClick = {});

struct InputParts {
    engine::InputField* field = nullptr;
    engine::Text* placeholder = nullptr;  // the child "Placeholder"
};
InputParts input(engine::Scene& scene, engine::Object& parent, std::string name,
                 bool password = false);

engine::Slider& slider(engine::Scene& scene, engine::Object& parent, std::string name);

// "Chargement": the loading overlay every screen carries (shell/panneaux.hpp),
// over the whole parent, hidden.
engine::Object& loadingOverlay(engine::Scene& scene, engine::Object& parent);

struct MessageParts {
    engine::Object* panel = nullptr;  // "MessageSuccessPanel", hidden
    engine::Text* text = nullptr;     // its "MessageSuccessTexts"
};
// The message box over the parent (shell/panneaux.hpp) with its text and a
// close button ("Fermer") that hides it.
MessageParts messagePanel(engine::Scene& scene, engine::Object& parent);

// Buttons are bound with engine::ui::call, as on every screen.
using engine::ui::call;

}  // namespace shell::widgets
