#pragma once
// A harness scene drawn by an off-screen window (SDL's offscreen driver, no
// display server needed), with helpers that push real SDL events and read
// the drawn pixels.
#include <SDL.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <cmath>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/backends/sdl/window.hpp"
#include "engine/ui/rect_transform.hpp"
#include "tests/support/harness.hpp"

namespace sdl_fixture {

struct WindowTest : ::testing::Test {
    static constexpr int kWidth = 1280;
    static constexpr int kHeight = 720;

    testing_support::Harness h;
    engine::sdl::Window window;

    void SetUp() override {
        ASSERT_TRUE(window.open(kWidth, kHeight, "test", true)) << window.error();
        h.scene().addSystem<engine::sdl::WindowSystem>(window);
    }
    // Events into the input, then a frame (drawn by the window).
    void frame() {
        window.pumpEvents(h.scene().input());
        h.frame();
    }
    void frames(int n) {
        for (int i = 0; i < n; ++i) frame();
    }

    void push(SDL_Event e) { ASSERT_EQ(SDL_PushEvent(&e), 1) << SDL_GetError(); }
    void mouseButton(glm::vec2 screenPoint, bool down) {
        glm::vec2 w = window.windowPoint(screenPoint);
        SDL_Event e{};
        e.type = down ? SDL_MOUSEBUTTONDOWN : SDL_MOUSEBUTTONUP;
        e.button.button = SDL_BUTTON_LEFT;
        e.button.state = down ? SDL_PRESSED : SDL_RELEASED;
        e.button.clicks = 1;
        e.button.x = static_cast<int>(std::lround(w.x));
        e.button.y = static_cast<int>(std::lround(w.y));
        push(e);
    }
    void mouseMove(glm::vec2 screenPoint) {
        glm::vec2 w = window.windowPoint(screenPoint);
        SDL_Event e{};
        e.type = SDL_MOUSEMOTION;
        e.motion.x = static_cast<int>(std::lround(w.x));
        e.motion.y = static_cast<int>(std::lround(w.y));
        push(e);
    }
    // A click as the player makes it: press and release, and the frames the
    // event system needs to deliver it.
    void click(glm::vec2 screenPoint) {
        mouseButton(screenPoint, true);
        mouseButton(screenPoint, false);
        frames(2);
    }
    void finger(SDL_EventType type, SDL_FingerID id, glm::vec2 screenPoint) {
        SDL_Event e{};
        e.type = type;
        e.tfinger.fingerId = id;
        e.tfinger.x = screenPoint.x / kWidth;
        e.tfinger.y = 1.0f - screenPoint.y / kHeight;
        push(e);
    }
    void key(SDL_Keycode code, bool down = true) {
        SDL_Event e{};
        e.type = down ? SDL_KEYDOWN : SDL_KEYUP;
        e.key.keysym.sym = code;
        e.key.state = down ? SDL_PRESSED : SDL_RELEASED;
        push(e);
    }
    void typeText(const char* utf8) {
        SDL_Event e{};
        e.type = SDL_TEXTINPUT;
        std::strncpy(e.text.text, utf8, sizeof e.text.text - 1);
        push(e);
    }
    void wheel(glm::vec2 screenPoint, int notches) {
        mouseMove(screenPoint);
        SDL_Event e{};
        e.type = SDL_MOUSEWHEEL;
        e.wheel.y = notches;
        e.wheel.direction = SDL_MOUSEWHEEL_NORMAL;
#if SDL_VERSION_ATLEAST(2, 0, 18)
        e.wheel.preciseY = static_cast<float>(notches);
#endif
        push(e);
    }

    static glm::vec2 centreOf(engine::Object& o) {
        return engine::rectOf(o)->rect().center();
    }

    // A file name in the temporary folder, removed with the test.
    std::string tempFile(const std::string& name) {
        auto dir = std::filesystem::temp_directory_path() /
                   ("empire-sdl-" + std::to_string(::getpid()) + "-" +
                    ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::create_directories(dir);
        dirs_.push_back(dir);
        return (dir / name).string();
    }
    void TearDown() override {
        std::error_code ec;
        for (const auto& d : dirs_) std::filesystem::remove_all(d, ec);
    }

  private:
    std::vector<std::filesystem::path> dirs_;
};

// Colours compared with a tolerance of a few steps (blending rounds).
inline bool near(glm::u8vec4 a, glm::u8vec4 b, int tolerance = 3) {
    for (int i = 0; i < 3; ++i)
        if (std::abs(int(a[i]) - int(b[i])) > tolerance) return false;
    return true;
}
inline std::string show(glm::u8vec4 c) {
    return "(" + std::to_string(c.r) + ", " + std::to_string(c.g) + ", " + std::to_string(c.b) +
           ")";
}
inline glm::u8vec4 bytes(glm::vec4 c) {
    return glm::u8vec4(glm::clamp(c * 255.0f + 0.5f, glm::vec4(0.0f), glm::vec4(255.0f)));
}

}  // namespace sdl_fixture
