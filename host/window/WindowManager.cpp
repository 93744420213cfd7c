#include "host/window/WindowManager.h"

#include "host/window/SdlLibrary.h"

#include <SDL2/SDL_syswm.h>

#if defined(SDL_VIDEO_DRIVER_X11)
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <dlfcn.h>
#endif

namespace Host {

#if defined(SDL_VIDEO_DRIVER_X11)
namespace {

// The three Xlib calls, from the library the windowing library already loaded for an X display; the
// build links nothing of it, so a headless run never loads it.
struct Xlib {
    decltype(&XInternAtom) internAtom = nullptr;
    decltype(&XGetWindowProperty) getWindowProperty = nullptr;
    decltype(&XFree) free = nullptr;
};

const Xlib* LoadXlib() {
    static const Xlib* loaded = []() -> const Xlib* {
        void* handle = dlopen("libX11.so.6", RTLD_NOW | RTLD_LOCAL);
        if (!handle) return nullptr;
        static Xlib x;
        x.internAtom = reinterpret_cast<decltype(x.internAtom)>(dlsym(handle, "XInternAtom"));
        x.getWindowProperty =
            reinterpret_cast<decltype(x.getWindowProperty)>(dlsym(handle, "XGetWindowProperty"));
        x.free = reinterpret_cast<decltype(x.free)>(dlsym(handle, "XFree"));
        return x.internAtom && x.getWindowProperty && x.free ? &x : nullptr;
    }();
    return loaded;
}

} // namespace
#endif

bool WindowManagerRuns(SDL_Window* window) {
    const SdlLibrary* sdl = SdlLibrary::Loaded();
    if (!window || !sdl) return false;
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    if (!sdl->SDL_GetWindowWMInfo(window, &info)) return true; // nothing to look at: trust the library
#if defined(SDL_VIDEO_DRIVER_X11)
    if (info.subsystem == SDL_SYSWM_X11) {
        const Xlib* x = LoadXlib();
        if (!x) return true; // cannot look: trust the library
        // A window manager announces itself with a window named on the root window.
        Display* display = info.info.x11.display;
        Atom check = x->internAtom(display, "_NET_SUPPORTING_WM_CHECK", True);
        if (check == None) return false;
        Atom type = None;
        int format = 0;
        unsigned long count = 0, after = 0;
        unsigned char* data = nullptr;
        const int status = x->getWindowProperty(display, DefaultRootWindow(display), check, 0, 1, False,
                                                XA_WINDOW, &type, &format, &count, &after, &data);
        const bool announced = status == Success && type == XA_WINDOW && count == 1;
        if (data) x->free(data);
        return announced;
    }
#endif
    return true;
}

} // namespace Host
