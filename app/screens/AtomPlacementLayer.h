#pragma once
// The placement prompt: a tooltip that a tap anywhere dismisses. Pushed when
// placing an atom starts; its pop ends the placement (the scene wires the
// layer's pop to AtomManager.StopPlacingAtom).

#include "app/screens/TooltipLayer.h"

class AtomPlacementLayer : public TooltipLayer {
public:
    // After the element's own handling: while the layer is Pushed, a contact that
    // begins, on the layer or anywhere else, pops it with its transition.
    void OnInteraction(std::span<const bool> contains,
                       const Halcyra::Input::Interactions& interactions) override;
};
