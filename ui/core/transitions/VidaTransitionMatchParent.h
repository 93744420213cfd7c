#pragma once
// A transition that shows nothing of its own: the layer follows its timing and events only, and is
// culled at the end of the out-direction. For layers whose look follows an enclosing one.

#include "ui/core/transitions/VidaTransitionBase.h"

namespace Halcyra::UI {

class VidaTransitionMatchParent : public VidaTransitionBase {};

} // namespace Halcyra::UI
