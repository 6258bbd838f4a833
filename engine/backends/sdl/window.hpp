#pragma once
// Window: the desktop window of the client. It draws the scene model (every
// shown canvas, the 3D world through the cameras) with OpenGL 3.3 and feeds
// the engine's Input from the mouse, the wheel, touch and the keyboard, the
// same raw events the tests queue; the game code never sees it. An on-screen
// window can be resized by the player down to its minimum size; every frame
// draws at the drawable's current size (screen canvases scale, see Canvas).
//
// A run:
//     engine::sdl::Window window;
//     if (!window.open(1280, 720, "Empire")) ... run headless (window.error())
//     scene.addSystem<engine::sdl::WindowSystem>(window);   // draws in frame step 8
//     while (window.pumpEvents(scene.input())) scene.frame(dt);
//     window.screenshot("last.png");
//
// With `offscreen`, SDL's offscreen video driver draws through EGL without
// any display server (CI, --screenshot while headless); nothing shows on
// screen but every frame is drawn, finished and can be written out. That
// window's buffer keeps the size it was opened at: once resized, frames go
// to a framebuffer of the renderer's own. One process opens its windows with
// one video driver: the first window decides.
#include <glm/glm.hpp>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/scene.hpp"

namespace engine::sdl {

// A drawn frame: RGBA bytes, top row first.
struct Picture {
    int width = 0;
    int height = 0;
    std::vector<unsigned char> rgba;
    // The pixel at engine screen coordinates (origin bottom-left, y up);
    // zero when outside.
    glm::u8vec4 at(glm::vec2 screenPoint) const;
};

// Where an on-screen window opens: inside `area`, the usable part of the
// screen (x, y, width, height in window units, without the desktop's bars),
// its frame's borders (`frame`: left, top, right, bottom) included. The size
// asked for is kept when it fits, else shrunk in proportion until it does;
// the frame is centred in the area.
struct WindowPlace {
    glm::ivec2 position;  // of the window's drawing area, without its frame
    glm::ivec2 size;
};
WindowPlace placeInside(glm::ivec2 wanted, glm::ivec4 area, glm::ivec4 frame = glm::ivec4(0));

class Window {
  public:
    Window();
    ~Window();
    Window(const Window&) = delete;
    Window& operator=(const Window&) = delete;

    // Opens a width x height window with an OpenGL 3.3 core context; false,
    // with the reason in error(), when none can be opened (no display unless
    // `offscreen`, no OpenGL 3.3, no font). On screen, the window opens
    // inside the screen's usable area (placeInside), smaller when the size
    // asked for does not fit; a hidden window keeps that size.
    bool open(int width, int height, const std::string& title, bool offscreen = false);
    bool isOpen() const;
    void close();
    const std::string& error() const;
    // The drawable's size in pixels (the engine's screen size).
    glm::ivec2 size() const;
    // The smallest size the player can give the window, in window units
    // (an open window smaller than that grows to it).
    void setMinimumSize(int width, int height);
    // Resizes the window as the player would; the drawable follows, and the
    // next pumpEvents() gives the input the new screen size.
    void setSize(int width, int height);
    // The window's place on the screen (window units, its drawing area's
    // top-left corner).
    glm::ivec2 position() const;

    // Moves the window's pending events into the input's queue for the next
    // frame and sets input.screenSize to the drawable's size. Call once per
    // frame, before it. False once the player has closed the window.
    bool pumpEvents(Input& input);
    bool closeRequested() const;

    // Shows the frame drawn at the last present, then draws the scene, when
    // what it draws differs from the frame last drawn, or the window was
    // resized, uncovered or shown again (its buffer keeps no copy of a shown
    // frame: the frame is painted again); otherwise the window keeps showing
    // that frame at no cost. A frame drawn is flushed to the driver, not
    // waited for: it goes on the screen at the next present (one frame
    // later), or when lastFrame() reads it, so that the driver draws it
    // while the game steps the next one.
    void present(Scene& scene);
    struct Stats {
        uint64_t presented = 0;  // frames given to be shown
        uint64_t drawn = 0;      // of which drawn anew
        uint64_t repainted = 0;  // of which painted again as they were (uncovered, shown again)
        uint64_t swapped = 0;    // frames put on the screen, once drawn
        uint64_t skipped = 0;    // frames left as they were
        int drawCalls = 0;       // of the last frame drawn
        size_t shapes = 0;       // shape copies in it
    };
    const Stats& stats() const;
    // Draws every frame, changed or not (for measuring the drawing itself).
    void setAlwaysRedraw(bool on);
    // The last presented frame, which it shows if it was not shown yet;
    // empty before the first. A frame already shown is painted again into
    // the window's buffer to be read (the cost of its drawing, not of its
    // game step).
    Picture lastFrame() const;
    // Writes the last presented frame as PNG; false (see error()) when
    // nothing was presented yet or the file could not be written.
    bool screenshot(const std::string& path);

    // SDL window coordinates (origin top-left, y down, window units) of an
    // engine screen point, for feeding synthetic events.
    glm::vec2 windowPoint(glm::vec2 screenPoint) const;

  private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

// Draws the scene into its window in the frame's drawing step; the window
// outlives the scene's frames.
class WindowSystem : public SceneSystem {
  public:
    explicit WindowSystem(Window& window) : window_(window) {}
    void draw(Scene& scene) override { window_.present(scene); }

  private:
    Window& window_;
};

}  // namespace engine::sdl
