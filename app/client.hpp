#pragma once
// The client's run: command-line options, the services of a desktop run, the
// main scene, and the real-time loop at 60 frames per second (engine/core/frame_loop.hpp).
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace app {

struct Options {
    bool help = false;
    bool headless = false;
    bool verbose = false;
    std::optional<long> frames;
    std::optional<double> seconds;
    std::optional<std::string> server;
    std::optional<std::string> script;
    std::optional<std::string> screenshot;
    // The resources folder; when none is given, defaultResources() of the
    // running executable.
    std::optional<std::string> resources;
    std::string error;  // set when the command line could not be read
};

Options parseOptions(const std::vector<std::string>& args);
// The resources folder of the client at `executable`: "resources" beside it
// (the build links the source tree's folder there), else the install
// prefix's "share/empire/resources" above its "bin"; the first when neither
// is there. Never the working directory, so that the client started from
// any folder finds its captions and its server address.
std::filesystem::path defaultResources(const std::filesystem::path& executable);
std::string usage();
// Runs the client; returns the process exit code.
int run(const Options& options);

}  // namespace app
