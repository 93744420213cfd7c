// The engine core, the AR session and camera, and the application root.
#include "tools/content/scene/Authoring.h"
#include "tools/content/scene/Parts.h"

#include "app/scene/AppManager.h"
#include "app/scene/TrackedPoseDriver.h"
#include "framework/core/HalcyraEngineCore.h"
#include "framework/core/HalcyraLifecycle.h"
#include "host/render/Camera.h"
#include "services/ar/ARCameraBackground.h"
#include "services/ar/ARCameraManager.h"
#include "services/ar/ARSession.h"

namespace AtomRoomContent {

using Host::SceneObject;

void BuildEngine() {
    SceneObject* engine = Root("Engine");
    auto* core = engine->AddComponent<Halcyra::HalcyraEngineCore>();
    core->LogToFile = Halcyra::Log::LogVerbosity::Info;
    core->LogToSystemConsole = Halcyra::Log::LogVerbosity::Info;
    engine->AddComponent<Halcyra::HalcyraUpdate>();
}

// Has to run before BuildLaunchScreens, which looks the session up by the name "AR Session" to
// hand it to the permission screen.
void BuildAr() {
    // Off until the camera permission is there.
    InactiveRoot("AR Session")->AddComponent<Services::Ar::ARSession>();
    SceneObject* origin = Root("AR Session Origin");
    SceneObject* camera = SceneObject::Create("AR Camera", origin);
    camera->tag = "MainCamera";
    // Read as w, x, y, z this is a 15 degree turn about the x axis: the cosine of 7.5 degrees is
    // 0.9914 and the sine 0.1305.
    camera->transform()->setLocalRotation({0.9914f, 0.1305f, 0, 0});
    auto* cam = camera->AddComponent<Host::Camera>();
    cam->fieldOfView = 60;
    cam->nearClipPlane = 0.01f;
    cam->farClipPlane = 30;
    // The exact complement of the UI camera's mask in BuildCanvas, so no layer is drawn by both
    // cameras; change the two together.
    cam->cullingMask = ~(1u << kUiLayer); // the HUD has its own camera
    camera->AddComponent<Services::Ar::ARCameraManager>();
    camera->AddComponent<Services::Ar::ARCameraBackground>();
    camera->AddComponent<TrackedPoseDriver>();
}

void BuildApp() {
    Root("App")->AddComponent<AppManager>();
}

} // namespace AtomRoomContent
