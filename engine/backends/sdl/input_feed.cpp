/*
 * Translates SDL events into calls on the engine's Input and converts between the two coordinate
 * systems. Pointer, wheel, key and text events are passed on at once by handle(), while touches
 * are gathered in a list that flush() sends as a whole. setSizes() has to be kept up to date,
 * because positions are scaled by the sizes it stores. Call flush() once per frame after the
 * events, or touches never reach the engine.
 */
#include "engine/backends/sdl/input_feed.hpp"

#include <algorithm>
#include <optional>

namespace engine::sdl {

namespace {
// Maps by key code, which follows the keyboard layout. An empty result means the engine has no
// such key, and handle() then drops the event.
std::optional<Key> keyOf(SDL_Keycode code) {
    switch (code) {
        case SDLK_SPACE:
            return Key::Space;
        case SDLK_RETURN:
        case SDLK_KP_ENTER:
            return Key::Enter;
        case SDLK_ESCAPE:
            return Key::Escape;
        case SDLK_BACKSPACE:
            return Key::Backspace;
        case SDLK_TAB:
            return Key::Tab;
        case SDLK_LEFT:
            return Key::Left;
        case SDLK_RIGHT:
            return Key::Right;
        case SDLK_UP:
            return Key::Up;
        case SDLK_DOWN:
            return Key::Down;
        case SDLK_DELETE:
            return Key::Delete;
        case SDLK_LSHIFT:
        case SDLK_RSHIFT:
            return Key::Shift;
        default:
            return std::nullopt;
    }
}

// Held down, these repeat like in any text field; the others (the space bar
// among them) count once per press.
bool repeats(Key k) {
    return k == Key::Backspace || k == Key::Delete || k == Key::Left || k == Key::Right ||
           k == Key::Up || k == Key::Down || k == Key::Tab;
}
}  // namespace

void InputFeed::setSizes(glm::ivec2 window, glm::ivec2 drawable) {
    // At least 1 each way, so that the divisions in toScreen() and toWindow() never meet a zero
    // size.
    window_ = glm::max(window, glm::ivec2(1));
    drawable_ = glm::max(drawable, glm::ivec2(1));
}

glm::vec2 InputFeed::toScreen(float windowX, float windowY) const {
    // The centre of the pixel under the cursor.
    glm::vec2 scale = glm::vec2(drawable_) / glm::vec2(window_);
    // With an 800 x 600 window and a 1600 x 1200 drawable the scale is 2, so the window's top-left
    // unit (0, 0) becomes (1, 1199).
    return {(windowX + 0.5f) * scale.x, float(drawable_.y) - (windowY + 0.5f) * scale.y};
}

glm::vec2 InputFeed::toWindow(glm::vec2 screen) const {
    glm::vec2 scale = glm::vec2(window_) / glm::vec2(drawable_);
    // The exact inverse, half unit included: (1, 1199) in the same window gives (0, 0) again.
    return {screen.x * scale.x - 0.5f, (float(drawable_.y) - screen.y) * scale.y - 0.5f};
}

// Fingers that have ended are skipped: they wait in the list for flush(), and SDL may already use
// their id for a new contact.
InputFeed::Finger* InputFeed::finger(SDL_FingerID id) {
    for (Finger& f : fingers_)
        if (f.sdlId == id && !f.ended) return &f;
    return nullptr;
}

// The smallest number not in use: with 0 and 2 taken it is 1. A finger that has ended keeps its
// number until flush() removes it, so two touches in one report never share an id.
int InputFeed::freeTouchId() const {
    for (int id = 0;; ++id)
        if (std::none_of(fingers_.begin(), fingers_.end(),
                         [id](const Finger& f) { return f.id == id; }))
            return id;
}

void InputFeed::handle(const SDL_Event& e, Input& input) {
    switch (e.type) {
        case SDL_MOUSEMOTION:
            if (e.motion.which == SDL_TOUCH_MOUSEID) break;
            input.movePointer(toScreen(float(e.motion.x), float(e.motion.y)));
            break;
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP: {
            if (e.button.which == SDL_TOUCH_MOUSEID || e.button.button != SDL_BUTTON_LEFT) break;
            glm::vec2 p = toScreen(float(e.button.x), float(e.button.y));
            if (e.type == SDL_MOUSEBUTTONDOWN)
                input.pressPointer(p);
            else
                input.releasePointer(p);
            break;
        }
        case SDL_MOUSEWHEEL: {
            if (e.wheel.which == SDL_TOUCH_MOUSEID) break;
#if SDL_VERSION_ATLEAST(2, 0, 18)
            float amount = e.wheel.preciseY;
#else
            float amount = float(e.wheel.y);
#endif
            // A flipped wheel reports the opposite sign, so it is negated to keep one meaning for
            // the engine.
            if (e.wheel.direction == SDL_MOUSEWHEEL_FLIPPED) amount = -amount;
            if (amount != 0.0f) input.scroll(amount);
            break;
        }
        case SDL_FINGERDOWN:
        case SDL_FINGERMOTION:
        case SDL_FINGERUP: {
            // SDL gives finger positions as fractions of the window, from 0 to 1, so they scale
            // straight to drawable pixels without toScreen().
            glm::vec2 p{e.tfinger.x * float(drawable_.x),
                        (1.0f - e.tfinger.y) * float(drawable_.y)};
            Finger* f = finger(e.tfinger.fingerId);
            if (e.type == SDL_FINGERDOWN) {
                if (!f) {
                    fingers_.push_back({e.tfinger.fingerId, freeTouchId(), p, false, false});
                } else {
                    f->position = p;
                }
                // A second finger doesn't take the pointer while the first holds it. Once that one
                // lifts, the pointer goes to the next finger that comes down, not to one already
                // resting on the screen.
                if (!fingerHasPointer_) {
                    fingerHasPointer_ = true;
                    pointerFinger_ = e.tfinger.fingerId;
                    input.pressPointer(p);
                }
            } else if (f) {
                f->position = p;
                // Only marked here. The entry has to stay until flush() has reported the end of
                // the touch.
                if (e.type == SDL_FINGERUP) f->ended = true;
                if (fingerHasPointer_ && pointerFinger_ == e.tfinger.fingerId) {
                    if (e.type == SDL_FINGERUP) {
                        input.releasePointer(p);
                        fingerHasPointer_ = false;
                    } else {
                        input.movePointer(p);
                    }
                }
            }
            touchesChanged_ = true;
            break;
        }
        case SDL_KEYDOWN:
        case SDL_KEYUP: {
            std::optional<Key> k = keyOf(e.key.keysym.sym);
            if (!k) break;
            if (*k == Key::Shift) {
                // Two keys, one engine key: held until the last of them is up.
                const unsigned bit = e.key.keysym.sym == SDLK_LSHIFT ? 1u : 2u;
                // Left then right pressed goes 0, 1, 3 and sends one press. Releasing left gives 2
                // and sends nothing, and releasing right gives 0 and sends the release. A repeated
                // key-down leaves the bits as they are, so it sends nothing either.
                const unsigned before = shiftKeys_;
                shiftKeys_ = e.type == SDL_KEYDOWN ? (shiftKeys_ | bit) : (shiftKeys_ & ~bit);
                if (!before && shiftKeys_)
                    input.pressKey(Key::Shift);
                else if (before && !shiftKeys_)
                    input.releaseKey(Key::Shift);
                break;
            }
            if (e.type == SDL_KEYUP)
                input.releaseKey(*k);
            else if (!e.key.repeat || repeats(*k))
                input.pressKey(*k);
            break;
        }
        case SDL_TEXTINPUT:
            input.typeText(e.text.text);
            break;
        default:
            break;
    }
}

// Sends every known finger, not just those that changed. Without a finger event since the last
// call it leaves the engine's touches alone.
void InputFeed::flush(Input& input) {
    if (!touchesChanged_) return;
    touchesChanged_ = false;
    std::vector<Touch> touches;
    std::vector<SDL_FingerID> gone;
    for (Finger& f : fingers_) {
        Touch t;
        t.id = f.id;
        t.position = f.position;
        // The engine tells a new touch from a moved or still one itself. A
        // finger that came and went between two frames still shows down for
        // one frame, and ends in the next.
        t.phase = TouchPhase::Moved;
        if (f.ended && f.reported) {
            t.phase = TouchPhase::Ended;
            gone.push_back(f.sdlId);
        } else if (f.ended) {
            // Raised again so that the next call reports the end even if no further finger event
            // arrives.
            touchesChanged_ = true;
        }
        // Set after the tests above, which need to know whether an earlier call had already shown
        // this finger.
        f.reported = true;
        touches.push_back(t);
    }
    // Checks the ended mark as well as the id, so that a new finger still down under a reused SDL
    // id is kept.
    fingers_.erase(std::remove_if(fingers_.begin(), fingers_.end(),
                                  [&](const Finger& f) {
                                      return f.ended && std::find(gone.begin(), gone.end(),
                                                                  f.sdlId) != gone.end();
                                  }),
                   fingers_.end());
    input.setTouches(std::move(touches));
}

}  // namespace engine::sdl
