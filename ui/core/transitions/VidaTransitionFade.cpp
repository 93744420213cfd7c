/*
 * Fades a subtree by writing one fraction of each graphic's recorded alpha on every step.
 * Initialize fills two lists that run in parallel by index, and SetAlphas walks them together, so
 * they must change together. The in-steps pass the clamped eased value and the out-steps its
 * complement.
 */
#include "ui/core/transitions/VidaTransitionFade.h"

#include "ui/core/transitions/FadeAlpha.h"

namespace Halcyra::UI {

void VidaTransitionFade::Initialize(VidaTransitionManager* transitionManager) {
    VidaTransitionBase::Initialize(transitionManager);
    Graphics.clear();
    OriginalAlphas.clear();
    if (!owner) return;
    for (Host::Graphic* g : owner->sceneObject()->GetComponentsInChildren<Host::Graphic>(true)) {
        Graphics.emplace_back(g);
        OriginalAlphas.push_back(g->color.a);
    }
}

void VidaTransitionFade::SetAlphas(float fraction) {
    for (size_t i = 0; i < Graphics.size() && i < OriginalAlphas.size(); ++i)
        FadeAlpha::Set(Graphics[i].get(), OriginalAlphas[i] * fraction);
}

void VidaTransitionFade::OnBeginTransitionIn(bool fromFullOut) {
    if (fromFullOut) OnTransitionIn(0);
}

void VidaTransitionFade::OnTransitionIn(float lerp) {
    SetAlphas(FadeAlpha::Clamp01(lerp));
}

void VidaTransitionFade::OnEndTransitionIn(float lerp) {
    OnTransitionIn(lerp);
}

void VidaTransitionFade::OnBeginTransitionOut(bool fromFullIn) {
    // Only a start from fully in writes here; an interrupted fade keeps its alphas until the first
    // tick.
    if (fromFullIn) OnTransitionOut(0);
}

void VidaTransitionFade::OnTransitionOut(float lerp) {
    // An original alpha of 0.8 at lerp 0.25 becomes 0.8 × 0.75 = 0.6.
    SetAlphas(1 - FadeAlpha::Clamp01(lerp));
}

void VidaTransitionFade::OnEndTransitionOut(float lerp) {
    OnTransitionOut(lerp);
    VidaTransitionBase::OnEndTransitionOut(lerp);
}

} // namespace Halcyra::UI
