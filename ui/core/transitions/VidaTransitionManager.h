#pragma once
// The framework module that drives every transition: at module initialisation it initialises every
// transition object that exists, and each frame it raises Tick with the unscaled frame time, so the
// animation time scale (even 0) never slows a transition. Running transitions subscribe to Tick; idle
// ones cost nothing.

#include "framework/core/HalcyraModuleAttribute.h"
#include "framework/core/HalcyraModuleBase.h"
#include "host/Event.h"

namespace Halcyra::UI {

class VidaTransitionManager : public HalcyraModuleBase {
public:
    static constexpr HalcyraModuleAttribute ModuleAttribute{ModuleRequirementTypes::IsRequired};

    // Raised once per frame with the unscaled frame time in seconds.
    Host::Event<float> Tick;

    // Initialize(this) on every transition object that exists.
    void InitializeModule() override;
    void Update() override;

    // The transition manager of the active scene (active or not), or nullptr.
    static VidaTransitionManager* Find();
};

} // namespace Halcyra::UI
