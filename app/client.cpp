#include "app/client.hpp"

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <thread>

#include "engine/core/log.hpp"
#include "engine/core/scene.hpp"
#include "engine/services/files.hpp"
#include "engine/services/random.hpp"
#include "engine/services/resources.hpp"
#include "engine/services/browser.hpp"

namespace app {

namespace {
bool readLong(const std::string& text, long& out) {
    try {
        size_t used = 0;
        out = std::stol(text, &used);
        return used == text.size() && out >= 0;
    } catch (...) {
        return false;
    }
}
bool readDouble(const std::string& text, double& out) {
    try {
        size_t used = 0;
        out = std::stod(text, &used);
        return used == text.size() && out >= 0;
    } catch (...) {
        return false;
    }
}
}  // namespace

std::string usage() {
    return "usage: empire [options]\n"
           "  --help             this text\n"
           "  --server URL       the game server's base address (instead of the resource paramettre)\n"
           "  --resources DIR    the resources folder (default: resources)\n"
           "  --headless         run without a window\n"
           "  --frames N         stop after N frames\n"
           "  --seconds S        stop after S seconds\n"
           "  --script FILE      replay the input steps of FILE\n"
           "  --screenshot FILE  write the last frame as PNG\n";
}

Options parseOptions(const std::vector<std::string>& args) {
    Options o;
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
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
        } else if (a == "--frames") {
            auto v = value("a number of frames");
            long n = 0;
            if (v && readLong(*v, n)) o.frames = n;
            else if (o.error.empty()) o.error = "--frames needs a whole number";
        } else if (a == "--seconds") {
            auto v = value("a number of seconds");
            double s = 0;
            if (v && readDouble(*v, s)) o.seconds = s;
            else if (o.error.empty()) o.error = "--seconds needs a number";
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

int run(const Options& options) {
    if (options.help) {
        std::fputs(usage().c_str(), stdout);
        return 0;
    }
    if (!options.error.empty()) {
        std::fprintf(stderr, "empire: %s\n%s", options.error.c_str(), usage().c_str());
        return 2;
    }
    engine::StreamLog log;
    engine::Resources resources(options.resources);
    if (options.server) resources.set("paramettre", *options.server);
    engine::Files files(engine::Files::desktopDataFolder("empire"));
    engine::Random random;
    engine::DesktopBrowser browser;
    engine::Services services;
    services.files = &files;
    services.resources = &resources;
    services.random = &random;
    services.log = &log;
    services.browser = &browser;
    engine::Scene scene(services);

    const double dt = 1.0 / 60.0;
    long frames = 0;
    auto next = std::chrono::steady_clock::now();
    const long maxFrames = options.frames ? *options.frames : -1;
    const double maxSeconds = options.seconds ? *options.seconds : (options.frames ? -1 : 3.0);
    while (!scene.quitRequested()) {
        if (maxFrames >= 0 && frames >= maxFrames) break;
        if (maxSeconds >= 0 && scene.clock().unscaledTime() >= maxSeconds - 1e-9) break;
        scene.frame(dt);
        ++frames;
        next += std::chrono::microseconds(16667);
        std::this_thread::sleep_until(next);
    }
    log.info("empire: ran " + std::to_string(frames) + " frames (" +
             std::to_string(scene.clock().unscaledTime()) + " s)");
    return 0;
}

}  // namespace app
