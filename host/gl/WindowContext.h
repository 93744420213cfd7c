#pragma once
// A desktop window with an OpenGL 4.3 core context (SDL2, loaded when the first window opens). Register it
// with GLContext::Register so all GL work uses it; the renderer draws off-screen and Present copies the frame
// to the window.

#include "host/gl/GLContext.h"

#include <memory>
#include <string>

struct SDL_Window;

namespace Host {

struct SdlLibrary;

class WindowContext final : public GLContext {
public:
    // Opens a resizable window of `width` x `height` pixels with its context current on this thread;
    // null with the reason in `error` when there is no display or no OpenGL 4.3.
    static std::shared_ptr<WindowContext> Open(const std::string& title, int width, int height,
                                               std::string& error);
    ~WindowContext() override;
    // The usable size of the first display in pixels (without panels and docks); false without one.
    static bool UsableDisplaySize(int& width, int& height);

    bool MakeCurrent() override;
    // Copies the colour of framebuffer `framebuffer` (width x height) to the window, scaled to fit,
    // and shows it.
    void Present(unsigned framebuffer, int width, int height);
    // The window's drawable size in pixels.
    void DrawableSize(int& width, int& height) const;
    SDL_Window* window() const { return m_window; }
    // Fullscreen on the window's display (the desktop's resolution), or back to the window. Where no
    // window manager runs, the window covers the display borderless instead.
    bool fullscreen() const;
    void SetFullscreen(bool on);

private:
    WindowContext() = default;
    void CoverDisplay(bool on);
    const SdlLibrary* m_sdl = nullptr; // loaded before any window opens
    SDL_Window* m_window = nullptr;
    void* m_context = nullptr; // SDL_GLContext
    bool m_coversDisplay = false;
    struct {
        int x = 0, y = 0, w = 0, h = 0;
    } m_windowed; // where the window was before it covered the display
};

} // namespace Host
