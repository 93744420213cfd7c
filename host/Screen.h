#pragma once
// The screen (window or headless frame) size in pixels; set by the window or the headless driver.

namespace Host {

struct Screen {
    static inline int width = 1280;
    static inline int height = 720;
    static inline float dpi = 96;
};

} // namespace Host
