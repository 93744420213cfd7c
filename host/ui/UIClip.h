#pragma once
// Cutting canvas triangles to an axis-aligned clip rect, with uv and colour interpolated on the cut.

#include "host/Math.h"
#include "host/ui/RectTransform.h"

#include <vector>

namespace Host {

struct ClipVertex {
    Vector3 position;
    Vector2 uv;
    Color color;
};

// The part of triangle (a, b, c) inside `clip` (x and y; z is interpolated), as a convex polygon of
// 0 or 3 to 7 corners in `out` (cleared first), in the triangle's winding.
void ClipTriangle(const ClipVertex& a, const ClipVertex& b, const ClipVertex& c, const Rect& clip,
                  std::vector<ClipVertex>& out);

} // namespace Host
