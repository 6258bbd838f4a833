// empire-standin: the stand-in game server, for the demo and for manual runs.
#include <signal.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "standin/scenario.hpp"
#include "standin/server.hpp"

namespace {

const char* kUsage =
    "usage: empire-standin --scenario DIR [options]\n"
    "  --scenario DIR  the scenario folder (its routes/*.json answer the requests)\n"
    "  --port N        the port on 127.0.0.1 (default 0: a free port, printed at start)\n"
    "  --log FILE      write one JSON line per request received to FILE\n"
    "  --help          this text\n"
    "Runs until interrupted (SIGINT or SIGTERM).\n";

int usageError(const std::string& what) {
    std::fprintf(stderr, "empire-standin: %s\n%s", what.c_str(), kUsage);
    return 2;
}

}  // namespace

int main(int argc, char** argv) {
    std::vector<std::string> args(argv + 1, argv + argc);
    std::string scenarioDir, logFile;
    int port = 0;
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        if (a == "--help" || a == "-h") {
            std::fputs(kUsage, stdout);
            return 0;
        }
        if (a != "--scenario" && a != "--port" && a != "--log")
            return usageError("unknown option " + a);
        if (i + 1 >= args.size()) return usageError(a + " needs a value");
        const std::string& value = args[++i];
        if (a == "--scenario") {
            scenarioDir = value;
        } else if (a == "--log") {
            logFile = value;
        } else {
            char* end = nullptr;
            const long n = std::strtol(value.c_str(), &end, 10);
            if (value.empty() || *end != '\0' || n < 0 || n > 65535)
                return usageError("--port needs a number from 0 to 65535");
            port = static_cast<int>(n);
        }
    }
    if (scenarioDir.empty()) return usageError("--scenario is required");

    std::string error;
    auto scenario = standin::Scenario::load(scenarioDir, error);
    if (!scenario) {
        std::fprintf(stderr, "empire-standin: %s\n", error.c_str());
        return 1;
    }

    // The server's threads inherit this mask, so the signals reach only the
    // sigwait below and the server stops cleanly.
    sigset_t stopSignals;
    sigemptyset(&stopSignals);
    sigaddset(&stopSignals, SIGINT);
    sigaddset(&stopSignals, SIGTERM);
    pthread_sigmask(SIG_BLOCK, &stopSignals, nullptr);
    // A client that goes away while it is answered must not end the server.
    signal(SIGPIPE, SIG_IGN);

    standin::Server server(std::move(*scenario));
    // The log file has every request; the memory keeps none.
    server.keepRequests(0, 0);
    if (!server.start(port, logFile, error)) {
        std::fprintf(stderr, "empire-standin: %s\n", error.c_str());
        return 1;
    }
    std::printf("empire-standin: listening on %s (%zu routes)\n", server.baseUrl().c_str(),
                server.responder().routeCount());
    std::fflush(stdout);

    int received = 0;
    sigwait(&stopSignals, &received);
    server.stop();
    return 0;
}
