#pragma once
// Follows the AR service's per-frame estimate of the room's light: drives the light on the same object
// (intensity, colour temperature, colour) and the scene's ambient light. A value the frame does not
// carry leaves the matching property as it was. The app root puts it on the room's light.

#include "host/Component.h"
#include "host/Math.h"
#include "host/Object.h"
#include "host/render/Light.h"
#include "services/ar/ARCameraManager.h"

#include <optional>

class LightEstimation : public Host::Component {
public:
    // Source of the light estimate (scene editor).
    Host::Ref<Services::Ar::ARCameraManager> m_CameraManager;
    // Ambient colour at full estimated brightness (scene editor).
    Host::Color ambientLighting{0.32f, 0.32f, 0.34f, 1.0f};
    // Ambient colour at zero brightness: opaque black from creation.
    Host::Color black{0, 0, 0, 1};

    // The last estimates received.
    std::optional<float> brightness;
    std::optional<float> colorTemperature;
    std::optional<Host::Color> colorCorrection;

    // The light on the same object, taken at creation.
    Host::Ref<Host::Light> m_Light;

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

    // Applies one frame's estimate.
    void FrameChanged(const Services::Ar::ARCameraFrameEventArgs& args);

    // The room the AR camera shows is built at run time with its own directional light: gives that
    // light its estimation, fed by the scene's AR camera manager (once). Without a room: nothing; a room
    // without its light, or no manager: logged.
    static LightEstimation* AttachToRoomLight();
};
