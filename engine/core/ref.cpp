/*
 * Ends the program for the Ref template's two fatal errors, keeping the stdio code out of its
 * header.
 */
#include "engine/core/ref.hpp"

#include <cstdio>
#include <cstdlib>

namespace engine {

void refDereferencedDead(const char* type) {
    std::fprintf(stderr, "Ref<%s>: dereferenced a handle whose target is destroyed or was never set; where the "
                 "target may be gone, read it with ->, get() or if (ref), which read a dead handle as null\n", type);
    // Must not return: the header declares this [[noreturn]], and operator* would go on to
    // dereference null.
    std::abort();
}

void refToUntracked(const char* type) {
    std::fprintf(stderr, "Ref<%s>: the target is not an engine object or component; hold a Ref only to an interface "
                 "that an engine object or component implements, and a plain value otherwise\n", type);
    std::abort();
}

}  // namespace engine
