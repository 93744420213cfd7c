/*
 * Drains the SDL event queue once per call and sorts what it finds. Window shortcuts are tested
 * first and end an event's handling there; the rest goes through a switch that converts key codes,
 * buttons and coordinates to the host's own before queuing them in Host::Input. A screenshot
 * request is only remembered as a flag, for the frame loop to collect after the frame is drawn.
 */
#include "WindowInput.h"

#include "host/Loop.h"
#include "host/Screen.h"
#include "host/gl/WindowContext.h"
#include "host/input/Input.h"
#include "host/window/SdlLibrary.h"

namespace AtomRoom {

namespace {
// Keys not listed give None, which Pump discards; the Android-style back key shares Escape.
Host::KeyCode KeyOf(SDL_Keycode k) {
    switch (k) {
    case SDLK_ESCAPE:
    case SDLK_AC_BACK:
        return Host::KeyCode::Escape;
    case SDLK_RETURN:
        return Host::KeyCode::Return;
    case SDLK_SPACE:
        return Host::KeyCode::Space;
    case SDLK_BACKSPACE:
        return Host::KeyCode::Backspace;
    case SDLK_TAB:
        return Host::KeyCode::Tab;
    case SDLK_w:
        return Host::KeyCode::W;
    case SDLK_a:
        return Host::KeyCode::A;
    case SDLK_s:
        return Host::KeyCode::S;
    case SDLK_d:
        return Host::KeyCode::D;
    case SDLK_q:
        return Host::KeyCode::Q;
    case SDLK_e:
        return Host::KeyCode::E;
    case SDLK_UP:
        return Host::KeyCode::Up;
    case SDLK_DOWN:
        return Host::KeyCode::Down;
    case SDLK_LEFT:
        return Host::KeyCode::Left;
    case SDLK_RIGHT:
        return Host::KeyCode::Right;
    case SDLK_o:
        return Host::KeyCode::O;
    case SDLK_LCTRL:
        return Host::KeyCode::LeftControl;
    case SDLK_RCTRL:
        return Host::KeyCode::RightControl;
    default:
        return Host::KeyCode::None;
    }
}

// Window pixels have y down; the host's screen has y up.
Host::Vector2 ScreenPoint(int x, int y) {
    // The extra 1 keeps rows in range: at height 720, window row 0 becomes 719 and row 719 becomes
    // 0.
    return {static_cast<float>(x), static_cast<float>(Host::Screen::height - 1 - y)};
}

// Other buttons give -1, which Pump uses to drop the event.
int ButtonOf(Uint8 b) {
    return b == SDL_BUTTON_LEFT ? 0 : b == SDL_BUTTON_RIGHT ? 1 : b == SDL_BUTTON_MIDDLE ? 2 : -1;
}
} // namespace

// Reading clears the flag, so several presses between two calls yield one screenshot.
bool WindowInput::TakeScreenshotRequest() {
    bool wanted = m_screenshot;
    m_screenshot = false;
    return wanted;
}

bool WindowInput::Pump() {
    const Host::SdlLibrary* sdl = Host::SdlLibrary::Loaded(); // loaded with the window
    // With no library there are no events to read, and returning false would end the frame loop.
    if (!sdl) return true;
    SDL_Event e;
    // A quit only clears this; the loop still drains the events queued behind it.
    bool open = true;
    while (sdl->SDL_PollEvent(&e)) {
        // Repeats are excluded so that holding F11 does not keep toggling fullscreen.
        if (e.type == SDL_KEYDOWN && !e.key.repeat) {
            const SDL_Keycode key = e.key.keysym.sym;
            const Uint16 mods = e.key.keysym.mod;
            const bool alt = (mods & KMOD_ALT) != 0, ctrl = (mods & KMOD_CTRL) != 0;
            if (key == SDLK_F11 || (alt && (key == SDLK_RETURN || key == SDLK_KP_ENTER))) {
                if (m_window) m_window->SetFullscreen(!m_window->fullscreen());
                continue;
            }
            if (ctrl && key == SDLK_q) {
                open = false;
                continue;
            }
            if (key == SDLK_F12 || key == SDLK_PRINTSCREEN) {
                m_screenshot = true;
                continue;
            }
        }
        switch (e.type) {
        case SDL_QUIT:
            open = false;
            break;
        case SDL_MOUSEMOTION:
            // SDL can also report a finger as a mouse; skipping those copies keeps one touch from
            // counting twice.
            if (e.motion.which != SDL_TOUCH_MOUSEID)
                Host::Input::QueueMouseMove(ScreenPoint(e.motion.x, e.motion.y));
            break;
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP:
            if (e.button.which == SDL_TOUCH_MOUSEID || ButtonOf(e.button.button) < 0) break;
            // The position goes in before the button, so the press or release is queued after the
            // pointer has reached its place.
            Host::Input::QueueMouseMove(ScreenPoint(e.button.x, e.button.y));
            Host::Input::QueueMouseButton(ButtonOf(e.button.button), e.type == SDL_MOUSEBUTTONDOWN);
            break;
        case SDL_MOUSEWHEEL: {
            // A flipped wheel reports its values negated, so -1 restores the usual sign.
            const float flip = e.wheel.direction == SDL_MOUSEWHEEL_FLIPPED ? -1.0f : 1.0f;
            Host::Input::QueueMouseScroll(
                {flip * static_cast<float>(e.wheel.x), flip * static_cast<float>(e.wheel.y)});
            break;
        }
        case SDL_FINGERDOWN:
        case SDL_FINGERMOTION:
        case SDL_FINGERUP: {
            Host::TouchPhase phase = e.type == SDL_FINGERDOWN ? Host::TouchPhase::Began
                                     : e.type == SDL_FINGERUP ? Host::TouchPhase::Ended
                                                              : Host::TouchPhase::Moved;
            // Finger coordinates are fractions of the window with y down: y 0.25 at height 720
            // becomes 540.
            Host::Vector2 p(e.tfinger.x * Host::Screen::width, (1 - e.tfinger.y) * Host::Screen::height);
            Host::Input::QueueTouch(static_cast<int>(e.tfinger.fingerId), phase, p);
            break;
        }
        case SDL_KEYDOWN:
        case SDL_KEYUP:
            // Repeated presses skip the shortcut block above and arrive here, where they are
            // dropped.
            if (e.key.repeat) break;
            if (Host::KeyCode k = KeyOf(e.key.keysym.sym); k != Host::KeyCode::None)
                Host::Input::QueueKey(k, e.type == SDL_KEYDOWN);
            break;
        case SDL_WINDOWEVENT:
            if (e.window.event == SDL_WINDOWEVENT_MINIMIZED) Host::Loop::SetPaused(true);
            if (e.window.event == SDL_WINDOWEVENT_RESTORED) Host::Loop::SetPaused(false);
            break;
        default:
            break;
        }
    }
    return open;
}

} // namespace AtomRoom
