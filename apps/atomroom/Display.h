#pragma once
// Where frames go: a window when a display exists and it was not declined, else an off-screen GL
// context, else the null renderer (nothing drawn; the app still runs).

#include <memory>
#include <optional>
#include <string>

namespace Host {
class Renderer;
class WindowContext;
class GLContext;
class Bitmap;
} // namespace Host

namespace AtomRoom {

class Display {
public:
    // Opens the window or the headless context and installs the renderer.
    Display(bool headless, int width, int height);
    ~Display();

    bool windowed() const { return static_cast<bool>(m_window); }
    bool drawsPixels() const;
    Host::WindowContext* window() const { return m_window.get(); }
    // Shows the finished frame in the window (no-op headless).
    void Present();
    // The last finished frame, when pixels are drawn.
    std::optional<Host::Bitmap> ReadFrame();
    // Keeps Host::Screen in line with the window's drawable size.
    void TrackWindowSize();

private:
    std::shared_ptr<Host::WindowContext> m_window;
    std::shared_ptr<Host::GLContext> m_headless;
    std::unique_ptr<Host::Renderer> m_renderer;
};

} // namespace AtomRoom
