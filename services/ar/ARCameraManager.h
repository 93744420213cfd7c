#pragma once
// The AR camera manager: delivers one camera frame per rendered frame while the session tracks, with
// the light estimate of the room. The desktop room's light is a setting (RoomLight) that a script or
// the app can change; a value that the estimate does not carry stays unset in the frame.

#include "host/Component.h"
#include "host/Event.h"
#include "host/Math.h"

#include <optional>

namespace Services::Ar {

struct ARLightEstimationData {
    std::optional<float> averageBrightness;       // 0..1
    std::optional<float> averageColorTemperature; // kelvin
    std::optional<Host::Color> colorCorrection;
};

struct ARCameraFrameEventArgs {
    ARLightEstimationData lightEstimation;
    double timestampSeconds = 0;
};

// The simulated room's light as the camera would estimate it.
struct RoomLight {
    static inline std::optional<float> brightness = 0.8f;
    static inline std::optional<float> colorTemperature = 5500.0f;
    static inline std::optional<Host::Color> colorCorrection = Host::Color{1, 1, 1, 1};
    static void Reset();
};

class ARCameraManager : public Host::Component {
public:
    Host::Event<const ARCameraFrameEventArgs&> frameReceived;
    void Update() override;
};

} // namespace Services::Ar
