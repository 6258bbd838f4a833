#pragma once
// Socket descriptors open in this process, read from /proc/self/fd: the
// loopback tests' bound on the connections a transport holds. -1 when the
// folder cannot be read.
#include <dirent.h>
#include <unistd.h>

#include <string_view>

namespace testing_support {

inline int socketsOuverts() {
    int n = 0;
    DIR* dossier = opendir("/proc/self/fd");
    if (!dossier) return -1;
    while (const dirent* e = readdir(dossier)) {
        char cible[64] = {};
        if (readlinkat(dirfd(dossier), e->d_name, cible, sizeof cible - 1) > 0 &&
            std::string_view(cible).starts_with("socket:"))
            ++n;
    }
    closedir(dossier);
    return n;
}

}  // namespace testing_support
