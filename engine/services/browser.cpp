#include "engine/services/browser.hpp"

#include <spawn.h>
#include <sys/wait.h>

extern char** environ;

namespace engine {

bool isWebAddress(std::string_view url) {
    std::string_view reste;
    for (std::string_view schema : {"https://", "http://"})
        if (url.substr(0, schema.size()) == schema) {
            reste = url.substr(schema.size());
            break;
        }
    if (reste.empty() || reste[0] == '/' || reste[0] == '?' || reste[0] == '#') return false;
    for (unsigned char c : url)
        if (c <= 0x20 || c == 0x7f) return false;
    return true;
}

bool DesktopBrowser::open(const std::string& url) {
    // The opener hands the page to the browser and exits: collect the ones
    // that have, so none lingers as a zombie.
    while (waitpid(-1, nullptr, WNOHANG) > 0) {
    }
    // Only web addresses: anything else could make the opener run a file.
    if (!isWebAddress(url)) return false;
    std::string program = "xdg-open";
    std::vector<char*> argv{program.data(), const_cast<char*>(url.c_str()), nullptr};
    pid_t pid = 0;
    if (posix_spawnp(&pid, program.c_str(), nullptr, nullptr, argv.data(), environ) != 0) return false;
    return true;
}

}  // namespace engine
