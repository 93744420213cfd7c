#pragma once
// Scales the owner: in from fromScale to the scale it had at initialisation, out from there to
// toScale. The blends follow the interpolator unclamped, so an overshooting one overshoots the scale.

#include "host/Math.h"
#include "ui/core/transitions/VidaTransitionBase.h"

namespace Halcyra::UI {

class VidaTransitionScale : public VidaTransitionBase {
public:
    Host::Vector3 fromScale{0, 0, 0}; // where the in-direction starts
    Host::Vector3 toScale{0, 0, 0};   // where the out-direction ends
    // Computed by Initialize: owner's local scale then.
    Host::Vector3 normativeScale{1, 1, 1};

    void Initialize(VidaTransitionManager* transitionManager) override;

protected:
    // Always starts at fromScale, whatever the factor (also when interrupting the out-direction).
    void OnBeginTransitionIn(bool fromFullOut) override;
    void OnTransitionIn(float lerp) override;
    void OnEndTransitionIn(float lerp) override;
    void OnBeginTransitionOut(bool fromFullIn) override;
    void OnTransitionOut(float lerp) override;
    void OnEndTransitionOut(float lerp) override;

private:
    void SetScale(const Host::Vector3& scale);
};

} // namespace Halcyra::UI
