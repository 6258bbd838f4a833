#include "engine/services/browser.hpp"

#include <spawn.h>
#include <sys/wait.h>

extern char** environ;

namespace engine {

bool DesktopBrowser::open(const std::string& url) {
    // The opener hands the page to the browser and exits: collect the ones
    // that have, so none lingers as a zombie.
    while (waitpid(-1, nullptr, WNOHANG) > 0) {
    }
    // Only web addresses: anything else could make the opener run a file.
    if (url.rfind("https://", 0) != 0 && url.rfind("http://", 0) != 0) return false;
    std::string program = "xdg-open";
    std::vector<char*> argv{program.data(), const_cast<char*>(url.c_str()), nullptr};
    pid_t pid = 0;
    if (posix_spawnp(&pid, program.c_str(), nullptr, nullptr, argv.data(), environ) != 0) return false;
    return true;
}

}  // namespace engine
