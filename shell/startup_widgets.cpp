#include "shell/startup_widgets.hpp"

#include "engine/ui/layout_element.hpp"
#include "engine/ui/rect_transform.hpp"
#include "engine/ui/vertical_layout_group.hpp"

namespace shell::widgets {

namespace {

void lineHeight(engine::Object& o, float height) {
    o.addComponent<engine::LayoutElement>().setPreferredHeight(height);
}

// Out of the parent's stacking, over all of it.
void cover(engine::Object& o) {
    o.addComponent<engine::LayoutElement>().setIgnoreLayout(true);
    if (engine::RectTransform* rt = engine::rectOf(o)) rt->stretchToParent();
}

}  // namespace

engine::Object& uiObject(engine::Scene& scene, engine::Object& parent, std::string name) {
    engine::Object& o = scene.create(std::move(name), &parent);
    o.addComponent<engine::RectTransform>();
    return o;
}

engine::Object& panel(engine::Scene& scene, engine::Object& parent, std::string name, bool active) {
    engine::Object& o = uiObject(scene, parent, std::move(name));
    if (!active) o.setActive(false);
    engine::rectOf(o)->stretchToParent();
    auto& background = o.addComponent<engine::Image>();
    background.color = {0.08f, 0.08f, 0.12f, 0.92f};
    auto& stack = o.addComponent<engine::VerticalLayoutGroup>();
    stack.setPadding({24, 24, 24, 24});
    stack.setSpacing(8);
    stack.setChildForceExpandHeight(false);
    return o;
}

engine::Text& text(engine::Scene& scene, engine::Object& parent, std::string name,
                   std::string initial) {
    engine::Object& o = uiObject(scene, parent, std::move(name));
    lineHeight(o, kLigne);
    auto& t = o.addComponent<engine::Text>(std::move(initial));
    t.raycastTarget = false;
    return t;
}

engine::Image& image(engine::Scene& scene, engine::Object& parent, std::string name,
                     std::string sprite, bool active) {
    engine::Object& o = uiObject(scene, parent, std::move(name));
    if (!active) o.setActive(false);
    lineHeight(o, kLigne);
    auto& i = o.addComponent<engine::Image>(std::move(sprite));
    i.raycastTarget = false;
    return i;
}

ButtonParts button(engine::Scene& scene, engine::Object& parent, std::string name,
                   std::string caption, std::function<void()> onClick) {
    engine::Object& o = uiObject(scene, parent, std::move(name));
    lineHeight(o, kLigne);
    auto& background = o.addComponent<engine::Image>();
    background.color = {0.25f, 0.35f, 0.6f, 1.0f};
    auto& b = o.addComponent<engine::Button>();
    b.targetGraphic = background;
    if (onClick) b.onClick.addListener(std::move(onClick));
    engine::Object& label = uiObject(scene, o, "Text");
    engine::rectOf(label)->stretchToParent();
    auto& t = label.addComponent<engine::Text>(std::move(caption));
    t.alignment = engine::TextAnchor::MiddleCenter;
    t.raycastTarget = false;
    return {&b, &t};
}

InputParts input(engine::Scene& scene, engine::Object& parent, std::string name, bool password) {
    engine::Object& o = uiObject(scene, parent, std::move(name));
    lineHeight(o, kLigne);
    auto& background = o.addComponent<engine::Image>();
    background.color = {1.0f, 1.0f, 1.0f, 1.0f};
    auto& f = o.addComponent<engine::InputField>();
    f.targetGraphic = background;
    f.password = password;
    engine::Object& hint = uiObject(scene, o, "Placeholder");
    engine::rectOf(hint)->stretchToParent();
    auto& placeholder = hint.addComponent<engine::Text>();
    placeholder.color = {0.5f, 0.5f, 0.5f, 1.0f};
    placeholder.raycastTarget = false;
    engine::Object& shown = uiObject(scene, o, "Text");
    engine::rectOf(shown)->stretchToParent();
    auto& typed = shown.addComponent<engine::Text>();
    typed.color = {0.0f, 0.0f, 0.0f, 1.0f};
    typed.raycastTarget = false;
    f.placeholder = placeholder;
    f.textComponent = typed;
    return {&f, &placeholder};
}

engine::Slider& slider(engine::Scene& scene, engine::Object& parent, std::string name) {
    engine::Object& o = uiObject(scene, parent, std::move(name));
    lineHeight(o, kLigne / 2);
    auto& background = o.addComponent<engine::Image>();
    background.color = {0.3f, 0.3f, 0.3f, 1.0f};
    auto& s = o.addComponent<engine::Slider>();
    s.targetGraphic = background;
    s.interactable = false;
    return s;
}

engine::Object& loadingOverlay(engine::Scene& scene, engine::Object& parent) {
    engine::Object& o = uiObject(scene, parent, "Chargement");
    o.setActive(false);
    cover(o);
    auto& veil = o.addComponent<engine::Image>();
    veil.color = {0.0f, 0.0f, 0.0f, 0.6f};
    engine::Object& label = uiObject(scene, o, "Text");
    engine::rectOf(label)->stretchToParent();
    auto& t = label.addComponent<engine::Text>("...");
    t.alignment = engine::TextAnchor::MiddleCenter;
    t.raycastTarget = false;
    return o;
}

MessageParts messagePanel(engine::Scene& scene, engine::Object& parent) {
    engine::Object& o = uiObject(scene, parent, "MessageSuccessPanel");
    o.setActive(false);
    cover(o);
    auto& background = o.addComponent<engine::Image>();
    background.color = {0.1f, 0.1f, 0.1f, 0.95f};
    auto& stack = o.addComponent<engine::VerticalLayoutGroup>();
    stack.setPadding({24, 24, 24, 24});
    stack.setSpacing(8);
    stack.setChildForceExpandHeight(false);
    engine::Text& t = text(scene, o, "MessageSuccessTexts");
    engine::Ref<engine::Object> self(o);
    button(scene, o, "Fermer", "OK", [self] {
        if (self) self->setActive(false);
    });
    return {&o, &t};
}

}  // namespace shell::widgets
