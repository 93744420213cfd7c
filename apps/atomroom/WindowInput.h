#pragma once
// Turns the window's events into host input: the mouse (and touch screens) as contacts, Escape as the
// back key, keys for the camera; minimising pauses the app and restoring resumes it.

namespace AtomRoom {

class WindowInput {
public:
    // Reads every pending window event into Host::Input's queue; false once the window was closed.
    bool Pump();
};

} // namespace AtomRoom
