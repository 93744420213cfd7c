/*
 * Animates the owner's local scale between the authored end scales and the resting scale that
 * Initialize reads. The ticks blend, while the begin and end steps write exact scales.
 */
#include "ui/core/transitions/VidaTransitionScale.h"

namespace Halcyra::UI {

namespace {
Host::Vector3 LerpUnclamped(const Host::Vector3& a, const Host::Vector3& b, float t) {
    // From 0 to 2 at t = 1.1 this gives 2.2.
    return a + (b - a) * t;
}
} // namespace

void VidaTransitionScale::Initialize(VidaTransitionManager* transitionManager) {
    VidaTransitionBase::Initialize(transitionManager);
    // The owner must stand at its resting scale here, since every in-direction ends at this value.
    if (owner) normativeScale = owner->localScale();
}

void VidaTransitionScale::SetScale(const Host::Vector3& scale) {
    if (owner) owner->setLocalScale(scale);
}

void VidaTransitionScale::OnBeginTransitionIn(bool fromFullOut) {
    SetScale(fromScale);
}

void VidaTransitionScale::OnTransitionIn(float lerp) {
    SetScale(LerpUnclamped(fromScale, normativeScale, lerp));
}

void VidaTransitionScale::OnEndTransitionIn(float lerp) {
    // Ignores lerp, so the layer rests at exactly its own scale whatever the last eased value was.
    SetScale(normativeScale);
}

void VidaTransitionScale::OnBeginTransitionOut(bool fromFullIn) {
    SetScale(normativeScale);
}

void VidaTransitionScale::OnTransitionOut(float lerp) {
    SetScale(LerpUnclamped(normativeScale, toScale, lerp));
}

void VidaTransitionScale::OnEndTransitionOut(float lerp) {
    SetScale(toScale);
    VidaTransitionBase::OnEndTransitionOut(lerp);
}

} // namespace Halcyra::UI
