#pragma once
// Turns the window's events into host input: the mouse (and touch screens) as contacts, the wheel,
// Escape as the back key, keys for the camera; minimising pauses the app and restoring resumes it.
// The window's own shortcuts are answered here and never reach the app: F11 or Alt+Enter toggles
// fullscreen, Ctrl+Q quits, F12 (or Print Screen) asks for a screenshot.

namespace Host {
class WindowContext;
}

namespace AtomRoom {

class WindowInput {
public:
    explicit WindowInput(Host::WindowContext* window = nullptr) : m_window(window) {}

    // Reads every pending window event into Host::Input's queue; false once the window was closed or
    // Ctrl+Q pressed.
    bool Pump();
    // True once after F12 or Print Screen was pressed.
    bool TakeScreenshotRequest();

private:
    Host::WindowContext* m_window;
    bool m_screenshot = false;
};

} // namespace AtomRoom
