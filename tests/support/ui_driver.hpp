#pragma once
// Helpers that drive a scene's UI the way a player would, for screen tests.
// Objects are named by their path from the scene's root ("Canvas/Login/Ok").
// Each helper returns an AssertionResult that says what went wrong (missing
// object, hidden, covered by another element, not interactable), so tests
// write ASSERT_TRUE(pressButton(h, "Canvas/Login/Ok")).
//
// Frames: a tap through the event system takes two frames (the press shows in
// one, the release and the click in the next); a direct click takes none;
// typing takes one frame.
#include <gtest/gtest.h>

#include <glm/glm.hpp>
#include <string>
#include <string_view>

#include "tests/support/harness.hpp"

namespace engine {
class Object;
}

namespace testing_support {

enum class PressMode {
    // Press and release at the centre of the button's rectangle, through the
    // event system: fails when the button is less than a pixel wide or high,
    // its centre is outside the window, or another element covers it there.
    Tap,
    // Button::click(), no frame: for buttons a test cannot reach by a tap.
    DirectClick,
};

::testing::AssertionResult pressButton(Harness& h, std::string_view path,
                                       PressMode mode = PressMode::Tap);
// Selects the input field (as a tap would), types the text in one frame and,
// when `submit`, presses Enter in a further frame.
::testing::AssertionResult typeInto(Harness& h, std::string_view path, std::string_view text,
                                    bool submit = false);
// Replaces the field's text as if the player had cleared it and typed `text`.
::testing::AssertionResult replaceText(Harness& h, std::string_view path, std::string_view text);
// A press and release at a screen point (pixels, bottom-left origin): two frames.
void tap(Harness& h, glm::vec2 screenPoint);
// The text of the Text component on the object at the path; "" (and a test
// failure) when there is none.
std::string textAt(Harness& h, std::string_view path);
// The object at the path, active or not; nullptr when none.
engine::Object* objectAt(Harness& h, std::string_view path);
// Whether the object exists and is active in the hierarchy.
bool isShown(Harness& h, std::string_view path);
// The centre of the object's rectangle in screen pixels; the layout is
// brought up to date first.
::testing::AssertionResult screenCentre(Harness& h, std::string_view path, glm::vec2& centre);
// A value's text on the row of its label's, right after it, as
// shell::ligneValeur lays them out; the layout is brought up to date first.
::testing::AssertionResult besideItsLabel(Harness& h, std::string_view label,
                                          std::string_view value);
// Under `root`, no two of what a card shows lie over one another: its shown
// texts that hold something (button captions aside, their button counts)
// and its shown pictures. `shown` receives how many were compared.
::testing::AssertionResult nothingShownOverlaps(Harness& h, engine::Object& root,
                                                size_t* shown = nullptr);

// `box` (a panel, its own image its ground) shows a frame: along each of its
// four edges, the whole edge long and a few units wide, a shown image of
// another colour than its ground.
::testing::AssertionResult framed(Harness& h, engine::Object& box);

}  // namespace testing_support
