#pragma once
// InputField: a line of text the player types while the field is selected.
// `text` is what was typed (readable and writable by code); `textComponent`
// shows it, as one '*' per character when `password` is set, and
// `placeholder` shows only while `text` is empty. The shown texts follow
// `text` in the late-frame step, and at once on every change made here.
//
// Typed characters go to the selected field (EventSystem); Backspace removes
// the last character; Enter runs onSubmit with the text, then presses
// `formButton` when the screen names one (a login form's fields submit the
// form from the keyboard). Every change made by
// typing, by setText() or by the player's editing runs onValueChanged.
#include <string>
#include <string_view>

#include "engine/core/event.hpp"
#include "engine/ui/button.hpp"
#include "engine/ui/selectable.hpp"
#include "engine/ui/text.hpp"

namespace engine {

class InputField : public Selectable, public IPointerClickHandler, public ISubmitHandler {
  public:
    std::string text;  // UTF-8
    Ref<Text> textComponent;
    Ref<Text> placeholder;
    bool password = false;
    // Characters at most (0: no limit); typing stops at the limit.
    int characterLimit = 0;
    // The button that Enter in this field presses; may be empty.
    Ref<Button> formButton;

    Event<const std::string&> onValueChanged;
    Event<const std::string&> onSubmit;

    // Sets the text and runs onValueChanged when it changed.
    void setText(std::string value);
    // Typing while selected: appends (within the limit), then onValueChanged.
    void appendText(std::string_view utf8);
    // Removes the last character (a whole UTF-8 sequence).
    void backspace();
    // What textComponent shows for the current text.
    std::string displayedText() const;
    // Brings the shown texts in line with `text`.
    void refreshDisplay();

    void handlePointerClick(const PointerEventData& data) override;
    void handleSubmit() override;

  protected:
    void lateUpdate() override;
};

// The number of characters (code points) of a UTF-8 string.
size_t utf8Length(std::string_view s);

}  // namespace engine
