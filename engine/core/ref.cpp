#include "engine/core/ref.hpp"

#include <cstdio>
#include <cstdlib>

namespace engine {

void refDereferencedDead(const char* type) {
    std::fprintf(stderr, "Ref<%s>: dereferenced a handle whose target is destroyed or was never set\n", type);
    std::abort();
}

void refToUntracked(const char* type) {
    std::fprintf(stderr, "Ref<%s>: the target is not an engine object or component\n", type);
    std::abort();
}

}  // namespace engine
