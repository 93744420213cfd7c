#include "app/screens/AtomPlacementLayer.h"

#include "host/Reflect.h"

void AtomPlacementLayer::OnInteraction(std::span<const bool> contains,
                                       const Halcyra::Input::Interactions& interactions) {
    TooltipLayer::OnInteraction(contains, interactions);
    using Phase = Halcyra::Input::Interaction::Phase;
    // Several fingers may begin in one batch: the first pops the layer, the
    // others find it leaving already, so the pop (and the end of placement it
    // triggers) happens once.
    for (const Halcyra::Input::InteractionPtr& interaction : interactions)
        if (state() == State::Pushed && interaction && interaction->phase == Phase::Began) Pop(true);
}

HOST_REFLECT(AtomPlacementLayer, "AtomPlacementLayer", TooltipLayer) {}
