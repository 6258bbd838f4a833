/*
 * Assembles widgets from scene objects and components. The element helper creates and places an
 * object, and the widget helpers except the canvas build on it, adding a graphic, the control and
 * any child texts. Controls reach their graphic and texts through Ref handles set here, so a part
 * added by hand must be linked in the same way. The scene creates the objects; callers get back
 * references or, for a caption lookup, a pointer that may be null.
 */
#include "engine/ui/builder.hpp"

namespace engine::ui {

namespace {
// Adds the RectTransform itself, so it is meant for a newly created object. The anchors, pivot,
// position and size come from the placement unchanged.
RectTransform& place(Object& o, const Placement& at) {
    auto& rt = o.addComponent<RectTransform>();
    rt.setAnchors(at.anchorMin, at.anchorMax);
    rt.setPivot(at.pivot);
    rt.setAnchoredPosition(at.position);
    rt.setSizeDelta(at.size);
    return rt;
}
}  // namespace

Object& element(Scene& scene, Object& parent, const std::string& name, const Placement& at) {
    Object& o = scene.create(name, &parent);
    place(o, at);
    return o;
}

// Takes the parent as a pointer, unlike the other helpers, and passes it on as it is. There is no
// placement, since the canvas stretches over its parent.
Canvas& canvas(Scene& scene, Object* parent, const std::string& name, int sortingOrder) {
    Object& o = scene.create(name, parent);
    auto& rt = o.addComponent<RectTransform>();
    rt.stretchToParent();
    auto& c = o.addComponent<Canvas>();
    c.sortingOrder = sortingOrder;
    return c;
}

Image& panel(Scene& scene, Object& parent, const std::string& name, const Placement& at, glm::vec4 color) {
    Object& o = element(scene, parent, name, at);
    auto& img = o.addComponent<Image>();
    img.color = color;
    return img;
}

Image& image(Scene& scene, Object& parent, const std::string& name, const Placement& at,
             const std::string& sprite, glm::vec4 color) {
    Object& o = element(scene, parent, name, at);
    auto& img = o.addComponent<Image>(sprite);
    img.color = color;
    return img;
}

Text& text(Scene& scene, Object& parent, const std::string& name, const Placement& at,
           const std::string& initial, int fontSize, glm::vec4 color) {
    Object& o = element(scene, parent, name, at);
    auto& t = o.addComponent<Text>(initial);
    t.fontSize = fontSize;
    t.color = color;
    // Keeps a label from taking the pointer from the control beneath it, as with the caption that
    // covers most of a button.
    t.raycastTarget = false;
    return t;
}

Button& button(Scene& scene, Object& parent, const std::string& name, const std::string& caption,
               const Placement& at, std::function<void()> onClick) {
    Object& o = element(scene, parent, name, at);
    auto& img = o.addComponent<Image>();
    img.color = kButton;
    auto& b = o.addComponent<Button>();
    b.targetGraphic = Ref<Graphic>(img);
    // The child's name is what captionOf() searches for, so the two must change together. With a
    // margin of 4, a 160 by 40 button has a caption area of 152 by 32.
    Text& label = text(scene, o, "Text", fill(4), caption, 16, kWhite);
    label.alignment = TextAnchor::MiddleCenter;
    // An empty action adds no listener; the caller can still add one to the returned button.
    if (onClick) b.onClick.addListener(std::move(onClick));
    return b;
}

InputField& input(Scene& scene, Object& parent, const std::string& name, const Placement& at,
                  const std::string& placeholder, bool password) {
    Object& o = element(scene, parent, name, at);
    auto& img = o.addComponent<Image>();
    img.color = kField;
    auto& field = o.addComponent<InputField>();
    field.targetGraphic = Ref<Graphic>(img);
    field.password = password;
    // Hint and typed text are two separate children with the same inset of 6, so they start at the
    // same place. The grey sets the hint apart from the black entry.
    Text& ph = text(scene, o, "Placeholder", fill(6), placeholder, 16, glm::vec4(0.45f, 0.45f, 0.45f, 1));
    ph.alignment = TextAnchor::MiddleLeft;
    Text& shown = text(scene, o, "Text", fill(6), "", 16, kBlack);
    shown.alignment = TextAnchor::MiddleLeft;
    // The field finds its two texts through these handles, not by the children's names.
    field.placeholder = Ref<Text>(ph);
    field.textComponent = Ref<Text>(shown);
    return field;
}

// Sets the range but not the current value, and makes no child objects: the background image is
// the one graphic linked here.
Slider& slider(Scene& scene, Object& parent, const std::string& name, const Placement& at, float minValue,
               float maxValue) {
    Object& o = element(scene, parent, name, at);
    auto& img = o.addComponent<Image>();
    img.color = kField;
    auto& s = o.addComponent<Slider>();
    s.targetGraphic = Ref<Graphic>(img);
    s.minValue = minValue;
    s.maxValue = maxValue;
    return s;
}

Dropdown& dropdown(Scene& scene, Object& parent, const std::string& name, const Placement& at) {
    Object& o = element(scene, parent, name, at);
    auto& img = o.addComponent<Image>();
    img.color = kField;
    auto& d = o.addComponent<Dropdown>();
    d.targetGraphic = Ref<Graphic>(img);
    // The caption starts empty and no options are added here; the caller fills the returned
    // drop-down.
    Text& label = text(scene, o, "Label", fill(6), "", 16, kBlack);
    label.alignment = TextAnchor::MiddleLeft;
    d.captionText = Ref<Text>(label);
    return d;
}

// Null when the button has no child of that name or the child has no Text component, so check the
// result for buttons built in another way.
Text* captionOf(const Button& button) {
    Object* label = button.object().find("Text");
    return label ? label->getComponent<Text>() : nullptr;
}

}  // namespace engine::ui
