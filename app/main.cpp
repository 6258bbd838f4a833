#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <optional>
#include <system_error>

#include <unistd.h>

#include "app/client.hpp"
#include "app/script.hpp"

namespace {

#ifdef EMPIRE_WINDOW_PROGRAM
// A window is needed for a windowed run, a screenshot, or a script that
// takes one; a command line or a script that cannot be read is left to the
// run, which says why.
bool needsWindow(const app::Options& options) {
    if (options.help || !options.error.empty()) return false;
    if (!options.headless || options.screenshot) return true;
    if (!options.script) return false;
    std::string error;
    std::optional<app::Script> script = app::Script::load(*options.script, error);
    return script && script->hasScreenshots();
}

// Replaces this process with the window program installed beside it, with the
// same arguments; returns only when it cannot be started.
void handOver(char** argv) {
    std::error_code ec;
    const std::filesystem::path self = std::filesystem::read_symlink("/proc/self/exe", ec);
    if (ec) return;
    const std::string program = (self.parent_path() / EMPIRE_WINDOW_PROGRAM).string();
    execv(program.c_str(), argv);
    std::fprintf(stderr, "empire: cannot start %s (%s): running without a window\n", program.c_str(),
                 std::strerror(errno));
}
#endif

}  // namespace

int main(int argc, char** argv) {
    std::vector<std::string> args(argv + 1, argv + argc);
    const app::Options options = app::parseOptions(args);
#ifdef EMPIRE_WINDOW_PROGRAM
    if (needsWindow(options)) handOver(argv);
#endif
    return app::run(options);
}
