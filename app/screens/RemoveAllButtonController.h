#pragma once
// The remove-all button's controller: clears the room, or says there was nothing to clear. The button
// looks switched off while no atom stands; it still reports its presses, so the scene wires
// OnRemoveAllPressed to the button's sequence for both states: a filter with functional false, then
// one with functional true. In that order, clearing the room (which switches the button off) does
// not reach the switched-off filter in the same press and report an empty room as well.
//
// Lifecycle:
//   Awake      subscribes OnNumAtomsChanged to the atom registry (remove, then add)
//   Start      OnNumAtomsChanged once
//   OnDestroy  unsubscribes
// Main thread only.

#include "app/screens/AnimatedFunctionalButton.h"
#include "app/screens/TooltipLayer.h"
#include "host/Component.h"

class RemoveAllButtonController : public Host::Component {
public:
    Host::Ref<AnimatedFunctionalButton> button;
    // The message that there was nothing to remove, and the one that every atom was removed.
    Host::Ref<TooltipLayer> neutralReadoutLayer;
    Host::Ref<TooltipLayer> positiveReadoutLayer;

    // The press action: removes every atom and shows the positive readout, or with none shows the
    // neutral one; the other readout leaves. Then the haptic tick.
    void OnRemoveAllPressed();
    // The button is functional exactly while at least one atom stands.
    void OnNumAtomsChanged();

    void Awake() override;
    void Start() override;
    void OnDestroy() override;
};
