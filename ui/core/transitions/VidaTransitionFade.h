#pragma once
// Fades every graphic on the owner and below it (inactive ones included) between fully transparent
// and the alpha each had when the transition was initialised. Only alpha changes; the eased value is
// clamped to [0, 1], so an overshooting interpolator never over-brightens.

#include "host/ui/Graphic.h"
#include "ui/core/transitions/VidaTransitionBase.h"

#include <vector>

namespace Halcyra::UI {

class VidaTransitionFade : public VidaTransitionBase {
public:
    // Computed by Initialize.
    std::vector<Host::Ref<Host::Graphic>> Graphics;
    std::vector<float> OriginalAlphas;

    // The base initialisation, then the graphics under owner and their alphas now.
    void Initialize(VidaTransitionManager* transitionManager) override;

protected:
    // From fully out: every graphic starts transparent.
    void OnBeginTransitionIn(bool fromFullOut) override;
    void OnTransitionIn(float lerp) override;
    void OnEndTransitionIn(float lerp) override;
    // From fully in: every graphic starts at its original alpha.
    void OnBeginTransitionOut(bool fromFullIn) override;
    void OnTransitionOut(float lerp) override;
    void OnEndTransitionOut(float lerp) override;

private:
    // Each graphic's alpha = its original alpha × `fraction`.
    void SetAlphas(float fraction);
};

} // namespace Halcyra::UI
