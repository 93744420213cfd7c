#pragma once
// Whether a window manager looks after a window's display: places, decorates and resizes windows and
// carries out fullscreen requests. A bare X server (a virtual one, a kiosk) has none: there a
// fullscreen request changes only the size the windowing library believes the window has, and the
// frame would be drawn for a screen the window does not cover.

struct SDL_Window;

namespace Host {

// True on an X display with a standards-following window manager, and on every other kind of display
// (a Wayland compositor is its own window manager); false on an X display without one.
bool WindowManagerRuns(SDL_Window* window);

} // namespace Host
