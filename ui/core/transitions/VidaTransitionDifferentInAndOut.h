#pragma once
// A transition that names one transition for each direction. The steps are the base's (timing,
// events, cull at the end of the out-direction); the two references are kept for authoring only.

#include "ui/core/transitions/VidaTransitionBase.h"

#include <memory>

namespace Halcyra::UI {

class VidaTransitionDifferentInAndOut : public VidaTransitionBase {
public:
    std::shared_ptr<VidaTransitionBase> inTransition;
    std::shared_ptr<VidaTransitionBase> outTransition;
};

} // namespace Halcyra::UI
