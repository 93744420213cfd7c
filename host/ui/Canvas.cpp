/*
 * Tracks the enabled canvases and fits root screen-space canvases to the screen. OnEnable
 * registers a canvas and places it; ForceUpdateCanvases places them again in sorting order and
 * then raises willRenderCanvases, so listeners see current rects. Nested canvases take their
 * cameras from the outermost one. A CanvasScaler feeds in the scale factor and triggers a new
 * placement when it changes.
 */
#include "host/ui/Canvas.h"

#include "host/Screen.h"
#include "host/World.h"
#include "host/render/Camera.h"

#include <algorithm>
#include <cmath>

namespace Host {

Event<> Canvas::willRenderCanvases;

namespace {
// The pointers are not owned: OnEnable adds them and OnDisable takes them out.
std::vector<Canvas*>& Enabled() {
    static std::vector<Canvas*> canvases;
    return canvases;
}
WorldReset reset{"Host.Canvas", [] {
                     Enabled().clear();
                     Canvas::willRenderCanvases.Clear();
                 }};
} // namespace

bool Canvas::isRootCanvas() const {
    for (SceneObject* o = sceneObject()->parent(); o; o = o->parent())
        if (o->GetComponent<Canvas>()) return false;
    return true;
}

Canvas* Canvas::rootCanvas() const {
    Canvas* root = const_cast<Canvas*>(this);
    // Climbs to the top without stopping, so the last canvas found, the outermost, wins.
    for (SceneObject* o = sceneObject()->parent(); o; o = o->parent())
        if (auto* c = o->GetComponent<Canvas>()) root = c;
    return root;
}

Camera* Canvas::eventCamera() const {
    const Canvas* root = rootCanvas();
    if (root->renderMode == RenderMode::ScreenSpaceOverlay) return nullptr;
    return root->worldCamera.get();
}

Camera* Canvas::pointerCamera() const {
    Camera* camera = eventCamera();
    // A screen-space-camera canvas without a camera still gives null here.
    if (!camera && rootCanvas()->renderMode == RenderMode::WorldSpace) camera = Camera::main();
    return camera;
}

Camera* Canvas::PointerCameraOf(const SceneObject* object) {
    const Canvas* canvas = object ? object->GetComponentInParent<Canvas>() : nullptr;
    return canvas ? canvas->pointerCamera() : nullptr;
}

void Canvas::UpdateCanvasRect() {
    if (!isRootCanvas() || renderMode == RenderMode::WorldSpace) return;
    auto* rt = rectTransform();
    float scale = scaleFactor > 0 ? scaleFactor : 1;
    Vector2 screen(static_cast<float>(Screen::width), static_cast<float>(Screen::height));
    rt->setAnchorMin({0, 0});
    rt->setAnchorMax({0, 0});
    rt->setPivot({0.5f, 0.5f});
    // With the screen 1920 x 1080 and scale 2, the rect is 960 x 540 canvas units.
    rt->setSizeDelta(screen / scale);
    Camera* camera = worldCamera.get();
    if (renderMode == RenderMode::ScreenSpaceCamera && camera) {
        Transform* ct = camera->transform();
        // Fill the camera's view at planeDistance: world units per pixel at that depth.
        float worldHeight = camera->orthographic
                                ? 2 * camera->orthographicSize
                                : 2 * planeDistance * std::tan(glm::radians(camera->fieldOfView) / 2);
        float unitsPerPixel = worldHeight / screen.y;
        rt->setPosition(ct->position() + ct->forward() * planeDistance);
        rt->setRotation(ct->rotation());
        // The rect is screen / scale units high, so this scale makes it exactly worldHeight: at
        // distance 100 and a 60 degree field of view, about 115.5 world units.
        rt->setLocalScale(Vector3(unitsPerPixel * scale));
    } else {
        rt->setRotation(Quaternion(1, 0, 0, 0));
        // With the pivot in the middle, this puts the lower left corner at the world origin. A
        // camera canvas without a camera is placed this way too.
        rt->setPosition({screen / 2.0f, 0});
        rt->setLocalScale(Vector3(scale, scale, 1));
    }
}

void Canvas::ForceUpdateCanvases() {
    for (Canvas* c : allCanvases())
        c->UpdateCanvasRect();
    willRenderCanvases.Invoke();
}

std::vector<Canvas*> Canvas::allCanvases() {
    auto list = Enabled();
    // Sorts a copy; canvases of equal order stay in the order they were enabled.
    std::stable_sort(list.begin(), list.end(),
                     [](Canvas* a, Canvas* b) { return a->sortingOrder < b->sortingOrder; });
    return list;
}

void Canvas::Awake() {
    // rectTransform() casts without a check and relies on this.
    if (!dynamic_cast<RectTransform*>(transform())) sceneObject()->AddComponent<RectTransform>();
}

void Canvas::OnEnable() {
    Enabled().push_back(this);
    UpdateCanvasRect();
}

void Canvas::OnDisable() {
    std::erase(Enabled(), this);
}

float CanvasScaler::ScaleFor(int width, int height) const {
    if (uiScaleMode == ScaleMode::ConstantPixelSize) return scaleFactor;
    float logWidth = std::log2(width / referenceResolution.x);
    float logHeight = std::log2(height / referenceResolution.y);
    // On a 540 x 1920 screen with the default reference, the logarithms are -1 and 0; a match of
    // 0.5 gives 2^-0.5, about 0.71.
    return std::pow(2.0f, logWidth + (logHeight - logWidth) * matchWidthOrHeight);
}

void CanvasScaler::Apply() {
    auto* canvas = GetComponent<Canvas>();
    if (!canvas) return;
    float s = ScaleFor(Screen::width, Screen::height);
    if (s != canvas->scaleFactor) {
        canvas->scaleFactor = s;
        canvas->UpdateCanvasRect();
    }
}

} // namespace Host
