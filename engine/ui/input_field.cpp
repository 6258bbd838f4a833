/*
 * Edits a line of UTF-8 text and keeps its display in step. Typing and backspace build a new
 * string and hand it to setText(), which stores it, refreshes the shown texts and then tells the
 * listeners. Code that writes `text` directly skips that path; lateUpdate() then brings the
 * display into line.
 */
#include "engine/ui/input_field.hpp"

#include "engine/core/object.hpp"

namespace engine {

size_t utf8Length(std::string_view s) {
    size_t n = 0;
    // Continuation bytes have the form 10xxxxxx, so counting the other bytes counts characters.
    for (unsigned char c : s)
        if ((c & 0xC0) != 0x80) ++n;
    return n;
}

namespace {
// Bytes of the first `count` characters of s.
size_t utf8Prefix(std::string_view s, size_t count) {
    size_t chars = 0;
    for (size_t i = 0; i < s.size(); ++i) {
        if ((static_cast<unsigned char>(s[i]) & 0xC0) != 0x80) {
            // Stops at the first byte of the next character, so a sequence is never split: for
            // "aéb" and a count of 2 it returns 3.
            if (chars == count) return i;
            ++chars;
        }
    }
    return s.size();
}
}  // namespace

// The character limit is not applied here, only in appendText().
void InputField::setText(std::string value) {
    if (value == text) return;
    text = std::move(value);
    refreshDisplay();
    onValueChanged.invoke(text);
}

void InputField::appendText(std::string_view utf8) {
    if (utf8.empty()) return;
    std::string next = text;
    if (characterLimit > 0) {
        size_t have = utf8Length(text);
        if (have >= static_cast<size_t>(characterLimit)) return;
        next.append(utf8.substr(0, utf8Prefix(utf8, static_cast<size_t>(characterLimit) - have)));
    } else {
        next.append(utf8);
    }
    setText(std::move(next));
}

void InputField::backspace() {
    if (text.empty()) return;
    size_t cut = text.size() - 1;
    while (cut > 0 && (static_cast<unsigned char>(text[cut]) & 0xC0) == 0x80) --cut;
    setText(text.substr(0, cut));
}

std::string InputField::displayedText() const {
    if (!password) return text;
    return std::string(utf8Length(text), '*');
}

void InputField::refreshDisplay() {
    if (Text* t = textComponent.get()) {
        std::string shown = displayedText();
        // Written only on a difference, since this runs in each late update.
        if (t->text != shown) t->text = std::move(shown);
    }
    if (Text* p = placeholder.get()) {
        bool show = text.empty();
        if (p->object().activeSelf() != show) p->object().setActive(show);
    }
}

void InputField::handlePointerClick(const PointerEventData&) {
    if (isInteractable()) select();
}

void InputField::handleSubmit() {
    if (!isInteractable()) return;
    // The listeners may hide the form; the button then stays unpressed.
    Ref<Button> button = formButton;
    onSubmit.invoke(text);
    // Checked again because a listener may have disabled the field.
    if (Button* b = button.get(); b && isInteractable()) b->click();
}

void InputField::lateUpdate() {
    refreshDisplay();
}

}  // namespace engine
