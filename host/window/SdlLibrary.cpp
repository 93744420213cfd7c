#include "host/window/SdlLibrary.h"

#include <dlfcn.h>

#include <mutex>

namespace Host {

namespace {

// The library's name for this ABI; the build links nothing of it.
constexpr const char* kSoname = "libSDL2-2.0.so.0";

struct LoadState {
    SdlLibrary library;
    std::string error;
    bool ok = false;
};

LoadState& State() {
    static LoadState state;
    return state;
}

std::once_flag& Once() {
    static std::once_flag once;
    return once;
}

void LoadOnce() {
    LoadState& state = State();
    void* handle = dlopen(kSoname, RTLD_NOW | RTLD_LOCAL);
    if (!handle) {
        const char* why = dlerror();
        state.error = std::string("cannot load ") + kSoname + (why ? std::string(": ") + why : std::string());
        return;
    }
    // Kept loaded for the process: windows, contexts and event callbacks may outlive any owner.
    auto find = [&](const char* name, auto& function) {
        function = reinterpret_cast<std::remove_reference_t<decltype(function)>>(dlsym(handle, name));
        if (!function && state.error.empty()) state.error = std::string(kSoname) + " has no " + name;
    };
#define ATOMROOM_SDL_FIND(name) find(#name, state.library.name);
    ATOMROOM_SDL_FUNCTIONS(ATOMROOM_SDL_FIND)
#undef ATOMROOM_SDL_FIND
    find("SDL_GetWindowWMInfo", state.library.SDL_GetWindowWMInfo);
    state.ok = state.error.empty();
}

} // namespace

const SdlLibrary* SdlLibrary::Load(std::string& error) {
    std::call_once(Once(), LoadOnce);
    const LoadState& state = State();
    if (state.ok) return &state.library;
    error = state.error;
    return nullptr;
}

const SdlLibrary* SdlLibrary::Loaded() {
    // Called on the thread that opened the window, after Load.
    const auto& state = State();
    return state.ok ? &state.library : nullptr;
}

} // namespace Host
