#pragma once
// The client's run: command-line options, the services of a desktop run, the
// main scene, and the real-time loop at 60 frames per second (engine/core/frame_loop.hpp).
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
    std::string resources = "resources";
    std::string error;  // set when the command line could not be read
};

Options parseOptions(const std::vector<std::string>& args);
std::string usage();
// Runs the client; returns the process exit code.
int run(const Options& options);

}  // namespace app
