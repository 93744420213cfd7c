#pragma once
// Moves its object to where the pointer points: `distance` metres along the main camera's ray
// through the held mouse button or the first touch. Without a pointer it stays where it was left.
// The flock scene's chase target.

#include "host/Component.h"

class PointerChaseTarget : public Host::Component {
public:
    float distance = 1.2f;

    void Update() override;
};
