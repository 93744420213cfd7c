// The UI camera, the canvas every screen lives on and the input event system.
#include "tools/content/scene/Authoring.h"
#include "tools/content/scene/Parts.h"

#include "host/render/Camera.h"
#include "host/ui/Canvas.h"
#include "host/ui/EventSystem.h"
#include "ui/core/VidaCanvas.h"

namespace AtomRoomContent {

using Host::SceneObject;

// The camera comes first because both the canvas and VidaCanvas keep a pointer to it. The canvas
// is switched off before it gets any component and is returned that way, so the caller receives an
// inactive object.
SceneObject* BuildCanvas() {
    SceneObject* uiCameraObject = Root("UI Camera");
    uiCameraObject->setLayer(kUiLayer);
    auto* uiCamera = uiCameraObject->AddComponent<Host::Camera>();
    uiCamera->depth = 1;
    // Keeps the colours already drawn, so the AR camera's picture stays visible wherever the UI
    // leaves a gap.
    uiCamera->clearDepthOnly = true;
    uiCamera->cullingMask = 1u << kUiLayer;
    uiCamera->nearClipPlane = 0.1f;
    uiCamera->farClipPlane = 200;

    SceneObject* canvasObject = SceneObject::Create("Canvas", nullptr, true);
    canvasObject->SetActive(false);
    canvasObject->setLayer(kUiLayer);
    auto* canvas = canvasObject->AddComponent<Host::Canvas>();
    canvas->renderMode = Host::RenderMode::ScreenSpaceCamera;
    canvas->worldCamera = uiCamera;
    // Has to stay between the UI camera's clip planes, 0.1 and 200, or the whole canvas would be
    // clipped away.
    canvas->planeDistance = 100;
    auto* scaler = canvasObject->AddComponent<Host::CanvasScaler>();
    scaler->uiScaleMode = Host::CanvasScaler::ScaleMode::ScaleWithScreenSize;
    scaler->referenceResolution = kReference;
    scaler->matchWidthOrHeight = 0.5f;
    auto* vida = canvasObject->AddComponent<Halcyra::UI::VidaCanvas>();
    vida->uiCamera = uiCamera;
    vida->canvas = canvas;

    SceneObject* events = Root("EventSystem");
    events->AddComponent<Host::EventSystem>();
    events->AddComponent<Host::StandaloneInputModule>();
    return canvasObject;
}

} // namespace AtomRoomContent
