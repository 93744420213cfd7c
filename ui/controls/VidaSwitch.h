#pragma once
// A switch: every press that begins inside it while it is functional inverts its checked state, and
// every phase of every contained contact that concerns it reaches its sequence with the state after
// the change, also while it is switched off (its filters' `functional` flag decides what reacts).
// SetChecked sets the state from code. Its graphics turn grey while it is switched off.

#include "host/Math.h"
#include "host/ui/Graphic.h"
#include "ui/core/UIInteractable.h"
#include "ui/core/sequences/SwitchFilter.h"

#include <string_view>
#include <vector>

namespace Halcyra::UI {

class VidaSwitch : public UIInteractable {
public:
    static constexpr std::string_view AddComponentMenu = "Vida UI/Switch";

    // Receives (switch, phase, from-a-child, checked state).
    Sequences::SwitchSequence switchSequence;
    // Checked state at creation.
    bool startsChecked = true;
    // Colour of functionalGraphics while functional in its hierarchy, and otherwise.
    Host::Color functionalColor{1, 1, 1, 1};
    Host::Color nonfunctionalColor{0.5f, 0.5f, 0.5f, 1};
    // The graphics recoloured when the functional state changes (set in the scene).
    std::vector<Host::Ref<Host::Graphic>> functionalGraphics;

    bool isChecked() const { return m_isChecked; }
    // Sets the state without a contact; with `fireEvents` the sequence sees it with phase Any, even
    // when the state did not change.
    void SetChecked(bool isChecked, bool fireEvents);

    void OnInteraction(std::span<const bool> contains, const Input::Interactions& interactions) override;
    // Takes its state from startsChecked.
    void Awake() override;

protected:
    // Recolours functionalGraphics.
    void OnFunctionalChanged() override;

private:
    bool m_isChecked = true;
};

} // namespace Halcyra::UI
