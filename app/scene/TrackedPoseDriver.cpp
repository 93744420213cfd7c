/*
 * Raises the scene tick after the base class's pose update, so subscribers work with the pose of
 * the current frame.
 */
#include "app/scene/TrackedPoseDriver.h"

#include "host/Reflect.h"
#include "host/World.h"

namespace {
Host::WorldReset reset{"TrackedPoseDriver", [] { TrackedPoseDriver::OnUpdate.Clear(); }};
} // namespace

void TrackedPoseDriver::PerformUpdate() {
    Services::Ar::TrackedPoseDriver::PerformUpdate();
    if (!OnUpdate.Empty()) OnUpdate.Invoke();
}

HOST_REFLECT(TrackedPoseDriver, "TrackedPoseDriver", Host::Component) {}
