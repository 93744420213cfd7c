#pragma once
// Alpha helpers shared by the fading transitions.

#include "host/ui/Graphic.h"

#include <algorithm>

namespace Halcyra::UI::FadeAlpha {

inline float Clamp01(float v) {
    return std::clamp(v, 0.0f, 1.0f);
}

// Sets the graphic's colour alpha (the colour channels stay) and marks it for redrawing.
inline void Set(Host::Graphic* graphic, float alpha) {
    if (!graphic) return;
    graphic->color.a = alpha;
    graphic->SetVerticesDirty();
}

} // namespace Halcyra::UI::FadeAlpha
