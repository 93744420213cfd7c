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

// The simulated room's light as the camera would estimate it: the values below are the room's average;
// once the room has a window, the estimate follows the view: brighter, bluer daylight facing the
// window, dimmer and warmer lamplight facing away, and a slow drift over time (clouds). A value set to
// none is never estimated.
struct RoomLight {
    static inline std::optional<float> brightness = 0.8f;
    static inline std::optional<float> colorTemperature = 5500.0f;
    static inline std::optional<Host::Color> colorCorrection = Host::Color{1, 1, 1, 1};
    // Where the daylight comes in (the room sets it); none: the estimate ignores the view.
    static inline std::optional<Host::Vector3> window;
    static void Reset();

    // The estimate seen from `position` looking along `forward`, at real time `seconds`.
    static ARLightEstimationData Estimate(const Host::Vector3& position, const Host::Vector3& forward,
                                          double seconds);
};

class ARCameraManager : public Host::Component {
public:
    Host::Event<const ARCameraFrameEventArgs&> frameReceived;
    void Update() override;
};

} // namespace Services::Ar
