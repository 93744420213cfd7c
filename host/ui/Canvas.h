#pragma once
// Canvases: the root of a 2D UI tree, laid over the screen or placed in the world.
//
// A screen-space canvas drives its own rect transform: its rect is the screen size divided by the
// scale factor, and its world space is screen pixels (overlay) or a plane in front of its camera.

#include "host/Component.h"
#include "host/Event.h"
#include "host/ui/RectTransform.h"

namespace Host {

class Camera;

enum class RenderMode { ScreenSpaceOverlay = 0, ScreenSpaceCamera = 1, WorldSpace = 2 };

class Canvas : public Component {
public:
    RenderMode renderMode = RenderMode::ScreenSpaceOverlay;
    Ref<Camera> worldCamera;   // the camera of a screen-space-camera canvas (and the event camera)
    float planeDistance = 100; // distance of a screen-space-camera canvas from its camera
    float scaleFactor = 1;     // canvas units per pixel divisor (set by a CanvasScaler when present)
    int sortingOrder = 0;      // canvases draw in increasing order
    float referencePixelsPerUnit = 100;

    bool isRootCanvas() const;
    Canvas* rootCanvas() const;
    RectTransform* rectTransform() const { return static_cast<RectTransform*>(transform()); }
    // The camera hit tests and screen conversions use: none for an overlay canvas.
    Camera* eventCamera() const;
    // The camera pointer events see this canvas through: the event camera, or the main camera for a
    // world-space canvas that names none.
    Camera* pointerCamera() const;
    // The pointer camera of the nearest canvas holding `object`; none when no canvas does.
    static Camera* PointerCameraOf(const SceneObject* object);

    // Places a screen-space canvas for the current screen size and scale factor.
    void UpdateCanvasRect();

    // Lays out every canvas and raises willRenderCanvases (lists, text and layout update on it).
    static void ForceUpdateCanvases();
    static Event<> willRenderCanvases;
    static std::vector<Canvas*> allCanvases();

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
};

// Scales a canvas with the screen: keeps a reference resolution, matching width or height or between.
class CanvasScaler : public Component {
public:
    enum class ScaleMode { ConstantPixelSize = 0, ScaleWithScreenSize = 1 };
    ScaleMode uiScaleMode = ScaleMode::ScaleWithScreenSize;
    float scaleFactor = 1;                   // for ConstantPixelSize
    Vector2 referenceResolution{1080, 1920}; // a phone held upright
    float matchWidthOrHeight = 0.5f;         // 0: width, 1: height, logarithmic blend between

    // The scale factor this scaler gives for a screen size.
    float ScaleFor(int width, int height) const;
    // Applies it to the canvas on the same object.
    void Apply();
    void OnEnable() override { Apply(); }
    void Update() override { Apply(); }
};

} // namespace Host
