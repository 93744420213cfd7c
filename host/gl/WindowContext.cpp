/*
 * Opens an SDL window with its own OpenGL context and shows finished frames in it. Open loads SDL,
 * starts its video part, then creates the window and the context; the destructor undoes these
 * steps in reverse. Present copies an off-screen framebuffer to the window and swaps. Fullscreen
 * has two routes, a request to the window manager or resizing the window by hand, and
 * m_coversDisplay records that the second is in use.
 */
#include "host/gl/WindowContext.h"

#include "host/Log.h"
#include "host/window/SdlLibrary.h"
#include "host/window/WindowManager.h"

#define GL_GLEXT_PROTOTYPES
#include <GL/glcorearb.h>

#include <algorithm>

namespace Host {

std::shared_ptr<WindowContext> WindowContext::Open(const std::string& title, int width, int height,
                                                   std::string& error) {
    const SdlLibrary* sdl = SdlLibrary::Load(error);
    if (!sdl) return nullptr;
    if (sdl->SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        error = std::string("SDL video: ") + sdl->SDL_GetError();
        return nullptr;
    }
    // Created only after SDL_InitSubSystem succeeded, because the destructor always calls
    // SDL_QuitSubSystem. m_sdl must be set before any early return, since the destructor uses it
    // unchecked. The constructor is private, which rules out make_shared.
    std::shared_ptr<WindowContext> context(new WindowContext());
    context->m_sdl = sdl;
    // SDL reads these attributes when it creates the window and context, so they must be set
    // before both.
    sdl->SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, REQUIRED_MAJOR);
    sdl->SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, REQUIRED_MINOR);
    sdl->SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
    sdl->SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    sdl->SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 0); // frames are drawn off-screen
    context->m_window =
        sdl->SDL_CreateWindow(title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, width, height,
                              SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
    if (!context->m_window) {
        error = std::string("SDL window: ") + sdl->SDL_GetError();
        return nullptr;
    }
    context->m_context = sdl->SDL_GL_CreateContext(context->m_window);
    if (!context->m_context) {
        error = std::string("SDL OpenGL 4.3 core context: ") + sdl->SDL_GetError();
        return nullptr;
    }
    sdl->SDL_GL_SetSwapInterval(1);
    // SDL_GL_CreateContext has made the new context current, as the version queries require.
    if (!context->ReadVersion(error)) return nullptr;
    return context;
}

bool WindowContext::UsableDisplaySize(int& width, int& height) {
    std::string error;
    const SdlLibrary* sdl = SdlLibrary::Load(error);
    if (!sdl) return false;
    if (sdl->SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) return false;
    // The caller's width and height are written only on success.
    SDL_Rect bounds{};
    bool known = sdl->SDL_GetDisplayUsableBounds(0, &bounds) == 0 && bounds.w > 0 && bounds.h > 0;
    if (known) {
        width = bounds.w;
        height = bounds.h;
    }
    // SDL counts initialisations per subsystem, so this balances the call above and leaves video
    // running for a window that is already open.
    sdl->SDL_QuitSubSystem(SDL_INIT_VIDEO);
    return known;
}

bool WindowContext::fullscreen() const {
    // The desktop flag contains the bit of ordinary fullscreen, so the != 0 test is true for
    // either mode.
    return m_coversDisplay || (m_sdl->SDL_GetWindowFlags(m_window) & SDL_WINDOW_FULLSCREEN_DESKTOP) != 0;
}

void WindowContext::SetFullscreen(bool on) {
    if (on == fullscreen()) return;
    // A window that was made to cover the display by hand must be restored the same way, even if a
    // window manager has started since.
    if (m_coversDisplay || !WindowManagerRuns(m_window)) {
        CoverDisplay(on);
        return;
    }
    if (m_sdl->SDL_SetWindowFullscreen(m_window, on ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0) != 0)
        Log::Warning(std::string("WindowContext: cannot change fullscreen: ") + m_sdl->SDL_GetError());
}

// Without a window manager nobody acts on a fullscreen request, so the window itself is made to cover
// its display, borderless, and is put back where and as large as it was.
void WindowContext::CoverDisplay(bool on) {
    if (on) {
        SDL_Rect display{};
        // The display index is negative when SDL cannot tell it; the first display is used then.
        if (m_sdl->SDL_GetDisplayBounds(std::max(m_sdl->SDL_GetWindowDisplayIndex(m_window), 0), &display) !=
            0) {
            Log::Warning(std::string("WindowContext: cannot change fullscreen: ") + m_sdl->SDL_GetError());
            return;
        }
        // Saved before anything changes, since these values are all that the way back has to go
        // by.
        m_sdl->SDL_GetWindowPosition(m_window, &m_windowed.x, &m_windowed.y);
        m_sdl->SDL_GetWindowSize(m_window, &m_windowed.w, &m_windowed.h);
        m_sdl->SDL_SetWindowBordered(m_window, SDL_FALSE);
        m_sdl->SDL_SetWindowPosition(m_window, display.x, display.y);
        m_sdl->SDL_SetWindowSize(m_window, display.w, display.h);
    } else {
        m_sdl->SDL_SetWindowSize(m_window, m_windowed.w, m_windowed.h);
        m_sdl->SDL_SetWindowPosition(m_window, m_windowed.x, m_windowed.y);
        m_sdl->SDL_SetWindowBordered(m_window, SDL_TRUE);
    }
    // Reached only when the switch was carried out; the early return above leaves the flag as it
    // was.
    m_coversDisplay = on;
}

// The context goes before its window, and both before the video subsystem they depend on. The null
// tests cover an Open that stopped halfway.
WindowContext::~WindowContext() {
    if (m_context) m_sdl->SDL_GL_DeleteContext(m_context);
    if (m_window) m_sdl->SDL_DestroyWindow(m_window);
    m_sdl->SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

bool WindowContext::MakeCurrent() {
    if (m_sdl->SDL_GL_GetCurrentContext() == m_context) return true;
    if (m_sdl->SDL_GL_MakeCurrent(m_window, m_context) == 0) return true;
    Log::Error(std::string("WindowContext: make current failed: ") + m_sdl->SDL_GetError());
    return false;
}

void WindowContext::DrawableSize(int& width, int& height) const {
    m_sdl->SDL_GL_GetDrawableSize(m_window, &width, &height);
}

// Expects this context to be current. Leaves the scissor test off, the clear colour black and
// framebuffer 0 bound, so later drawing must set its own state.
void WindowContext::Present(unsigned framebuffer, int width, int height) {
    int w = 0, h = 0;
    DrawableSize(w, h);
    glBindFramebuffer(GL_READ_FRAMEBUFFER, framebuffer);
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
    // The scissor rectangle would otherwise clip both the clear and the blit.
    glDisable(GL_SCISSOR_TEST);
    glClearColor(0, 0, 0, 1);
    glClear(GL_COLOR_BUFFER_BIT);
    // The whole source is stretched over the whole drawable: a 1280x720 frame fills 2560x1440 at
    // twice the size, while other proportions distort the picture.
    glBlitFramebuffer(0, 0, width, height, 0, 0, w, h, GL_COLOR_BUFFER_BIT, GL_LINEAR);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    m_sdl->SDL_GL_SwapWindow(m_window);
}

} // namespace Host
