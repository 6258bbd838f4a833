#pragma once
// The process's resident memory as /proc reads it, for the benchmarks that
// measure what a reply costs to hold.
#include <malloc.h>

#include <cstdio>
#include <cstring>
#include <fstream>
#include <string>

namespace bench_memoire {

// A figure of /proc/self/status, in bytes.
inline size_t statut(const char* champ) {
    std::ifstream f("/proc/self/status");
    std::string ligne;
    const size_t n = std::strlen(champ);
    while (std::getline(f, ligne))
        if (ligne.compare(0, n, champ) == 0 && ligne.size() > n && ligne[n] == ':')
            return std::stoull(ligne.substr(n + 1)) * 1024;
    return 0;
}

// The resident memory now, all that the heap can give back given back, and
// its high-water mark reset to it.
inline size_t base() {
    malloc_trim(0);
    if (FILE* f = std::fopen("/proc/self/clear_refs", "w")) {
        std::fputs("5", f);
        std::fclose(f);
    }
    return statut("VmRSS");
}

}  // namespace bench_memoire
