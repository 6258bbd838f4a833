#pragma once
// The client executable as a player starts it, for the benchmarks that
// measure it as a process: the stand-in with the demo scenario runs in the
// benchmark's process, and each client run gets a fresh data folder of its
// own in a scratch folder, its output going to a file there.
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "empire_paths.hpp"
#include "standin/server.hpp"

extern char** environ;

namespace bench_process {

struct Bed {
    std::unique_ptr<standin::Server> server;
    std::filesystem::path folder;
    std::string error;

    static std::filesystem::path demo() {
        return std::filesystem::path(EMPIRE_SOURCE_DIR) / "standin" / "scenarios" / "demo";
    }

    // `name` names the scratch folder; the stand-in answers from `scenario`
    // (the demo's by default).
    explicit Bed(const std::string& name, const std::filesystem::path& scenarioFolder = demo()) {
        namespace fs = std::filesystem;
        auto scenario = standin::Scenario::load(scenarioFolder, error);
        if (!scenario) return;
        server = std::make_unique<standin::Server>(std::move(*scenario));
        if (!server->start(0, "", error)) server.reset();
        folder = fs::temp_directory_path() / (name + "-" + std::to_string(getpid()));
        fs::create_directories(folder);
    }
    ~Bed() {
        std::error_code ec;
        std::filesystem::remove_all(folder, ec);
    }
    Bed(const Bed&) = delete;
    Bed& operator=(const Bed&) = delete;

    std::filesystem::path log() const { return folder / "client.log"; }

    // The data folder of the next run, made afresh.
    void freshData() const {
        std::error_code ec;
        std::filesystem::remove_all(folder / "data", ec);
        std::filesystem::create_directories(folder / "data");
    }

    // Starts one client process with `args` after the server's address and
    // `env` beside this process's environment, on the data folder as it is;
    // its pid, or 0 when it could not be started.
    pid_t spawn(const std::vector<std::string>& args, const std::vector<std::string>& env = {}) const {
        const std::filesystem::path data = folder / "data";
        std::vector<std::string> argv = {EMPIRE_CLIENT_PROGRAM, "--server", server->baseUrl()};
        argv.insert(argv.end(), args.begin(), args.end());
        std::vector<char*> cargv;
        for (auto& a : argv) cargv.push_back(a.data());
        cargv.push_back(nullptr);

        std::vector<std::string> vars = {"XDG_DATA_HOME=" + data.string()};
        vars.insert(vars.end(), env.begin(), env.end());
        for (char** e = environ; *e; ++e)
            if (std::string_view(*e).rfind("XDG_DATA_HOME=", 0) != 0) vars.emplace_back(*e);
        std::vector<char*> cenv;
        for (auto& e : vars) cenv.push_back(e.data());
        cenv.push_back(nullptr);

        posix_spawn_file_actions_t files;
        posix_spawn_file_actions_init(&files);
        const std::string out = log().string();
        posix_spawn_file_actions_addopen(&files, 1, out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        posix_spawn_file_actions_adddup2(&files, 1, 2);
        pid_t pid = 0;
        const int failed = posix_spawn(&pid, cargv[0], &files, nullptr, cargv.data(), cenv.data());
        posix_spawn_file_actions_destroy(&files);
        return failed ? 0 : pid;
    }

    size_t received(const std::string& target) const {
        size_t n = 0;
        for (const auto& q : server->requests()) n += q.target == target;
        return n;
    }
};

// How a client run ended.
struct Ended {
    bool waited = false;     // false when the wait itself failed
    bool succeeded = false;  // it exited with status 0
    size_t peakBytes = 0;    // its high-water mark while it ran
};

// VmHWM of a /proc status file, in bytes; 0 when it cannot be read (the
// process is gone or its memory already released).
inline size_t highWaterBytes(const std::string& statusFile) {
    std::ifstream in(statusFile);
    std::string line;
    while (std::getline(in, line))
        if (line.rfind("VmHWM:", 0) == 0) return std::stoull(line.substr(6)) * 1024;
    return 0;
}

// Waits for the client `pid` to end, reading its own high-water mark every
// `every` while it runs (the kernel's ru_maxrss of a spawned child also
// counts the spawning process's pages from before the exec, that is the
// benchmark's).
inline Ended waitMeasured(pid_t pid, std::chrono::microseconds every) {
    const std::string statusFile = "/proc/" + std::to_string(pid) + "/status";
    Ended e;
    int status = 0;
    for (;;) {
        const pid_t done = waitpid(pid, &status, WNOHANG);
        if (done == pid) break;
        if (done < 0) return e;
        e.peakBytes = std::max(e.peakBytes, highWaterBytes(statusFile));
        usleep(static_cast<useconds_t>(every.count()));
    }
    e.waited = true;
    e.succeeded = WIFEXITED(status) && WEXITSTATUS(status) == 0;
    return e;
}

}  // namespace bench_process
