/*
 * Chooses where frames are drawn and installs the drawing services on top of that choice. The
 * constructor tries a window, then a headless context, and creates a GL renderer only if one of
 * them exists. Host::Screen is the shared size: it is set before any context opens and then
 * follows the window's drawable size through TrackWindowSize. The destructor undoes the
 * installation in reverse.
 */
#include "Display.h"

#include "host/Log.h"
#include "host/Screen.h"
#include "host/gl/GLContext.h"
#include "host/gl/WindowContext.h"
#include "host/render/Bitmap.h"
#include "host/render/GLRenderer.h"
#include "host/render/RenderPipeline.h"
#include "host/render/Renderer.h"
#include "host/ui/CanvasDraw.h"
#include "services/text/ImGuiTextBackend.h"

#include <algorithm>
#include <cstdlib>
#include <string>

namespace AtomRoom {

namespace {
constexpr int HEADLESS_WIDTH = 720, HEADLESS_HEIGHT = 1280;

// An upright phone's shape, 85% of the display's usable height, so the whole screen shows.
void FittedWindowSize(int& width, int& height) {
    int usableWidth = 0, usableHeight = 0;
    // On failure the caller's width and height stay as they were.
    if (!Host::WindowContext::UsableDisplaySize(usableWidth, usableHeight)) return;
    // A usable area of 1920x1040 gives a height of 884 and a width of 497. One of 600x1400 first
    // gives 1190 by 669, wider than 95% of 600, so the width becomes 570 and the height follows as
    // 1013.
    height = std::max(240, usableHeight * 85 / 100);
    width = height * 9 / 16;
    if (width > usableWidth * 95 / 100) {
        width = std::max(135, usableWidth * 95 / 100);
        height = width * 16 / 9;
    }
}

bool DisplayExists() {
    const char* x = std::getenv("DISPLAY");
    const char* wayland = std::getenv("WAYLAND_DISPLAY");
    // A variable that is set but empty counts as no display.
    return (x && *x) || (wayland && *wayland);
}
} // namespace

Display::Display(bool headless, int width, int height) {
    // One missing dimension discards both, so a lone width or height is not honoured.
    bool fitted = width <= 0 || height <= 0;
    if (fitted) {
        width = HEADLESS_WIDTH;
        height = HEADLESS_HEIGHT;
    }
    Host::Screen::width = width;
    Host::Screen::height = height;
    if (!headless && DisplayExists()) {
        std::string error;
        // Only the window takes the fitted size; Host::Screen keeps the default until
        // TrackWindowSize reads the real one.
        if (fitted) FittedWindowSize(width, height);
        m_window = Host::WindowContext::Open("Atom Room", width, height, error);
        if (m_window) {
            Host::GLContext::Register(m_window);
            TrackWindowSize();
        } else {
            Host::Log::Warning("atomroom: no window (" + error + "), running headless");
        }
    }
    // Also reached when opening the window failed, not just when headless was asked for.
    if (!m_window) {
        auto result = Host::GLContext::CreateHeadless();
        if (result.context) {
            m_headless = result.context;
            Host::GLContext::Register(m_headless);
        } else {
            Host::Log::Warning("atomroom: no OpenGL context (" + result.error + "): nothing will be drawn");
        }
    }
    if (m_window || m_headless) m_renderer = Host::GLRenderer::Create();
    // With neither context the pointer is null, and the services below are installed all the same.
    Host::Renderer::SetActive(m_renderer.get());
    Host::RenderPipeline::Install();
    Host::CanvasDraw::Install();
    Services::Text::ImGuiTextBackend::Install();
}

Display::~Display() {
    Services::Text::ImGuiTextBackend::Uninstall();
    Host::CanvasDraw::Uninstall();
    Host::RenderPipeline::Uninstall();
    // Deactivated before it is destroyed, so the active pointer does not dangle. The contexts are
    // members released after this body, so they outlive the renderer.
    Host::Renderer::SetActive(nullptr);
    m_renderer.reset();
}

bool Display::drawsPixels() const {
    return Host::Renderer::Active().drawsPixels();
}

void Display::Present() {
    // The cast yields null when there is no renderer, which makes this a no-op.
    auto* gl = dynamic_cast<Host::GLRenderer*>(m_renderer.get());
    if (m_window && gl) m_window->Present(gl->screenFramebuffer(), Host::Screen::width, Host::Screen::height);
}

std::optional<Host::Bitmap> Display::ReadFrame() {
    return Host::Renderer::Active().ReadPixels();
}

void Display::TrackWindowSize() {
    if (!m_window) return;
    int w = 0, h = 0;
    m_window->DrawableSize(w, h);
    // A zero size is ignored, so Host::Screen keeps its last usable dimensions.
    if (w > 0 && h > 0 && (w != Host::Screen::width || h != Host::Screen::height)) {
        Host::Screen::width = w;
        Host::Screen::height = h;
        Host::Log::Info("atomroom: drawing at " + std::to_string(w) + "x" + std::to_string(h));
    }
}

} // namespace AtomRoom
