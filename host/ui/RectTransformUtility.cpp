#include "host/ui/RectTransformUtility.h"

#include "host/render/Camera.h"

namespace Host {

bool RectTransformUtility::ScreenPointToWorldPointInRectangle(const RectTransform* rect,
                                                              const Vector2& screenPoint,
                                                              const Camera* camera, Vector3& worldPoint) {
    Ray ray = camera ? camera->ScreenPointToRay(screenPoint) : Ray{{screenPoint, -100}, {0, 0, 1}};
    const RectTransform::HitPlane& hit = rect->hitPlane();
    Plane plane;
    plane.normal = hit.normal;
    plane.distance = -glm::dot(hit.normal, hit.point);
    float enter = 0;
    if (!plane.Raycast(ray, enter)) {
        // The ray may start behind an overlay plane at z > -100; test the other way too.
        Ray back{ray.origin, -ray.direction};
        if (!plane.Raycast(back, enter)) return false;
        worldPoint = back.GetPoint(enter);
        return true;
    }
    worldPoint = ray.GetPoint(enter);
    return true;
}

bool RectTransformUtility::ScreenPointToLocalPointInRectangle(const RectTransform* rect,
                                                              const Vector2& screenPoint,
                                                              const Camera* camera, Vector2& localPoint) {
    Vector3 world;
    if (!ScreenPointToWorldPointInRectangle(rect, screenPoint, camera, world)) return false;
    localPoint = Vector2(rect->InverseTransformPoint(world));
    return true;
}

bool RectTransformUtility::RectangleContainsScreenPoint(const RectTransform* rect, const Vector2& screenPoint,
                                                        const Camera* camera) {
    if (!camera) {
        // Overlay canvases: a 2D map and compare, the plane worked out once per change of the rect.
        const RectTransform::HitPlane& hit = rect->hitPlane();
        return hit.facesScreen &&
               hit.rect.Contains(hit.perX * screenPoint.x + hit.perY * screenPoint.y + hit.at0);
    }
    Vector2 local;
    if (!ScreenPointToLocalPointInRectangle(rect, screenPoint, camera, local)) return false;
    return rect->rect().Contains(local);
}

Vector2 RectTransformUtility::WorldToScreenPoint(const Camera* camera, const Vector3& world) {
    if (!camera) return Vector2(world);
    return Vector2(camera->WorldToScreenPoint(world));
}

} // namespace Host
