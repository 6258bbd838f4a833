#pragma once
// A list reply of about `bytes`: rows as the server's lists send them, ids,
// names, figures as text and as numbers, a flag. Shared by the benchmarks
// that measure what a large reply costs.
#include <cstddef>
#include <string>

namespace bench_liste {

inline std::string liste(size_t bytes) {
    std::string s = "{\"liste\":[";
    s.reserve(bytes + 256);
    for (long long i = 0; s.size() < bytes; ++i) {
        if (i) s += ',';
        const std::string n = std::to_string(i);
        s += "{\"id\":\"" + n + "\",\"pseudo\":\"joueur_" + n +
             "\",\"alliance\":\"Les conquerants du royaume\",\"niveau\":" +
             std::to_string(i % 40) + ",\"points\":\"" + std::to_string(i * 37 % 100000) +
             "\",\"puissance\":" + std::to_string(i * 13 % 9000) +
             ".5,\"en_ligne\":" + (i % 3 ? "false" : "true") + "}";
    }
    return s + "]}";
}

}  // namespace bench_liste
