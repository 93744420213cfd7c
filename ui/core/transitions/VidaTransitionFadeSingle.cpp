/*
 * Fades the graphic on the owner's own object and leaves its children alone. Initialize records
 * the graphic and its alpha, and each step writes a fraction of that alpha, so repeated fades
 * never compound.
 */
#include "ui/core/transitions/VidaTransitionFadeSingle.h"

#include "framework/log/LogManager.h"
#include "ui/core/transitions/FadeAlpha.h"

namespace Halcyra::UI {

void VidaTransitionFadeSingle::Initialize(VidaTransitionManager* transitionManager) {
    VidaTransitionBase::Initialize(transitionManager);
    graphic = owner ? owner->sceneObject()->GetComponent<Host::Graphic>() : nullptr;
    // The alpha is read as it stands, so this has to run while the graphic is at its resting look.
    originalAlpha = graphic ? graphic->color.a : 1;
    if (owner && !graphic)
        Log::LogManager::LogError("VidaTransitionFadeSingle.Initialize: {0} has no graphic to fade",
                                  owner->sceneObject()->Path());
}

void VidaTransitionFadeSingle::SetAlpha(float fraction) {
    FadeAlpha::Set(graphic.get(), originalAlpha * fraction);
}

void VidaTransitionFadeSingle::OnBeginTransitionIn(bool fromFullOut) {
    if (fromFullOut) OnTransitionIn(0);
}

void VidaTransitionFadeSingle::OnTransitionIn(float lerp) {
    SetAlpha(FadeAlpha::Clamp01(lerp));
}

void VidaTransitionFadeSingle::OnEndTransitionIn(float lerp) {
    OnTransitionIn(lerp);
}

void VidaTransitionFadeSingle::OnBeginTransitionOut(bool fromFullIn) {
    // Lerp 0 is the start of the out-direction and gives the full original alpha.
    if (fromFullIn) OnTransitionOut(0);
}

void VidaTransitionFadeSingle::OnTransitionOut(float lerp) {
    // An original alpha of 0.5 at lerp 0.25 becomes 0.5 × 0.75 = 0.375.
    SetAlpha(1 - FadeAlpha::Clamp01(lerp));
}

void VidaTransitionFadeSingle::OnEndTransitionOut(float lerp) {
    OnTransitionOut(lerp);
    VidaTransitionBase::OnEndTransitionOut(lerp);
}

} // namespace Halcyra::UI
