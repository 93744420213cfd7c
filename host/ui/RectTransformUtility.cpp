#include "host/ui/RectTransformUtility.h"

#include "host/Time.h"
#include "host/render/Camera.h"

#include <cmath>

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

namespace {
// The map from screen points to the rect's local plane through the camera: the inverse of the
// projection of the plane (u, v, 0) to clip space (x, y, w), a 3 x 3 homography, after the pixel to
// clip-space step. It meets the plane along the whole view line, as the ray test does both ways.
void BuildCameraHit(RectTransform::CameraHit& c, const RectTransform* rect, const Camera* camera) {
    c.camera = camera;
    c.frame = Time::frameCount;
    c.cameraVersion = camera->transform()->worldVersion();
    c.worldVersion = rect->worldVersion();
    c.rectVersion = rect->rectVersion();
    c.rect = rect->rect();
    const Matrix4x4 mvp =
        camera->projectionMatrix() * camera->worldToCameraMatrix() * rect->localToWorldMatrix();
    const glm::mat3 planeToClip(Vector3(mvp[0].x, mvp[0].y, mvp[0].w), Vector3(mvp[1].x, mvp[1].y, mvp[1].w),
                                Vector3(mvp[3].x, mvp[3].y, mvp[3].w));
    const float det = glm::determinant(planeToClip);
    c.valid = std::isfinite(det) && det != 0;
    if (!c.valid) return;
    const PixelRect pixels = camera->pixelRect();
    const float x = float(pixels.x), y = float(pixels.y), w = float(pixels.width), h = float(pixels.height);
    // Pixels to clip space: x' = 2 (x - left) / width - 1, likewise y.
    const glm::mat3 pixelsToClip(Vector3(2 / w, 0, 0), Vector3(0, 2 / h, 0),
                                 Vector3(-2 * x / w - 1, -2 * y / h - 1, 1));
    c.screenToLocal = glm::inverse(planeToClip) * pixelsToClip;
}
} // namespace

bool RectTransformUtility::RectangleContainsScreenPoint(const RectTransform* rect, const Vector2& screenPoint,
                                                        const Camera* camera) {
    // Overlay canvases: a 2D map and compare, the plane worked out once per change of the rect.
    if (!camera) return rect->OverlayContains(screenPoint);
    RectTransform::CameraHit& c = rect->cameraHit();
    if (c.camera != camera || c.frame != Time::frameCount ||
        c.cameraVersion != camera->transform()->worldVersion() || c.worldVersion != rect->worldVersion() ||
        c.rectVersion != rect->rectVersion() || rect->rectVersion() == ~uint64_t(0))
        BuildCameraHit(c, rect, camera);
    if (!c.valid) return false;
    const Vector3 local = c.screenToLocal * Vector3(screenPoint, 1);
    if (!std::isfinite(local.z) || local.z == 0) return false;
    return c.rect.Contains(Vector2(local) / local.z);
}

Vector2 RectTransformUtility::WorldToScreenPoint(const Camera* camera, const Vector3& world) {
    if (!camera) return Vector2(world);
    return Vector2(camera->WorldToScreenPoint(world));
}

} // namespace Host
