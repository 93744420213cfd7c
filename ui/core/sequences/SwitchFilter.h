#pragma once
// The switch filter and the switch's sequence: reacts to the switch becoming checked, unchecked, or
// either, in one phase of a contact (or every phase).

#include "framework/input/Interaction.h"
#include "ui/core/sequences/FilterList.h"

#include <cstdint>

namespace Halcyra::Sequences {

class SwitchFilter : public FilterBase {
public:
    using Phase = Input::Interaction::Phase;
    enum class SwitchEvent : std::int32_t { OnChecked = 0, OnUnchecked = 1, OnStateChanged = 2 };

    // Which state change this filter reacts to (stored).
    SwitchEvent switchEvent = SwitchEvent::OnChecked;
    // The phase this filter reacts to; Any (here or in the event) matches every phase (stored).
    Phase phase = Phase::Began;
    // Ignore contacts that started on an element nested below the control (stored).
    bool ignoreChildInteractions = false;

    void Invoke(UI::UIInteractable* interactable) override {}
    // `isChecked` is the switch's state after the change.
    virtual void Invoke(UI::UIInteractable* interactable, Phase phase, bool originatedFromChild,
                        bool isChecked);
};

// Raised by switches.
class SwitchSequence : public FilterList<SwitchFilter> {
public:
    void Invoke(UI::UIInteractable* interactable, SwitchFilter::Phase phase, bool originatedFromChild,
                bool isChecked) const {
        Run(interactable, phase, originatedFromChild, isChecked);
    }
};

} // namespace Halcyra::Sequences
