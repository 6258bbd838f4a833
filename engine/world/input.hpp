#pragma once
// Input: the pointer, touches, the wheel, keys and typed text, as one frame
// sees them. Feeders (tests, the window backend) queue raw events between
// frames; the scene turns them into this frame's state in frame step 1.
#include <glm/glm.hpp>
#include <set>
#include <string>
#include <vector>

namespace engine {

// Shift stands for either shift key: held while one is down (Shift+Tab).
enum class Key { Space, Enter, Escape, Backspace, Tab, Left, Right, Up, Down, Delete, Shift };

enum class TouchPhase { Began, Moved, Stationary, Ended };

struct Touch {
    int id = 0;
    glm::vec2 position{0.0f};
    glm::vec2 deltaPosition{0.0f};
    TouchPhase phase = TouchPhase::Began;
};

class Input {
public:
    // Screen size in pixels; the origin is the bottom-left corner, y upwards.
    glm::vec2 screenSize{1280.0f, 720.0f};

    // This frame's state.
    glm::vec2 pointerPosition() const { return pointer_; }
    glm::vec2 pointerDelta() const { return pointer_ - previousPointer_; }
    bool pointerPressed() const { return pressed_; }    // went down this frame
    bool pointerHeld() const { return held_; }          // is down
    bool pointerReleased() const { return released_; }  // went up this frame
    float wheel() const { return wheel_; }
    const std::vector<Touch>& touches() const { return touches_; }
    size_t touchCount() const { return touches_.size(); }
    bool keyPressed(Key k) const { return keysPressed_.count(k) > 0; }
    bool keyHeld(Key k) const { return keysHeld_.count(k) > 0; }
    const std::string& typedText() const { return typed_; }
    const std::vector<Key>& keyPresses() const { return keyOrder_; }

    // Raw events, for the next frame.
    void movePointer(glm::vec2 position);
    void pressPointer(glm::vec2 position);
    void releasePointer(glm::vec2 position);
    void scroll(float amount);
    void pressKey(Key k);
    void releaseKey(Key k);
    void typeText(const std::string& utf8);
    // Touches as the device reports them this frame (positions; deltas follow).
    void setTouches(std::vector<Touch> touches);

    // Frame step 1.
    void beginFrame();

private:
    struct PointerEvent {
        enum Kind { Move, Press, Release } kind;
        glm::vec2 position;
    };
    std::vector<PointerEvent> pointerEvents_;
    float pendingWheel_ = 0;
    std::vector<Key> pendingKeyPresses_;
    std::vector<Key> pendingKeyReleases_;
    std::string pendingTyped_;
    bool touchesSet_ = false;
    std::vector<Touch> pendingTouches_;

    glm::vec2 pointer_{0.0f};
    glm::vec2 previousPointer_{0.0f};
    bool pressed_ = false;
    bool held_ = false;
    bool released_ = false;
    bool releaseNext_ = false;
    float wheel_ = 0;
    std::vector<Touch> touches_;
    std::set<Key> keysPressed_;
    std::set<Key> keysHeld_;
    std::vector<Key> keyOrder_;
    std::string typed_;
};

}  // namespace engine
