#include "engine/ui/dropdown.hpp"

#include <algorithm>

#include "engine/core/object.hpp"
#include "engine/core/scene.hpp"

namespace engine {

void Dropdown::setValueWithoutNotify(int index) {
    int last = static_cast<int>(options.size()) - 1;
    value_ = std::clamp(index, 0, std::max(0, last));
    refreshShownValue();
}

void Dropdown::setValue(int index) {
    int before = value_;
    setValueWithoutNotify(index);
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
    const OptionData* shown =
        value_ >= 0 && value_ < static_cast<int>(options.size()) ? &options[static_cast<size_t>(value_)] : nullptr;
    if (Text* t = captionText.get()) t->text = shown ? shown->text : std::string();
    if (Image* i = captionImage.get()) i->sprite = shown ? shown->image : std::string();
}

void Dropdown::show() {}
void Dropdown::hide() {}
bool Dropdown::isExpanded() const { return static_cast<bool>(list_); }
Object* Dropdown::listObject() const { return list_.get(); }
void Dropdown::handlePointerClick(const PointerEventData&) {
    if (isInteractable()) show();
}
void Dropdown::handleSubmit() {
    if (isInteractable()) show();
}
void Dropdown::onDisable() {
    Selectable::onDisable();
    hide();
}

}  // namespace engine
