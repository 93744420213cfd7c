/*
 * Zeroes both durations after the base set-up, replacing whatever lengths were authored for the
 * transition.
 */
#include "ui/core/transitions/VidaTransitionImmediate.h"

namespace Halcyra::UI {

void VidaTransitionImmediate::Initialize(VidaTransitionManager* transitionManager) {
    VidaTransitionBase::Initialize(transitionManager);
    inDurationSeconds = 0;
    outDurationSeconds = 0;
}

} // namespace Halcyra::UI
