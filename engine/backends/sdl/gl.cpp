/*
 * Fills the function table from the current OpenGL context.
 */
#include "engine/backends/sdl/gl.hpp"

#include <SDL.h>

namespace engine::sdl {

bool Gl::load(std::string& error) {
// The macro returns from load() itself, so after a failure the members listed before the missing
// one are already set.
#define EMPIRE_GL_LOAD(type, member, name)                         \
    member = reinterpret_cast<type>(SDL_GL_GetProcAddress(#name)); \
    if (!member) {                                                 \
        error = "missing OpenGL function " #name;                  \
        return false;                                              \
    }
    EMPIRE_GL_FUNCTIONS(EMPIRE_GL_LOAD)
#undef EMPIRE_GL_LOAD
    return true;
}

}  // namespace engine::sdl
