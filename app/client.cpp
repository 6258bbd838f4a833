/*
 * Turns the command line into Options and runs the game client with them until exit. run() first
 * turns down unreadable options, a missing screenshot folder or a bad script, and only then sets
 * up the services, the scene and, in a build with SDL, a window. Each pass of its loop checks the
 * limits, lets the script act, pumps the window's events and steps the scene, in that order. A
 * limit, the script, the window or the scene itself can end the loop; the last screenshot and the
 * summary come after it.
 */
#include "app/client.hpp"

#include <cstdio>
#include <cstdlib>
#include <filesystem>

#include "app/main_scene.hpp"
#include "app/numbers.hpp"
#include "app/script.hpp"
#include "engine/backends/curl/curl_transport.hpp"
#include "engine/core/frame_loop.hpp"
#include "engine/core/log.hpp"
#include "engine/core/scene.hpp"
#include "engine/services/browser.hpp"
#include "engine/services/files.hpp"
#include "engine/services/random.hpp"
#include "engine/services/resources.hpp"
#include "engine/services/scene_loader.hpp"
#include "engine/services/social_sdk.hpp"
#ifdef EMPIRE_HAVE_SDL
#include "engine/backends/sdl/window.hpp"
#endif

namespace app {

namespace {
// The running executable's path; empty when the system does not say.
std::filesystem::path executable() {
    // The error_code overload reports a failed read through ec instead of throwing, so the caller
    // gets an empty path.
    std::error_code ec;
    std::filesystem::path p = std::filesystem::read_symlink("/proc/self/exe", ec);
    return ec ? std::filesystem::path() : p;
}

constexpr double kFramesPerSecond = 60;

// Called only in the build with SDL, hence maybe_unused. A variable that is set but empty counts
// as no display.
[[maybe_unused]] bool hasDisplay() {
    const char* x = std::getenv("DISPLAY");
    const char* w = std::getenv("WAYLAND_DISPLAY");
    return (x && *x) || (w && *w);
}
}  // namespace

// For /opt/game/bin/empire this tries /opt/game/bin/resources, then
// /opt/game/share/empire/resources.
std::filesystem::path defaultResources(const std::filesystem::path& executable) {
    const std::filesystem::path dossier = executable.parent_path();
    const std::filesystem::path candidats[] = {
        dossier / "resources", dossier.parent_path() / "share" / "empire" / "resources"};
    for (const std::filesystem::path& c : candidats) {
        // With an error code, a folder that cannot be examined counts as absent and the search
        // goes on, where the other overload would throw.
        std::error_code ec;
        if (std::filesystem::is_directory(c, ec)) return c;
    }
    return candidats[0];
}

std::string usage() {
    return "usage: empire [options]\n"
           "  --help             this text\n"
           "  --server URL       the game server's base address (instead of the resource paramettre)\n"
           "  --resources DIR    the resources folder (default: resources beside the executable,\n"
           "                     or share/empire/resources in its install prefix)\n"
           "  --headless         run without a window\n"
           "  --verbose          also print the debug lines (replies, list addresses)\n"
           "  --frames N         stop after N frames\n"
           "  --seconds S        stop after S seconds\n"
           "  --script FILE      replay the input steps of FILE, then stop\n"
           "  --screenshot FILE  write the last frame as PNG\n";
}

// Reads from left to right and stops at the first error, keeping what was set before it. When an
// option is repeated, the last value wins.
Options parseOptions(const std::vector<std::string>& args) {
    Options o;
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        // Takes the next argument as the option's value and moves i past it, so the loop does not
        // read it again as an option. The reference a still names the option itself, which the
        // error messages rely on. With nothing left, it sets the error and returns nullopt.
        auto value = [&](const char* what) -> std::optional<std::string> {
            if (i + 1 >= args.size()) {
                o.error = a + " needs " + what;
                return std::nullopt;
            }
            return args[++i];
        };
        if (a == "--help" || a == "-h") {
            o.help = true;
        } else if (a == "--headless") {
            o.headless = true;
        } else if (a == "--verbose") {
            o.verbose = true;
        } else if (a == "--frames") {
            // The same wording serves both errors, the missing value and the value out of range,
            // and comes from the limit that readWholeNumber is given.
            const std::string rule = wholeNumberRule(kMaxFrames);
            if (auto v = value(rule.c_str())) {
                if (auto n = readWholeNumber(*v, kMaxFrames)) o.frames = *n;
                else o.error = "--frames needs " + rule + ", not \"" + *v + "\"";
            }
        } else if (a == "--seconds") {
            const std::string rule = decimalRule(0, kMaxSeconds);
            if (auto v = value(rule.c_str())) {
                if (auto n = readDecimal(*v, 0, kMaxSeconds)) o.seconds = *n;
                else o.error = "--seconds needs " + rule + ", not \"" + *v + "\"";
            }
        } else if (a == "--server") {
            if (auto v = value("an address")) o.server = *v;
        } else if (a == "--resources") {
            if (auto v = value("a folder")) o.resources = *v;
        } else if (a == "--script") {
            if (auto v = value("a file")) o.script = *v;
        } else if (a == "--screenshot") {
            if (auto v = value("a file")) o.screenshot = *v;
        } else {
            o.error = "unknown option " + a;
        }
        if (!o.error.empty()) break;
    }
    return o;
}

// Returns 0 after a normal run or the help, 1 when the script fails or the last screenshot cannot
// be written, and 2 when the options, the screenshot folder or the script are refused.
int run(const Options& options) {
    // Tested before the error: "--help --bogus" prints the help and returns 0, while "--bogus
    // --help" stops at the first word and returns 2.
    if (options.help) {
        std::fputs(usage().c_str(), stdout);
        return 0;
    }
    if (!options.error.empty()) {
        std::fprintf(stderr, "empire: %s\n%s", options.error.c_str(), usage().c_str());
        return 2;
    }
    if (options.screenshot) {
        // Found out now rather than after the whole run.
        const std::filesystem::path folder = std::filesystem::path(*options.screenshot).parent_path();
        std::error_code ec;
        // A bare name such as shot.png has an empty parent path and means the current folder, so
        // there is nothing to check.
        if (!folder.empty() && !std::filesystem::is_directory(folder, ec)) {
            std::fprintf(stderr, "empire: --screenshot: the folder %s does not exist\n", folder.c_str());
            return 2;
        }
    }
    std::optional<Script> script;
    if (options.script) {
        std::string error;
        script = Script::load(*options.script, error);
        if (!script) {
            std::fprintf(stderr, "empire: %s\n", error.c_str());
            return 2;
        }
    }

    engine::StreamLog log(options.verbose);
    const std::filesystem::path dossierRessources = options.resources
                                                        ? std::filesystem::path(*options.resources)
                                                        : defaultResources(executable());
    engine::Resources resources(dossierRessources);
    // Must come before the test below, so that an address given by option also prevents the
    // warning.
    if (options.server) resources.set("paramettre", *options.server);
    if (!resources.text("paramettre"))
        log.warning("no server address: the resource paramettre is missing in " +
                    dossierRessources.string() + " (use --server URL)");
    engine::Files files(engine::Files::desktopDataFolder("empire"));
    engine::Random random;
    engine::DesktopBrowser browser;
    engine::CurlTransport transport;
    engine::LocalSocialSdk social(&resources);
    engine::SceneLoader loader;
    // Holds the addresses of the locals above. They are declared before the scene and so destroyed
    // after it; keep that order when adding a service.
    engine::Services services;
    services.transport = &transport;
    services.files = &files;
    services.resources = &resources;
    services.random = &random;
    services.log = &log;
    services.browser = &browser;
    services.social = &social;
    services.sceneLoader = &loader;
    engine::Scene scene(services);
    installSystems(scene);

#ifdef EMPIRE_HAVE_SDL
    engine::sdl::Window window;
    bool windowed = false;
    // A window when there is a display; without one, an offscreen one only to
    // write the screenshot.
    if (!options.headless || options.screenshot || (script && script->hasScreenshots())) {
        // Reached in a headless run only when a screenshot is wanted, so the window then stays
        // offscreen, as it does when no display is announced.
        bool offscreen = options.headless || !hasDisplay();
        if (window.open(kInterfaceWidth, kInterfaceHeight, "Empire", offscreen)) {
            windowed = true;
            window.setMinimumSize(kMinimumWindowWidth, kMinimumWindowHeight);
            scene.addSystem<engine::sdl::WindowSystem>(window);
        } else {
            log.warning("no window (" + window.error() + "): running headless");
        }
    }
    if (script && windowed) script->screenshot = [&window](const std::string& f) { return window.screenshot(f); };
#else
    const bool windowed = false;
    if (!options.headless) log.warning("this build has no window backend: running headless");
#endif

    // Registers the main scene with the loader and builds the loading screen, so it has to precede
    // the first frame.
    buildClient(scene, loader);

    engine::SteadyFrameClock realClock;
    engine::FrameLoop loop(realClock, kFramesPerSecond);
    long frames = 0;
    int exitCode = 0;
    // A negative limit means none, here and for the seconds, which leaves 0 usable as a real
    // limit.
    const long maxFrames = options.frames ? *options.frames : -1;
    // Headless without a limit or a script: a short run that shows what happened.
    const double maxSeconds =
        options.seconds ? *options.seconds : (options.frames || script || windowed ? -1 : 5.0);
    while (!scene.quitRequested()) {
        const double dt = loop.beginFrame();
        // Matters for "--frames 0", which ends here before any step; larger counts end at the test
        // after the step.
        if (maxFrames >= 0 && frames >= maxFrames) break;
        // The small margin absorbs rounding in the clock: with a limit of 5, a time of
        // 4.9999999995 already counts as reached instead of costing one more frame.
        if (maxSeconds >= 0 && scene.clock().unscaledTime() >= maxSeconds - 1e-9) break;
        if (script) {
            // Runs before the scene's step, so what the script does is in place for this same
            // frame.
            Script::Status status = script->beforeFrame(scene);
            if (status == Script::Status::Failed) {
                log.error(script->error());
                exitCode = 1;
                break;
            }
            // A finished script ends the run only if no limit was given; otherwise the frames go
            // on until that limit.
            if (status == Script::Status::Done && !options.seconds && !options.frames) break;
        }
#ifdef EMPIRE_HAVE_SDL
        // Fills the scene's input before the step that reads it; a false result ends the run.
        if (windowed && !window.pumpEvents(scene.input())) break;
#endif
        scene.frame(dt);
        ++frames;
        // The last frame asked for ends the run without waiting for a tick.
        if (maxFrames >= 0 && frames >= maxFrames) break;
        loop.endFrame();
    }
#ifdef EMPIRE_HAVE_SDL
    if (windowed) {
        const engine::sdl::Window::Stats& drawn = window.stats();
        // What the window put on the screen, beside the frames stepped below
        // (bench/resting_client.cpp reads it).
        log.info("empire: drew " + std::to_string(drawn.drawn) + " frames, put " +
                 std::to_string(drawn.swapped) + " on the screen, left " + std::to_string(drawn.skipped) +
                 " as they were");
    }
    // Taken after the loop, so it shows the last frame, also when a failed script ended the run.
    if (options.screenshot && windowed) {
        if (window.screenshot(*options.screenshot)) {
            log.info("empire: screenshot written to " + *options.screenshot);
        } else {
            log.error("empire: cannot write the screenshot: " + window.error());
            // Keeps a code already set by a failed script.
            if (exitCode == 0) exitCode = 1;
        }
    }
#endif
    (void)windowed;
    log.info("empire: ran " + std::to_string(frames) + " frames (" + std::to_string(scene.clock().unscaledTime()) +
             " s)");
    return exitCode;
}

}  // namespace app
