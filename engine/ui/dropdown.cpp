/*
 * Keeps a chosen index, mirrors it into the caption, and builds the open list from new objects
 * each time show() runs. The blocker and the list hang under the canvas, not under the drop-down,
 * so hide() has to remove them itself. Their buttons call back into the drop-down: a row sets the
 * value and then hides, the blocker only hides. list_ doubles as the open state. Rows are built
 * from the options as they are at opening, so later changes to the options do not reach an open
 * list.
 */
#include "engine/ui/dropdown.hpp"

#include <algorithm>

#include "engine/core/object.hpp"
#include "engine/core/scene.hpp"
#include "engine/ui/button.hpp"
#include "engine/ui/canvas.hpp"
#include "engine/ui/rect_transform.hpp"

namespace engine {

void Dropdown::setValueWithoutNotify(int index) {
    int last = static_cast<int>(options.size()) - 1;
    // With no options last is -1; the inner max keeps the upper bound at 0, since clamp needs low
    // <= high.
    value_ = std::clamp(index, 0, std::max(0, last));
    refreshShownValue();
}

void Dropdown::setValue(int index) {
    int before = value_;
    setValueWithoutNotify(index);
    // Compared after clamping: with three options and value 2, setValue(9) gives 2 again and runs
    // no event.
    if (value_ != before) onValueChanged.invoke(value_);
}

void Dropdown::clearOptions() {
    options.clear();
    value_ = 0;
    refreshShownValue();
}

void Dropdown::addOptions(const std::vector<std::string>& texts) {
    for (const auto& t : texts) options.push_back({t, {}});
    refreshShownValue();
}

void Dropdown::addOptions(const std::vector<OptionData>& more) {
    options.insert(options.end(), more.begin(), more.end());
    refreshShownValue();
}

void Dropdown::refreshShownValue() {
    // options is public and can shrink without value_ following, so the index is checked here
    // again.
    const OptionData* shown = value_ >= 0 && value_ < static_cast<int>(options.size())
                                  ? &options[static_cast<size_t>(value_)]
                                  : nullptr;
    if (Text* t = captionText.get()) t->text = shown ? shown->text : std::string();
    if (Image* i = captionImage.get()) i->sprite = shown ? shown->image : std::string();
}

void Dropdown::show() {
    if (isExpanded() || !isInteractable()) return;
    RectTransform* own = rectOf(object());
    Canvas* canvas = own ? own->rootCanvas() : nullptr;
    if (!canvas) return;
    Object& canvasObject = canvas->object();
    Scene& sc = scene();
    const Rect at = own->rect();
    const Rect space = rectOf(canvasObject) ? rectOf(canvasObject)->rect() : Rect{};
    // The listeners hold this Ref instead of a raw pointer, so they can find out that the
    // drop-down is gone.
    Ref<Dropdown> self(this);

    // Behind the list and over everything else: a tap anywhere but on an
    // option closes the list.
    Object& blocker = sc.create("Blocker", &canvasObject);
    blocker.addComponent<RectTransform>().stretchToParent();
    // Invisible, yet still hit: the hit test looks at raycastTarget and the rectangle, not at the
    // colour.
    blocker.addComponent<Image>().color = glm::vec4(0.0f);
    blocker.addComponent<Button>().onClick.addListener([self] {
        if (Dropdown* d = self.get()) d->hide();
    });
    blocker_ = &blocker;

    // Just below the drop-down, one row of its height per option.
    Object& list = sc.create("Dropdown List", &canvasObject);
    auto& listRect = list.addComponent<RectTransform>();
    const float rowHeight = at.height > 0 ? at.height : 30.0f;
    const float height = rowHeight * static_cast<float>(options.size());
    listRect.setAnchors(glm::vec2(0.0f), glm::vec2(0.0f));
    // The pivot is the list's top-left corner, placed at the drop-down's x and y relative to the
    // canvas's corner. With the drop-down at (140, 200) and the canvas at (40, 0), that is (100,
    // 200), and the list grows downwards from there.
    listRect.setPivot(glm::vec2(0.0f, 1.0f));
    listRect.setAnchoredPosition(glm::vec2(at.x - space.x, at.y - space.y));
    listRect.setSizeDelta(glm::vec2(at.width, height));
    list.addComponent<Image>();
    list_ = &list;

    for (size_t i = 0; i < options.size(); ++i) {
        Object& item = sc.create("Item " + std::to_string(i) + ": " + options[i].text, &list);
        auto& r = item.addComponent<RectTransform>();
        r.setAnchors(glm::vec2(0.0f, 1.0f), glm::vec2(1.0f, 1.0f));
        r.setPivot(glm::vec2(0.5f, 1.0f));
        // Measured down from the list's top edge: with rows of 30, row 2 sits at -60.
        r.setAnchoredPosition(glm::vec2(0.0f, -rowHeight * static_cast<float>(i)));
        r.setSizeDelta(glm::vec2(0.0f, rowHeight));
        item.addComponent<Image>().sprite = options[i].image;
        int index = static_cast<int>(i);
        item.addComponent<Button>().onClick.addListener([self, index] {
            if (Dropdown* d = self.get()) {
                d->setValue(index);
                d->hide();
            }
        });
        Object& label = sc.create("Item Label", &item);
        label.addComponent<RectTransform>().stretchToParent();
        auto& t = label.addComponent<Text>(options[i].text);
        // Leaves the row's own image as the element hit.
        t.raycastTarget = false;
        if (Text* caption = captionText.get()) {
            t.fontSize = caption->fontSize;
            t.color = caption->color;
        }
    }
}

// Does nothing when the list is closed, as both refs are empty. Resetting them makes isExpanded()
// false at once.
void Dropdown::hide() {
    // Hidden at once, so that nothing hits them before the end of the frame.
    for (Ref<Object>* r : {&list_, &blocker_}) {
        if (Object* o = r->get()) {
            o->setActive(false);
            scene().destroy(*o);
        }
        r->reset();
    }
}

bool Dropdown::isExpanded() const {
    return static_cast<bool>(list_);
}
Object* Dropdown::listObject() const {
    return list_.get();
}

void Dropdown::handlePointerClick(const PointerEventData&) {
    if (isInteractable()) show();
}
void Dropdown::handleSubmit() {
    if (isInteractable()) show();
}
void Dropdown::onDisable() {
    Selectable::onDisable();
    // Without this the list would stay open after its drop-down is disabled.
    hide();
}

}  // namespace engine
