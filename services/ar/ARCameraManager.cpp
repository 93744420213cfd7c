#include "services/ar/ARCameraManager.h"

#include "host/Time.h"
#include "host/World.h"
#include "services/ar/ARSession.h"

namespace Services::Ar {

namespace {
Host::WorldReset reset{"Services.Ar.RoomLight", [] { RoomLight::Reset(); }};
}

void RoomLight::Reset() {
    brightness = 0.8f;
    colorTemperature = 5500.0f;
    colorCorrection = Host::Color{1, 1, 1, 1};
}

void ARCameraManager::Update() {
    if (ARSession::state() != ARSessionState::SessionTracking) return;
    ARCameraFrameEventArgs frame;
    frame.lightEstimation.averageBrightness = RoomLight::brightness;
    frame.lightEstimation.averageColorTemperature = RoomLight::colorTemperature;
    frame.lightEstimation.colorCorrection = RoomLight::colorCorrection;
    frame.timestampSeconds = Host::Time::realtimeSinceStartup();
    frameReceived.Invoke(frame);
}

} // namespace Services::Ar
