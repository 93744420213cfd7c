/*
 * Copies light estimates from AR camera frames onto a light and the scene's ambient colour.
 * AttachToRoomLight puts the component on the room's light and hands it the camera manager; from
 * then on FrameChanged runs for each frame event between OnEnable and OnDisable. The manager must
 * be set before OnEnable runs, because without one OnEnable returns without subscribing.
 */
#include "app/scene/LightEstimation.h"

#include "host/Log.h"
#include "host/Reflect.h"
#include "host/Scene.h"
#include "host/SceneObject.h"
#include "host/render/RenderSettings.h"
#include "services/ar/ARCameraBackground.h"

#include <algorithm>

namespace {

// Linear blend with t held to 0..1, so a brightness above 1 cannot push the ambient colour past
// its full value.
Host::Color Lerp(const Host::Color& a, const Host::Color& b, float t) {
    t = std::clamp(t, 0.0f, 1.0f);
    return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t, a.a + (b.a - a.a) * t};
}

} // namespace

void LightEstimation::Awake() {
    m_Light = Host::Ref<Host::Light>(GetComponent<Host::Light>());
    if (!m_Light)
        Host::Log::Warning("LightEstimation on '" + sceneObject()->name() +
                           "' has no Light: only the ambient light follows the estimate");
    black = {0, 0, 0, 1};
}

void LightEstimation::OnEnable() {
    if (!m_CameraManager) return;
    // Removing first keeps a single subscription however often the component is enabled.
    m_CameraManager->frameReceived -= Host::Delegate(this, &LightEstimation::FrameChanged);
    m_CameraManager->frameReceived += Host::Delegate(this, &LightEstimation::FrameChanged);
}

void LightEstimation::OnDisable() {
    if (m_CameraManager)
        m_CameraManager->frameReceived -= Host::Delegate(this, &LightEstimation::FrameChanged);
}

void LightEstimation::FrameChanged(const Services::Ar::ARCameraFrameEventArgs& args) {
    const Services::Ar::ARLightEstimationData& estimate = args.lightEstimation;
    if (estimate.averageBrightness) {
        brightness = estimate.averageBrightness;
        // Brightness 0.5 gives intensity 0.55 and an ambient of (0.16, 0.16, 0.17) with the
        // default ambientLighting. Above 1 the intensity keeps growing while the ambient stays at
        // ambientLighting.
        if (m_Light) m_Light->intensity = *brightness * 1.1f;
        Host::RenderSettings::ambientLight = Lerp(black, ambientLighting, *brightness);
    }
    if (estimate.averageColorTemperature) {
        colorTemperature = estimate.averageColorTemperature;
        if (m_Light) m_Light->colorTemperature = *colorTemperature;
    }
    if (estimate.colorCorrection) {
        colorCorrection = estimate.colorCorrection;
        if (m_Light) m_Light->color = *colorCorrection;
    }
}

LightEstimation* LightEstimation::AttachToRoomLight() {
    Host::Scene& scene = Host::Scene::Active();
    auto* background = scene.FindObjectOfType<Services::Ar::ARCameraBackground>();
    auto* manager = scene.FindObjectOfType<Services::Ar::ARCameraManager>();
    if (!background) return nullptr; // no room, no light to estimate
    Host::Light* light = background->roomLight();
    if (!light || !manager) {
        Host::Log::Warning(
            "LightEstimation: no room light or no AR camera manager; the light stays as built");
        return nullptr;
    }
    // A repeated call returns the component already there and leaves its manager as it is.
    if (auto* existing = light->GetComponent<LightEstimation>()) return existing;
    auto* estimation = light->sceneObject()->AddComponent<LightEstimation>();
    // Any OnEnable run during AddComponent still sees an empty manager and returns early, which is
    // why the toggle follows.
    estimation->m_CameraManager = manager;
    // Enabled again now that it has its source, so it subscribes.
    estimation->setEnabled(false);
    estimation->setEnabled(true);
    return estimation;
}

HOST_REFLECT(LightEstimation, "LightEstimation", Host::Component) {
    c.Field("m_CameraManager", &LightEstimation::m_CameraManager);
    c.Field("ambientLighting", &LightEstimation::ambientLighting);
    c.Field("m_Light", &LightEstimation::m_Light, Host::Reflect::Private | Host::Reflect::NotStored);
}
