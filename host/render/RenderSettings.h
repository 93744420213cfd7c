#pragma once
// Scene-wide lighting: the ambient light every lit shader adds (the light estimate drives it).

#include "host/Math.h"

namespace Host {

struct RenderSettings {
    static inline Color ambientLight{0.32f, 0.32f, 0.34f, 1.0f};
    static inline float ambientIntensity = 1.0f;
};

} // namespace Host
