/*
 * Turns the room's light settings and the camera's pose into a light estimate and sends it to the
 * frameReceived listeners. Update does nothing unless the session is tracking; it stamps the frame
 * with real time and passes that same time to Estimate, which reads the static RoomLight values
 * without changing them. Without a window position the settings go out as they are.
 */
#include "services/ar/ARCameraManager.h"

#include "host/Time.h"
#include "host/Transform.h"
#include "host/World.h"
#include "services/ar/ARSession.h"

#include <algorithm>
#include <cmath>

namespace Services::Ar {

namespace {
Host::WorldReset reset{"Services.Ar.RoomLight", [] { RoomLight::Reset(); }};
// The slow drift of the daylight: 4 % either way over 45 s.
constexpr float DRIFT = 0.04f;
constexpr double DRIFT_SECONDS = 45;
} // namespace

void RoomLight::Reset() {
    brightness = 0.8f;
    colorTemperature = 5500.0f;
    colorCorrection = Host::Color{1, 1, 1, 1};
    window.reset();
}

ARLightEstimationData RoomLight::Estimate(const Host::Vector3& position, const Host::Vector3& forward,
                                          double seconds) {
    ARLightEstimationData out;
    out.averageBrightness = brightness;
    out.averageColorTemperature = colorTemperature;
    out.colorCorrection = colorCorrection;
    if (!window) return out;
    // How squarely the view faces the window, on the floor plane: 1 towards it, -1 away.
    const Host::Vector2 look(forward.x, forward.z), toWindow(window->x - position.x, window->z - position.z);
    // Stays 0, midway between window and lamp, when the view points straight up or down or the
    // camera is level with the window on the floor plane: such short vectors have no usable
    // direction to normalize.
    float facing = 0;
    if (glm::length(look) > 1e-4f && glm::length(toWindow) > 1e-4f)
        facing = glm::dot(glm::normalize(look), glm::normalize(toWindow));
    const float drift =
        1 + DRIFT * static_cast<float>(std::sin(2 * 3.14159265358979 * seconds / DRIFT_SECONDS));
    // With a brightness of 0.8 and drift at 1, facing the window gives 0.8 * 1.05 = 0.84 and
    // facing away 0.8 * 0.55 = 0.44.
    if (brightness)
        out.averageBrightness = std::clamp(*brightness * (0.8f + 0.25f * facing) * drift, 0.0f, 1.0f);
    // 5500 becomes 6400 facing the window and 4600 facing away.
    if (colorTemperature) out.averageColorTemperature = *colorTemperature + 900 * facing;
    if (colorCorrection) {
        const float t = (facing + 1) / 2;
        const Host::Color lamp{1.0f, 0.9f, 0.78f, 1}, daylight{0.94f, 0.97f, 1.0f, 1};
        const Host::Color& c = *colorCorrection;
        out.colorCorrection = Host::Color{c.r * (lamp.r + (daylight.r - lamp.r) * t),
                                          c.g * (lamp.g + (daylight.g - lamp.g) * t),
                                          c.b * (lamp.b + (daylight.b - lamp.b) * t), c.a};
    }
    return out;
}

void ARCameraManager::Update() {
    if (ARSession::state() != ARSessionState::SessionTracking) return;
    ARCameraFrameEventArgs frame;
    frame.timestampSeconds = Host::Time::realtimeSinceStartup();
    frame.lightEstimation =
        RoomLight::Estimate(transform()->position(), transform()->forward(), frame.timestampSeconds);
    frameReceived.Invoke(frame);
}

} // namespace Services::Ar
