#pragma once
// Fades the one graphic on the owner itself, as VidaTransitionFade does for a whole subtree.

#include "host/ui/Graphic.h"
#include "ui/core/transitions/VidaTransitionBase.h"

namespace Halcyra::UI {

class VidaTransitionFadeSingle : public VidaTransitionBase {
public:
    // Computed by Initialize.
    Host::Ref<Host::Graphic> graphic;
    float originalAlpha = 1;

    // The base initialisation, then the graphic on owner and its alpha now.
    void Initialize(VidaTransitionManager* transitionManager) override;

protected:
    void OnBeginTransitionIn(bool fromFullOut) override;
    void OnTransitionIn(float lerp) override;
    void OnEndTransitionIn(float lerp) override;
    void OnBeginTransitionOut(bool fromFullIn) override;
    void OnTransitionOut(float lerp) override;
    void OnEndTransitionOut(float lerp) override;

private:
    void SetAlpha(float fraction);
};

} // namespace Halcyra::UI
