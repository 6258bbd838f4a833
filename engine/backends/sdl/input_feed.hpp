#pragma once
// InputFeed: SDL's events into the engine's Input, the same raw events the
// tests queue. SDL's y axis points down from the window's top; the engine's
// points up from the bottom, in drawable pixels (which differ from SDL's
// window units on high-density screens).
//
//  - The left mouse button is the pointer (press, hold, release); the wheel
//    scrolls (positive away from the player).
//  - Fingers are touches; the first finger down also drives the pointer, so
//    that a tap reaches the event system like a click. The mouse events SDL
//    makes up from touches are ignored, so a tap is not counted twice.
//  - Keys the engine knows are pressed and released; held editing keys and
//    Tab repeat. Either shift key is the engine's Shift. Typed text
//    (SDL_TEXTINPUT) goes to Input::typeText.
#include <SDL.h>

#include <glm/glm.hpp>
#include <vector>

#include "engine/world/input.hpp"

namespace engine::sdl {

class InputFeed {
  public:
    // SDL's window size and the drawable's, in pixels.
    void setSizes(glm::ivec2 window, glm::ivec2 drawable);
    glm::ivec2 drawableSize() const { return drawable_; }

    void handle(const SDL_Event& event, Input& input);
    // After a batch of events (once per frame): the touches as they stand,
    // when a finger came, moved or left.
    void flush(Input& input);

    // Engine screen pixels from SDL window units, and back.
    glm::vec2 toScreen(float windowX, float windowY) const;
    glm::vec2 toWindow(glm::vec2 screen) const;

  private:
    struct Finger {
        SDL_FingerID sdlId;
        int id;
        glm::vec2 position;
        bool ended;
        bool reported;  // shown to the engine at least once
    };
    Finger* finger(SDL_FingerID id);
    int freeTouchId() const;

    glm::ivec2 window_{1, 1};
    glm::ivec2 drawable_{1, 1};
    std::vector<Finger> fingers_;
    bool touchesChanged_ = false;
    bool fingerHasPointer_ = false;
    unsigned shiftKeys_ = 0;  // bit 1: left shift down, bit 2: right
    SDL_FingerID pointerFinger_ = 0;
};

}  // namespace engine::sdl
