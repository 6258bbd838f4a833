/*
 * Declares a table of OpenGL function pointers from a single list of names. The list is expanded
 * twice with different macros: here to declare one member per function, and in load() to look each
 * one up by name, so the two can't drift apart. A context must be current before load() runs, and
 * load() must return true before a call is made through the table. Drawing code then calls the
 * members directly, as in gl.Viewport(0, 0, w, h).
 */
#pragma once
// The OpenGL 3.3 core entry points the window backend uses, loaded through
// SDL once a context is current. Only engine/backends/sdl includes this.
#include <GL/glcorearb.h>

#include <string>

namespace engine::sdl {

// Each row gives the pointer type, the member's name and the exact name of the OpenGL function,
// which load() turns into a string for the lookup. To use another function, add a row here and
// nothing else. Its type must match the function, since load() casts the address and the compiler
// can't notice a mismatch. Every row is required: one absent function makes load() fail, even if
// it is seldom called. The rows but the last need their closing backslash, and a line comment
// can't stand among them, because the joined lines would make it swallow the rest.
#define EMPIRE_GL_FUNCTIONS(X)                                                              \
    X(PFNGLGETSTRINGPROC, GetString, glGetString)                                           \
    X(PFNGLGETERRORPROC, GetError, glGetError)                                              \
    X(PFNGLVIEWPORTPROC, Viewport, glViewport)                                              \
    X(PFNGLSCISSORPROC, Scissor, glScissor)                                                 \
    X(PFNGLCLEARCOLORPROC, ClearColor, glClearColor)                                        \
    X(PFNGLCLEARPROC, Clear, glClear)                                                       \
    X(PFNGLENABLEPROC, Enable, glEnable)                                                    \
    X(PFNGLDISABLEPROC, Disable, glDisable)                                                 \
    X(PFNGLBLENDFUNCSEPARATEPROC, BlendFuncSeparate, glBlendFuncSeparate)                   \
    X(PFNGLBLENDEQUATIONPROC, BlendEquation, glBlendEquation)                               \
    X(PFNGLDEPTHFUNCPROC, DepthFunc, glDepthFunc)                                           \
    X(PFNGLCULLFACEPROC, CullFace, glCullFace)                                              \
    X(PFNGLFRONTFACEPROC, FrontFace, glFrontFace)                                           \
    X(PFNGLDEPTHMASKPROC, DepthMask, glDepthMask)                                           \
    X(PFNGLPIXELSTOREIPROC, PixelStorei, glPixelStorei)                                     \
    X(PFNGLREADPIXELSPROC, ReadPixels, glReadPixels)                                        \
    X(PFNGLGENVERTEXARRAYSPROC, GenVertexArrays, glGenVertexArrays)                         \
    X(PFNGLBINDVERTEXARRAYPROC, BindVertexArray, glBindVertexArray)                         \
    X(PFNGLDELETEVERTEXARRAYSPROC, DeleteVertexArrays, glDeleteVertexArrays)                \
    X(PFNGLGENBUFFERSPROC, GenBuffers, glGenBuffers)                                        \
    X(PFNGLBINDBUFFERPROC, BindBuffer, glBindBuffer)                                        \
    X(PFNGLBUFFERDATAPROC, BufferData, glBufferData)                                        \
    X(PFNGLDELETEBUFFERSPROC, DeleteBuffers, glDeleteBuffers)                               \
    X(PFNGLVERTEXATTRIBPOINTERPROC, VertexAttribPointer, glVertexAttribPointer)             \
    X(PFNGLENABLEVERTEXATTRIBARRAYPROC, EnableVertexAttribArray, glEnableVertexAttribArray) \
    X(PFNGLCREATESHADERPROC, CreateShader, glCreateShader)                                  \
    X(PFNGLSHADERSOURCEPROC, ShaderSource, glShaderSource)                                  \
    X(PFNGLCOMPILESHADERPROC, CompileShader, glCompileShader)                               \
    X(PFNGLGETSHADERIVPROC, GetShaderiv, glGetShaderiv)                                     \
    X(PFNGLGETSHADERINFOLOGPROC, GetShaderInfoLog, glGetShaderInfoLog)                      \
    X(PFNGLDELETESHADERPROC, DeleteShader, glDeleteShader)                                  \
    X(PFNGLCREATEPROGRAMPROC, CreateProgram, glCreateProgram)                               \
    X(PFNGLATTACHSHADERPROC, AttachShader, glAttachShader)                                  \
    X(PFNGLLINKPROGRAMPROC, LinkProgram, glLinkProgram)                                     \
    X(PFNGLGETPROGRAMIVPROC, GetProgramiv, glGetProgramiv)                                  \
    X(PFNGLGETPROGRAMINFOLOGPROC, GetProgramInfoLog, glGetProgramInfoLog)                   \
    X(PFNGLDELETEPROGRAMPROC, DeleteProgram, glDeleteProgram)                               \
    X(PFNGLUSEPROGRAMPROC, UseProgram, glUseProgram)                                        \
    X(PFNGLBINDATTRIBLOCATIONPROC, BindAttribLocation, glBindAttribLocation)                \
    X(PFNGLGETUNIFORMLOCATIONPROC, GetUniformLocation, glGetUniformLocation)                \
    X(PFNGLUNIFORM1IPROC, Uniform1i, glUniform1i)                                           \
    X(PFNGLUNIFORM1FPROC, Uniform1f, glUniform1f)                                           \
    X(PFNGLUNIFORM1FVPROC, Uniform1fv, glUniform1fv)                                        \
    X(PFNGLUNIFORM3FVPROC, Uniform3fv, glUniform3fv)                                        \
    X(PFNGLUNIFORM4FVPROC, Uniform4fv, glUniform4fv)                                        \
    X(PFNGLUNIFORMMATRIX3FVPROC, UniformMatrix3fv, glUniformMatrix3fv)                      \
    X(PFNGLUNIFORMMATRIX4FVPROC, UniformMatrix4fv, glUniformMatrix4fv)                      \
    X(PFNGLGENTEXTURESPROC, GenTextures, glGenTextures)                                     \
    X(PFNGLBINDTEXTUREPROC, BindTexture, glBindTexture)                                     \
    X(PFNGLTEXIMAGE2DPROC, TexImage2D, glTexImage2D)                                        \
    X(PFNGLTEXPARAMETERIPROC, TexParameteri, glTexParameteri)                               \
    X(PFNGLDELETETEXTURESPROC, DeleteTextures, glDeleteTextures)                            \
    X(PFNGLACTIVETEXTUREPROC, ActiveTexture, glActiveTexture)                               \
    X(PFNGLDRAWARRAYSPROC, DrawArrays, glDrawArrays)                                        \
    X(PFNGLDRAWELEMENTSPROC, DrawElements, glDrawElements)                                  \
    X(PFNGLDRAWELEMENTSBASEVERTEXPROC, DrawElementsBaseVertex, glDrawElementsBaseVertex)    \
    X(PFNGLDRAWELEMENTSINSTANCEDPROC, DrawElementsInstanced, glDrawElementsInstanced)       \
    X(PFNGLVERTEXATTRIBDIVISORPROC, VertexAttribDivisor, glVertexAttribDivisor)             \
    X(PFNGLGENFRAMEBUFFERSPROC, GenFramebuffers, glGenFramebuffers)                         \
    X(PFNGLBINDFRAMEBUFFERPROC, BindFramebuffer, glBindFramebuffer)                         \
    X(PFNGLDELETEFRAMEBUFFERSPROC, DeleteFramebuffers, glDeleteFramebuffers)                \
    X(PFNGLFRAMEBUFFERRENDERBUFFERPROC, FramebufferRenderbuffer, glFramebufferRenderbuffer) \
    X(PFNGLGENRENDERBUFFERSPROC, GenRenderbuffers, glGenRenderbuffers)                      \
    X(PFNGLBINDRENDERBUFFERPROC, BindRenderbuffer, glBindRenderbuffer)                      \
    X(PFNGLRENDERBUFFERSTORAGEPROC, RenderbufferStorage, glRenderbufferStorage)             \
    X(PFNGLDELETERENDERBUFFERSPROC, DeleteRenderbuffers, glDeleteRenderbuffers)             \
    X(PFNGLGETFRAMEBUFFERATTACHMENTPARAMETERIVPROC, GetFramebufferAttachmentParameteriv,     \
      glGetFramebufferAttachmentParameteriv)                                                \
    X(PFNGLREADBUFFERPROC, ReadBuffer, glReadBuffer)                                        \
    X(PFNGLFINISHPROC, Finish, glFinish)                                                    \
    X(PFNGLFLUSHPROC, Flush, glFlush)

// Holds pointers only and owns no OpenGL object: destroying it releases nothing, and whoever
// creates buffers, textures or programs through it has to delete them while the context is still
// current. A copy holds the same addresses. On some platforms the addresses belong to the context
// they were loaded from, so load() should run again after a new context is made, which overwrites
// the old ones. After a failed load the table may be partly filled and is not ready for use.
struct Gl {
// Turns a row such as X(PFNGLVIEWPORTPROC, Viewport, glViewport) into the member PFNGLVIEWPORTPROC
// Viewport = nullptr. The third parameter goes unused here but has to be declared, because each
// row passes three arguments. The macro is undefined right after its use, whereas the list itself
// stays defined for load().
#define EMPIRE_GL_MEMBER(type, member, name) type member = nullptr;
    // The null initialisers give a table that was never loaded a known state, and the members
    // follow the order of the list, which is also the order load() looks them up in.
    EMPIRE_GL_FUNCTIONS(EMPIRE_GL_MEMBER)
#undef EMPIRE_GL_MEMBER

    // Loads every entry point from the current context; false (with the
    // missing name in `error`) when one is absent.
    bool load(std::string& error);
};

}  // namespace engine::sdl
