/*
 * Applies the provider's pose to the object before each render while the component is enabled. The
 * provider gets the object's current pose, so it can build on it.
 */
#include "services/ar/TrackedPoseDriver.h"

#include "host/Loop.h"
#include "host/Transform.h"
#include "host/World.h"

namespace Services::Ar {

namespace {
Host::WorldReset reset{"Services.Ar.TrackedPoseDriver", [] { TrackedPoseDriver::defaultProvider.reset(); }};
}

void TrackedPoseDriver::OnEnable() {
    // A provider that is already set is kept. The default is taken at enabling, so replacing it
    // later does not reach this driver.
    if (!poseProvider) poseProvider = defaultProvider;
    Host::Loop::OnBeforeRender -= Host::Delegate(this, &TrackedPoseDriver::BeforeRender);
    Host::Loop::OnBeforeRender += Host::Delegate(this, &TrackedPoseDriver::BeforeRender);
}

void TrackedPoseDriver::OnDisable() {
    Host::Loop::OnBeforeRender -= Host::Delegate(this, &TrackedPoseDriver::BeforeRender);
}

void TrackedPoseDriver::OnDestroy() {
    OnDisable();
}

void TrackedPoseDriver::BeforeRender() {
    PerformUpdate();
}

void TrackedPoseDriver::PerformUpdate() {
    if (!poseProvider) return;
    Host::Transform* t = transform();
    Pose pose = poseProvider->GetPose({t->position(), t->rotation()});
    t->SetPositionAndRotation(pose.position, pose.rotation);
}

} // namespace Services::Ar
