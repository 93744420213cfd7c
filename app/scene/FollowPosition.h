#pragma once
// Keeps an object at a fixed offset from a target, taken before the first frame, and optionally turns
// it with the target's heading (Euler y) while its own tilt (Euler x and z) stays as it was at start.
// Runs after all per-frame updates, so it sees where the target ended up this frame.

#include "host/Component.h"
#include "host/Math.h"
#include "host/Object.h"
#include "host/Transform.h"

class FollowPosition : public Host::Component {
public:
    // Object to follow (scene editor). Without one the component does nothing.
    Host::Ref<Host::Transform> target;
    // Also follow the target's heading (scene editor).
    bool matchRotationYaw = false;

    // Own position minus the target's, taken before the first frame.
    Host::Vector3 offset{0, 0, 0};
    // Own rotation as Euler angles in degrees; y follows the target's heading each frame.
    Host::Vector3 euler{0, 0, 0};
    // Own heading (Euler y) at start, in degrees.
    float yawOffset = 0;

    void Start() override;
    void LateUpdate() override;
};
