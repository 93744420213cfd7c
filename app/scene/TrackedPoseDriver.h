#pragma once
// The AR camera's pose driver with the scene tick: once per rendered frame, just before rendering and
// after the camera took the device pose, OnUpdate runs all atom work (the electron computer's dispatch
// and draw, the placement update, every atom's nucleus pull) in subscription order.

#include "host/Event.h"
#include "services/ar/TrackedPoseDriver.h"

class TrackedPoseDriver : public Services::Ar::TrackedPoseDriver {
public:
    // The scene tick; subscribers remove their handler before adding it and at their end.
    static inline Host::Event<> OnUpdate;

protected:
    // Moves the camera to the device pose, then raises OnUpdate when it has subscribers.
    void PerformUpdate() override;
};
