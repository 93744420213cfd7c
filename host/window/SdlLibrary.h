#pragma once
// The windowing library, loaded when a window is first wanted. A headless run never loads it: linked
// in, it would bring some forty libraries (sound, input, display servers) into every start and make
// every later library load slower.

#include <SDL2/SDL.h>

#include <string>

struct SDL_SysWMinfo; // SDL_syswm.h brings the X11 headers and their macros along

// The functions the host and the app call, each as a member of the same name.
#define ATOMROOM_SDL_FUNCTIONS(X)                                                                            \
    X(SDL_CreateWindow)                                                                                      \
    X(SDL_DestroyWindow)                                                                                     \
    X(SDL_DisableScreenSaver)                                                                                \
    X(SDL_GL_CreateContext)                                                                                  \
    X(SDL_GL_DeleteContext)                                                                                  \
    X(SDL_GL_GetCurrentContext)                                                                              \
    X(SDL_GL_GetDrawableSize)                                                                                \
    X(SDL_GL_MakeCurrent)                                                                                    \
    X(SDL_GL_SetAttribute)                                                                                   \
    X(SDL_GL_SetSwapInterval)                                                                                \
    X(SDL_GL_SwapWindow)                                                                                     \
    X(SDL_GetDisplayBounds)                                                                                  \
    X(SDL_GetDisplayUsableBounds)                                                                            \
    X(SDL_GetError)                                                                                          \
    X(SDL_GetWindowDisplayIndex)                                                                             \
    X(SDL_GetWindowFlags)                                                                                    \
    X(SDL_GetWindowPosition)                                                                                 \
    X(SDL_GetWindowSize)                                                                                     \
    X(SDL_InitSubSystem)                                                                                     \
    X(SDL_MinimizeWindow)                                                                                    \
    X(SDL_PollEvent)                                                                                         \
    X(SDL_QuitSubSystem)                                                                                     \
    X(SDL_SetWindowBordered)                                                                                 \
    X(SDL_SetWindowFullscreen)                                                                               \
    X(SDL_SetWindowPosition)                                                                                 \
    X(SDL_SetWindowSize)

namespace Host {

struct SdlLibrary {
#define ATOMROOM_SDL_MEMBER(name) decltype(&::name) name = nullptr;
    ATOMROOM_SDL_FUNCTIONS(ATOMROOM_SDL_MEMBER)
#undef ATOMROOM_SDL_MEMBER
    SDL_bool (*SDL_GetWindowWMInfo)(SDL_Window*, ::SDL_SysWMinfo*) = nullptr;

    // The library, loaded on the first call and kept for the process; null with the reason in `error`
    // when it or one of its functions is missing (then every later call fails the same way).
    static const SdlLibrary* Load(std::string& error);
    // Loaded already: the library, else null (never loads it).
    static const SdlLibrary* Loaded();
};

} // namespace Host
