#pragma once
// The add button's controller: opens the element picker, or explains that the room is full. The
// button looks switched off while eight atoms stand; it still reports its presses, so the scene wires
// OnPress to the button's sequence for both states: a filter with functional false, then one with
// functional true.
//
// Lifecycle:
//   Awake      subscribes OnNumAtomsChanged to the atom registry (remove, then add)
//   Start      OnNumAtomsChanged once
//   OnDestroy  unsubscribes
// Main thread only.

#include "app/screens/AnimatedFunctionalButton.h"
#include "app/screens/TooltipLayer.h"
#include "host/Component.h"
#include "ui/core/layers/UILayer.h"

class AddButtonController : public Host::Component {
public:
    // The element picker.
    Host::Ref<Halcyra::UI::UILayer> atomListLayer;
    Host::Ref<AnimatedFunctionalButton> button;
    // Shown when no more atoms can be added.
    Host::Ref<TooltipLayer> tooltipLayer;

    // The press action: with the room full the tooltip, else the picker (which the back key closes);
    // then the haptic tick.
    void OnPress();
    // The button is functional exactly while fewer than eight atoms stand.
    void OnNumAtomsChanged();

    void Awake() override;
    void Start() override;
    void OnDestroy() override;
};
