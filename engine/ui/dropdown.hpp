#pragma once
// Dropdown: a list of options, one of them the value. `captionText` shows the
// chosen option. A tap opens the list ("Dropdown List", one button per option,
// over the rest of its canvas, with a blocker behind it that closes it); a tap
// on an option chooses it and closes the list.
#include <string>
#include <vector>

#include "engine/core/event.hpp"
#include "engine/ui/image.hpp"
#include "engine/ui/selectable.hpp"
#include "engine/ui/text.hpp"

namespace engine {

struct OptionData {
    std::string text;
    std::string image;  // sprite name; may be empty
};

class Dropdown : public Selectable, public IPointerClickHandler, public ISubmitHandler {
  public:
    std::vector<OptionData> options;
    Ref<Text> captionText;
    Ref<Image> captionImage;
    Event<int> onValueChanged;

    // Index of the chosen option; 0 when there are none.
    int value() const { return value_; }
    // Clamped to the options; runs onValueChanged when it changes.
    void setValue(int index);
    void setValueWithoutNotify(int index);
    // Empties the list and puts the value back on 0, without the event.
    void clearOptions();
    void addOptions(const std::vector<std::string>& texts);
    void addOptions(const std::vector<OptionData>& more);
    // The caption shows the chosen option (or nothing without options).
    void refreshShownValue();

    // The open list.
    void show();
    void hide();
    bool isExpanded() const;
    // The object holding the open list's options; nullptr when closed.
    Object* listObject() const;

    void handlePointerClick(const PointerEventData& data) override;
    void handleSubmit() override;

  protected:
    void onDisable() override;

  private:
    int value_ = 0;
    Ref<Object> list_;
    Ref<Object> blocker_;
};

}  // namespace engine
