/*
 * Start measures the offset and angles once, and LateUpdate rebuilds the position from them every
 * frame, overwriting any other move of this object.
 */
#include "app/scene/FollowPosition.h"

#include "host/Log.h"
#include "host/Reflect.h"
#include "host/SceneObject.h"

void FollowPosition::Start() {
    if (!target) {
        Host::Log::Warning("FollowPosition: " + sceneObject()->Path() + " has no target to follow");
        return;
    }
    offset = transform()->position() - target->position();
    euler = transform()->eulerAngles();
    yawOffset = euler.y;
}

void FollowPosition::LateUpdate() {
    if (!target) return;
    transform()->setPosition(target->position() + offset);
    if (!matchRotationYaw) return;
    // An own start heading of 30 and a target heading of 90 give 120; x and z keep their values
    // from Start.
    euler.y = target->eulerAngles().y + yawOffset;
    transform()->setRotation(Host::Math::Euler(euler));
}

// The NotStored fields are worked out again by Start.
HOST_REFLECT(FollowPosition, "FollowPosition", Host::Component) {
    c.Field("target", &FollowPosition::target);
    c.Field("matchRotationYaw", &FollowPosition::matchRotationYaw);
    c.Field("offset", &FollowPosition::offset, Host::Reflect::NotStored);
    c.Field("euler", &FollowPosition::euler, Host::Reflect::NotStored);
    c.Field("yawOffset", &FollowPosition::yawOffset, Host::Reflect::NotStored);
}
