#pragma once
// A transition without animation: both durations are 0, so each direction ends on its first tick.

#include "ui/core/transitions/VidaTransitionBase.h"

namespace Halcyra::UI {

class VidaTransitionImmediate : public VidaTransitionBase {
public:
    // The base initialisation, then both durations = 0.
    void Initialize(VidaTransitionManager* transitionManager) override;
};

} // namespace Halcyra::UI
