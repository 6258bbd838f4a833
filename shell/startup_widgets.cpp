#include "shell/startup_widgets.hpp"

#include "engine/ui/builder.hpp"
#include "engine/ui/layout_element.hpp"
#include "engine/ui/rect_transform.hpp"
#include "engine/ui/vertical_layout_group.hpp"
#include "shell/panneaux.hpp"

namespace shell::widgets {

namespace {

// The stacking panels place their children; this is where a child sits
// before the first layout pass, and its size in a parent without one.
engine::ui::Placement ligne() {
    return engine::ui::at(0, 0, 320, kLigne);
}

template <class W>
W& enLigne(W& widget, float height = kLigne) {
    widget.object().template addComponent<engine::LayoutElement>().setPreferredHeight(height);
    return widget;
}

void empiler(engine::Object& o) {
    auto& stack = o.addComponent<engine::VerticalLayoutGroup>();
    stack.setPadding({24, 24, 24, 24});
    stack.setSpacing(8);
    stack.setChildForceExpandHeight(false);
}

}  // namespace

engine::Object& uiObject(engine::Scene& scene, engine::Object& parent, std::string name) {
    return engine::ui::element(scene, parent, name, ligne());
}

engine::Object& panel(engine::Scene& scene, engine::Object& parent, std::string name, bool active) {
    engine::Object& o = engine::ui::panel(scene, parent, name, engine::ui::fill()).object();
    if (!active) o.setActive(false);
    empiler(o);
    return o;
}

engine::Text& text(engine::Scene& scene, engine::Object& parent, std::string name,
                   std::string initial) {
    return enLigne(engine::ui::text(scene, parent, name, ligne(), initial));
}

engine::Image& image(engine::Scene& scene, engine::Object& parent, std::string name,
                     std::string sprite, bool active) {
    engine::Image& i = enLigne(engine::ui::image(scene, parent, name, ligne(), sprite));
    i.raycastTarget = false;
    if (!active) i.object().setActive(false);
    return i;
}

engine::Image& marque(engine::Scene& scene, engine::InputField& field, std::string name,
                      std::string sprite) {
    // Wide enough for the cross and its caption beside it.
    engine::Image& i =
        engine::ui::image(scene, field.object(), name,
                          engine::ui::corner({1, 0.5f}, -6, 0, 280, kLigne - 10), sprite);
    i.raycastTarget = false;
    i.object().setActive(false);
    return i;
}

ButtonParts button(engine::Scene& scene, engine::Object& parent, std::string name,
                   std::string caption, std::function<void()> onClick) {
    engine::Button& b =
        enLigne(engine::ui::button(scene, parent, name, caption, ligne(), std::move(onClick)));
    return {&b, engine::ui::captionOf(b)};
}

InputParts input(engine::Scene& scene, engine::Object& parent, std::string name, bool password) {
    engine::InputField& f = enLigne(engine::ui::input(scene, parent, name, ligne(), "", password));
    return {&f, f.placeholder.get()};
}

engine::Slider& slider(engine::Scene& scene, engine::Object& parent, std::string name) {
    engine::Slider& s = enLigne(engine::ui::slider(scene, parent, name, ligne()), kLigne / 2);
    // It shows progress; the player does not drag it.
    s.interactable = false;
    return s;
}

engine::Object& loadingOverlay(engine::Scene& scene, engine::Object& parent) {
    return creerChargement(scene, parent);
}

MessageParts messagePanel(engine::Scene& scene, engine::Object& parent) {
    // The game's message box: a framed box over a veil, so that the form it
    // answers shows dimmed around it rather than taken for the message.
    PanneauMessage p =
        creerPanneauMessage(scene, parent, "MessageSuccessPanel", "MessageSuccessTexts");
    return {p.panel.get(), p.texte.get()};
}

}  // namespace shell::widgets
