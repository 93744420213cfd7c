#pragma once
// The tracked-pose driver: moves its object (the AR camera) to the device pose once per rendered
// frame, just before rendering (Host::Loop::OnBeforeRender). Subclasses extend PerformUpdate.

#include "host/Component.h"
#include "services/ar/PoseProvider.h"

#include <memory>

namespace Services::Ar {

class TrackedPoseDriver : public Host::Component {
public:
    // Where poses come from; none keeps the camera where it is.
    std::shared_ptr<PoseProvider> poseProvider;

    // The device pose provider every new driver starts with (the app sets it from its options).
    static inline std::shared_ptr<PoseProvider> defaultProvider;

    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

protected:
    // Moves the object to the provider's pose.
    virtual void PerformUpdate();

private:
    void BeforeRender();
};

} // namespace Services::Ar
