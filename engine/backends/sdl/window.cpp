#include "engine/backends/sdl/window.hpp"

#include <SDL.h>
#include <imgui.h>
#include <stb_image_write.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <optional>

#include "engine/backends/sdl/fonts.hpp"
#include "engine/backends/sdl/input_feed.hpp"
#include "engine/backends/sdl/painter.hpp"
#include "engine/backends/sdl/renderer.hpp"
#include "engine/ui/layout_system.hpp"

namespace engine::sdl {

glm::u8vec4 Picture::at(glm::vec2 screenPoint) const {
    int x = static_cast<int>(std::floor(screenPoint.x));
    int y = height - 1 - static_cast<int>(std::floor(screenPoint.y));
    if (x < 0 || y < 0 || x >= width || y >= height) return glm::u8vec4(0);
    const unsigned char* p = rgba.data() + (size_t(y) * size_t(width) + size_t(x)) * 4;
    return {p[0], p[1], p[2], p[3]};
}

WindowPlace placeInside(glm::ivec2 wanted, glm::ivec4 area, glm::ivec4 frame) {
    wanted = glm::max(wanted, glm::ivec2(1));
    const glm::ivec2 room =
        glm::max(glm::ivec2(area.z - frame.x - frame.z, area.w - frame.y - frame.w), glm::ivec2(1));
    const double scale = std::min({1.0, double(room.x) / wanted.x, double(room.y) / wanted.y});
    glm::ivec2 size(int(std::floor(wanted.x * scale)), int(std::floor(wanted.y * scale)));
    size = glm::clamp(size, glm::ivec2(1), room);
    const glm::ivec2 position = glm::ivec2(area.x + frame.x, area.y + frame.y) + (room - size) / 2;
    return {position, size};
}

namespace {
// The usable part of the primary screen; nothing when SDL cannot tell.
std::optional<glm::ivec4> usableArea() {
    SDL_Rect r;
    if (SDL_GetDisplayUsableBounds(0, &r) != 0 || r.w <= 0 || r.h <= 0) return std::nullopt;
    return glm::ivec4(r.x, r.y, r.w, r.h);
}

// SDL's video and the OpenGL library are started with the first window and
// stay until the process ends: unloading Mesa's drivers leaves their memory
// behind, and a later window reuses them.
bool startVideo(std::string& error) {
    static bool started = false;
    if (started) return true;
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        error = std::string("no video: ") + SDL_GetError();
        return false;
    }
    if (SDL_GL_LoadLibrary(nullptr) != 0) {
        error = std::string("no OpenGL: ") + SDL_GetError();
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        return false;
    }
    started = true;
    return true;
}
}  // namespace

struct Window::Impl {
    SDL_Window* window = nullptr;
    SDL_GLContext context = nullptr;
    ImGuiContext* imgui = nullptr;
    bool closeRequested = false;
    bool vsync = false;
    bool hidden = false;  // SDL's offscreen driver: nothing is shown
    // The hidden window's buffer keeps the size it was opened at whatever
    // the window's size becomes; frames of another size go to the
    // renderer's own framebuffer.
    glm::ivec2 hiddenBufferSize{0};
    bool mustRedraw = true;
    bool alwaysRedraw = false;
    // A frame was drawn and flushed, and is swapped at the next present, so
    // that the driver draws it while the game steps the next frame.
    bool pending = false;
    Window::Stats stats;
    std::string error;
    Renderer renderer;
    FontSet fonts;
    Painter painter{renderer, fonts};
    InputFeed feed;

    void updateSizes() {
        int ww = 1, wh = 1, dw = 1, dh = 1;
        SDL_GetWindowSize(window, &ww, &wh);
        SDL_GL_GetDrawableSize(window, &dw, &dh);
        feed.setSizes({ww, wh}, {dw, dh});
    }
    void makeCurrent() {
        SDL_GL_MakeCurrent(window, context);
        ImGui::SetCurrentContext(imgui);
    }
    // Shows the frame drawn at the last present, once the driver has drawn
    // it: a hidden window's swap waits for nothing, so the frame is finished
    // first, as a shown window's swap waits for it, and no frame is counted
    // as shown before it is drawn.
    void showPending() {
        if (!pending) return;
        pending = false;
        if (hidden) renderer.gl().Finish();
        SDL_GL_SwapWindow(window);
        ++stats.swapped;
    }
    bool fail(std::string why) {
        error = std::move(why);
        return false;
    }
};

Window::Window() : impl_(std::make_unique<Impl>()) {}
Window::~Window() {
    close();
}

bool Window::isOpen() const {
    return impl_->window != nullptr;
}
const std::string& Window::error() const {
    return impl_->error;
}
bool Window::closeRequested() const {
    return impl_->closeRequested;
}
glm::ivec2 Window::size() const {
    return impl_->feed.drawableSize();
}
void Window::setMinimumSize(int width, int height) {
    Impl& d = *impl_;
    if (!d.window) return;
    SDL_SetWindowMinimumSize(d.window, std::max(width, 1), std::max(height, 1));
    d.updateSizes();
}

void Window::setSize(int width, int height) {
    Impl& d = *impl_;
    if (!d.window) return;
    SDL_SetWindowSize(d.window, std::max(width, 1), std::max(height, 1));
    d.updateSizes();
}

glm::ivec2 Window::position() const {
    glm::ivec2 p(0);
    if (impl_->window) SDL_GetWindowPosition(impl_->window, &p.x, &p.y);
    return p;
}

glm::vec2 Window::windowPoint(glm::vec2 screenPoint) const {
    return impl_->feed.toWindow(screenPoint);
}

bool Window::open(int width, int height, const std::string& title, bool offscreen) {
    Impl& d = *impl_;
    if (d.window) return true;
    d.error.clear();
    d.closeRequested = false;
    if (offscreen) SDL_SetHint(SDL_HINT_VIDEODRIVER, "offscreen");
    // Touches are read as touches; the mouse never pretends to be a finger.
    SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
    if (!startVideo(d.error)) return false;
    // Without a display SDL falls back on drivers that show nothing; a window
    // asked for on screen then fails, so the caller can run without one.
    const char* driver = SDL_GetCurrentVideoDriver();
    const bool onScreen =
        driver && std::strcmp(driver, "offscreen") != 0 && std::strcmp(driver, "dummy") != 0;
    if (!offscreen && !onScreen) return d.fail("no display");

    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    // Frames are drawn straight into the window's buffers: eight bits a
    // colour, no alpha (a window with one may be see-through), a depth
    // buffer for the world, no stencil.
    SDL_GL_SetAttribute(SDL_GL_RED_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_GREEN_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_BLUE_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_ALPHA_SIZE, 0);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
    SDL_GL_SetAttribute(SDL_GL_STENCIL_SIZE, 0);
    Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_ALLOW_HIGHDPI |
                   (offscreen ? SDL_WINDOW_HIDDEN : SDL_WINDOW_RESIZABLE);
    // Centred on the screen, SDL would put a window larger than the screen
    // partly off it, its title bar out of reach.
    const std::optional<glm::ivec4> area = offscreen ? std::nullopt : usableArea();
    WindowPlace place{{SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED},
                      {std::max(width, 1), std::max(height, 1)}};
    if (area) place = placeInside(place.size, *area);
    d.window = SDL_CreateWindow(title.c_str(), place.position.x, place.position.y, place.size.x,
                                place.size.y, flags);
    if (!d.window) {
        std::string why = std::string("no window: ") + SDL_GetError();
        close();
        return d.fail(why);
    }
    // The frame's borders are known once the window is shown: the frame too
    // must fit.
    glm::ivec4 frame(0);
    if (area && SDL_GetWindowBordersSize(d.window, &frame.y, &frame.x, &frame.w, &frame.z) == 0 &&
        frame != glm::ivec4(0)) {
        const WindowPlace framed = placeInside({width, height}, *area, frame);
        SDL_SetWindowSize(d.window, framed.size.x, framed.size.y);
        SDL_SetWindowPosition(d.window, framed.position.x, framed.position.y);
    }
    d.context = SDL_GL_CreateContext(d.window);
    if (!d.context) {
        std::string why = std::string("no OpenGL 3.3 context: ") + SDL_GetError();
        close();
        return d.fail(why);
    }
    SDL_GL_MakeCurrent(d.window, d.context);
    // On screen, a shown frame waits for the display's refresh where the
    // driver offers that; the client's loop paces the frames either way.
    d.hidden = offscreen;
    d.vsync = !offscreen && SDL_GL_SetSwapInterval(1) == 0;
    if (!d.vsync) SDL_GL_SetSwapInterval(0);
    d.mustRedraw = true;
    std::string why;
    if (!d.renderer.init(why)) {
        close();
        return d.fail(why);
    }

    d.imgui = ImGui::CreateContext();
    ImGui::SetCurrentContext(d.imgui);
    ImGuiIO& io = ImGui::GetIO();
    io.IniFilename = nullptr;
    io.LogFilename = nullptr;
    io.BackendFlags |= ImGuiBackendFlags_RendererHasVtxOffset;
    if (!d.fonts.build(*io.Fonts, why)) {
        close();
        return d.fail(why);
    }
    unsigned char* pixels = nullptr;
    int tw = 0, th = 0;
    io.Fonts->GetTexDataAsRGBA32(&pixels, &tw, &th);
    io.Fonts->SetTexID(d.renderer.uploadFontAtlas(pixels, tw, th, io.Fonts->TexUvWhitePixel));
    io.Fonts->ClearTexData();

    d.updateSizes();
    d.hiddenBufferSize = d.feed.drawableSize();
    SDL_StartTextInput();
    return true;
}

void Window::close() {
    Impl& d = *impl_;
    if (d.context) {
        SDL_GL_MakeCurrent(d.window, d.context);
        d.showPending();
        d.renderer.shutdown();
    }
    d.painter.reset();
    if (d.imgui) {
        ImGui::DestroyContext(d.imgui);
        d.imgui = nullptr;
    }
    if (d.context) {
        SDL_GL_DeleteContext(d.context);
        d.context = nullptr;
    }
    if (d.window) {
        SDL_DestroyWindow(d.window);
        d.window = nullptr;
    }
}

bool Window::pumpEvents(Input& input) {
    Impl& d = *impl_;
    if (!d.window) return false;
    SDL_Event e;
    d.updateSizes();
    while (SDL_PollEvent(&e)) {
        if (e.type == SDL_QUIT ||
            (e.type == SDL_WINDOWEVENT && e.window.event == SDL_WINDOWEVENT_CLOSE &&
             e.window.windowID == SDL_GetWindowID(d.window))) {
            d.closeRequested = true;
            continue;
        }
        if (e.type == SDL_WINDOWEVENT) {
            // Shown again, uncovered or resized: the window's buffer no
            // longer holds the frame, which is drawn again even if the scene
            // has not changed.
            d.mustRedraw = true;
            d.updateSizes();
            continue;
        }
        d.feed.handle(e, input);
    }
    d.feed.flush(input);
    input.screenSize = glm::vec2(d.feed.drawableSize());
    return !d.closeRequested;
}

void Window::present(Scene& scene) {
    Impl& d = *impl_;
    if (!d.window) return;
    d.makeCurrent();
    d.updateSizes();
    const glm::ivec2 size = d.feed.drawableSize();
    // Drawn outside a frame, the rectangles may still wait for their layout.
    LayoutSystem::layoutNow(scene);
    ImGuiIO& io = ImGui::GetIO();
    io.DisplaySize = ImVec2(float(size.x), float(size.y));
    io.DeltaTime = 1.0f / 60.0f;
    ImGui::NewFrame();
    d.renderer.setTarget(d.hidden && size != d.hiddenBufferSize ? Renderer::Target::Own : Renderer::Target::Window);
    const bool drawn = d.painter.writeDown(scene, size.x, size.y, d.alwaysRedraw);
    ImGui::EndFrame();
    // The frame before goes on the screen now: the driver drew it while this
    // frame's game step ran, and this frame is drawn into the buffer it
    // leaves. Swapped, it also answers an uncovering.
    const bool showedOne = d.pending;
    d.showPending();
    if (!drawn && (!d.mustRedraw || showedOne)) {
        d.mustRedraw = false;
        ++d.stats.skipped;
        return;
    }
    if (drawn) {
        d.painter.draw();
    } else if (d.painter.repaint()) {
        ++d.stats.repainted;
    }
    d.mustRedraw = false;
    // Flushed, not waited for: it is shown at the next present, or when
    // read.
    d.renderer.endFrame();
    d.pending = true;
    ++d.stats.presented;
    if (drawn) {
        ++d.stats.drawn;
        d.stats.drawCalls = d.renderer.stats().drawCalls;
        d.stats.shapes = d.renderer.stats().instances;
    }
}

const Window::Stats& Window::stats() const {
    return impl_->stats;
}

void Window::setAlwaysRedraw(bool on) {
    impl_->alwaysRedraw = on;
}

Picture Window::lastFrame() const {
    Impl& d = *impl_;
    Picture p;
    if (!d.window) return p;
    d.makeCurrent();
    // A frame not swapped yet is still in the back buffer: it is read there
    // and then shown. The back buffer is undefined after the swap: a frame
    // already shown is drawn again into it, which is not swapped, and read
    // from there.
    const bool there = d.pending || d.renderer.keepsFrame() || d.painter.repaint();
    if (!there || !d.renderer.readPixels(p.rgba, p.width, p.height)) p = Picture{};
    d.showPending();
    return p;
}

bool Window::screenshot(const std::string& path) {
    Picture p = lastFrame();
    if (p.rgba.empty()) return impl_->fail("no frame drawn yet");
    if (!stbi_write_png(path.c_str(), p.width, p.height, 4, p.rgba.data(), p.width * 4))
        return impl_->fail("could not write " + path);
    return true;
}

}  // namespace engine::sdl
