#pragma once
// Screen-point tests and conversions for rect transforms, through a camera (none: screen space is
// canvas world space, as for overlay canvases).

#include "host/ui/RectTransform.h"

namespace Host {

class Camera;

struct RectTransformUtility {
    // The screen point as a point in the rect's local plane; false when the view ray misses the plane.
    static bool ScreenPointToLocalPointInRectangle(const RectTransform* rect, const Vector2& screenPoint,
                                                   const Camera* camera, Vector2& localPoint);
    static bool ScreenPointToWorldPointInRectangle(const RectTransform* rect, const Vector2& screenPoint,
                                                   const Camera* camera, Vector3& worldPoint);
    static bool RectangleContainsScreenPoint(const RectTransform* rect, const Vector2& screenPoint,
                                             const Camera* camera);
    static Vector2 WorldToScreenPoint(const Camera* camera, const Vector3& world);
};

} // namespace Host
