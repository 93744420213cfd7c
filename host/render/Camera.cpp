/*
 * Keeps the list of enabled cameras and converts points between world, viewport and screen. Every
 * conversion goes through pixelRect, which fits the normalised rect to the target's size and so
 * also sets the aspect ratio. World to screen uses the view and projection matrices, while the way
 * back builds a ray from the camera's pose and lens values, so a change to the projection has to
 * be made in both. Drawing itself is handed to RenderPipeline.
 */
#include "host/render/Camera.h"

#include "host/Screen.h"
#include "host/Transform.h"
#include "host/World.h"
#include "host/render/RenderPipeline.h"

#include <glm/gtc/matrix_transform.hpp>

#include <algorithm>
#include <cmath>

namespace Host {

namespace {
// A static inside a function is built on first use, so the list is there whichever file's statics
// start first. The pointers are not owned; the camera's destructor takes them out.
std::vector<Camera*>& Enabled() {
    static std::vector<Camera*> cameras;
    return cameras;
}
Camera*& Current() {
    static Camera* current = nullptr;
    return current;
}
WorldReset reset{"Host.Camera", [] {
                     Enabled().clear();
                     Current() = nullptr;
                 }};

int TargetWidth(const Camera& c) {
    return c.targetTexture ? c.targetTexture->width() : Screen::width;
}
int TargetHeight(const Camera& c) {
    return c.targetTexture ? c.targetTexture->height() : Screen::height;
}
} // namespace

Camera::~Camera() {
    std::erase(Enabled(), this);
    if (Current() == this) Current() = nullptr;
}

void Camera::OnEnable() {
    // The check keeps a camera from being listed, and so returned by allCameras, twice.
    if (std::find(Enabled().begin(), Enabled().end(), this) == Enabled().end()) Enabled().push_back(this);
}
void Camera::OnDisable() {
    std::erase(Enabled(), this);
}

Camera* Camera::main() {
    for (Camera* c : Enabled())
        if (c->sceneObject()->tag == "MainCamera") return c;
    return nullptr;
}

// Sorts a copy: the list itself stays in enable order, which main() relies on, and a caller's loop
// is not disturbed when cameras are enabled or disabled meanwhile.
std::vector<Camera*> Camera::allCameras() {
    auto cameras = Enabled();
    std::stable_sort(cameras.begin(), cameras.end(),
                     [](Camera* a, Camera* b) { return a->depth < b->depth; });
    return cameras;
}

Camera* Camera::current() {
    return Current();
}

void Camera::SetCurrent(Camera* camera) {
    Current() = camera;
}

void Camera::Render() {
    RenderPipeline::RenderCamera(*this);
}

// The replacement is set only for the length of this call; replacementShader() gives it out
// meanwhile, and the reset returns later renders to the materials' own shaders.
void Camera::RenderWithShader(std::shared_ptr<Shader> shader) {
    m_replacement = std::move(shader);
    RenderPipeline::RenderCamera(*this);
    m_replacement.reset();
}

PixelRect Camera::pixelRect() const {
    int w = TargetWidth(*this), h = TargetHeight(*this);
    float x0 = std::clamp(rect.x, 0.0f, 1.0f), y0 = std::clamp(rect.y, 0.0f, 1.0f);
    float x1 = std::clamp(rect.x + rect.z, x0, 1.0f), y1 = std::clamp(rect.y + rect.w, y0, 1.0f);
    // Rounds the edges, not the width, so neighbouring rects meet without gap or overlap. On a
    // target 101 wide, the left half ends at lround(50.5) = 51 and the right half starts there, 50
    // wide. The minimum of 1 keeps aspect() from dividing by zero.
    PixelRect p{int(std::lround(x0 * w)), int(std::lround(y0 * h)), 0, 0};
    p.width = std::max(1, int(std::lround(x1 * w)) - p.x);
    p.height = std::max(1, int(std::lround(y1 * h)) - p.y);
    return p;
}

int Camera::pixelWidth() const {
    return pixelRect().width;
}
int Camera::pixelHeight() const {
    return pixelRect().height;
}
float Camera::aspect() const {
    return static_cast<float>(pixelWidth()) / static_cast<float>(pixelHeight());
}

Matrix4x4 Camera::projectionMatrix() const {
    if (orthographic) {
        float h = orthographicSize, w = h * aspect();
        return glm::ortho(-w, w, -h, h, nearClipPlane, farClipPlane);
    }
    return glm::perspective(glm::radians(fieldOfView), aspect(), nearClipPlane, farClipPlane);
}

Matrix4x4 Camera::worldToCameraMatrix() const {
    // Host space looks along +z; OpenGL eye space along -z.
    Matrix4x4 flip = glm::scale(Matrix4x4(1), Vector3(1, 1, -1));
    // The pose uses scale 1, so a scaled parent does not stretch the view.
    Matrix4x4 pose = Math::TRS(transform()->position(), transform()->rotation(), Vector3(1));
    return flip * glm::inverse(pose);
}

Vector3 Camera::WorldToViewportPoint(const Vector3& world) const {
    Vector4 eye = worldToCameraMatrix() * Vector4(world, 1);
    Vector4 clip = projectionMatrix() * eye;
    // In perspective, clip.w is the distance along the view axis and is near 0 for a point in the
    // camera's own plane, where the division has no result. Behind the camera z comes out
    // negative, so callers should check it before using x and y.
    if (std::abs(clip.w) < 1e-12f) return {0, 0, -eye.z};
    Vector3 ndc = Vector3(clip) / clip.w;
    return {ndc.x * 0.5f + 0.5f, ndc.y * 0.5f + 0.5f, -eye.z};
}

Vector3 Camera::WorldToScreenPoint(const Vector3& world) const {
    Vector3 v = WorldToViewportPoint(world);
    PixelRect p = pixelRect();
    return {p.x + v.x * p.width, p.y + v.y * p.height, v.z};
}

Ray Camera::ViewportPointToRay(const Vector2& viewport) const {
    // Built in camera space directly: inverting the projection loses precision at small near planes.
    Vector2 ndc = viewport * 2.0f - 1.0f;
    Quaternion rotation = transform()->rotation();
    if (orthographic) {
        // Orthographic rays are parallel and start on the near plane; only the origin moves with
        // the viewport point.
        Vector3 offset(ndc.x * orthographicSize * aspect(), ndc.y * orthographicSize, nearClipPlane);
        return {transform()->position() + rotation * offset, rotation * Math::Forward};
    }
    // The local direction has z = 1, so x and y are slopes: at 60 degrees the top edge has y =
    // tan(30°), about 0.577.
    float tanHalf = std::tan(glm::radians(fieldOfView) * 0.5f);
    Vector3 local(ndc.x * tanHalf * aspect(), ndc.y * tanHalf, 1);
    return {transform()->position(), glm::normalize(rotation * local)};
}

Ray Camera::ScreenPointToRay(const Vector2& screen) const {
    PixelRect p = pixelRect();
    return ViewportPointToRay({(screen.x - p.x) / p.width, (screen.y - p.y) / p.height});
}

Vector3 Camera::ViewportToWorldPoint(const Vector3& viewport) const {
    Ray ray = ViewportPointToRay(Vector2(viewport));
    // z is the distance along the view axis, not along the ray.
    float along = glm::dot(ray.direction, transform()->forward());
    // The orthographic origin is already nearClipPlane ahead of the camera, so that part is taken
    // off.
    if (orthographic) return ray.origin + transform()->forward() * (viewport.z - nearClipPlane);
    // `along` is the cosine between ray and axis: at 0.5, a depth of 2 needs 4 units along the
    // ray.
    return ray.GetPoint(along > 1e-6f ? viewport.z / along : viewport.z);
}

Vector3 Camera::ScreenToWorldPoint(const Vector3& screen) const {
    PixelRect p = pixelRect();
    return ViewportToWorldPoint({(screen.x - p.x) / p.width, (screen.y - p.y) / p.height, screen.z});
}

} // namespace Host
