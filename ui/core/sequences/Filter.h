#pragma once
// The button filter and the button's sequence: reacts to one phase of a contact (or to every phase).

#include "framework/input/Interaction.h"
#include "ui/core/sequences/FilterList.h"

namespace Halcyra::Sequences {

class Filter : public FilterBase {
public:
    using Phase = Input::Interaction::Phase;

    // The phase this filter reacts to; Any reacts to every phase (stored).
    Phase phase = Phase::Began;
    // Ignore contacts that started on an element nested below the control (stored).
    bool ignoreChildInteractions = false;

    void Invoke(UI::UIInteractable* interactable) override {}
    // Acts unless the contact came from a child and those are ignored, the phase does not match, or
    // `functional` does not match.
    virtual void Invoke(UI::UIInteractable* interactable, Phase phase, bool originatedFromChild);
};

// Raised by buttons.
class Sequence : public FilterList<Filter> {
public:
    void Invoke(UI::UIInteractable* interactable, Filter::Phase phase, bool originatedFromChild) const {
        Run(interactable, phase, originatedFromChild);
    }
};

} // namespace Halcyra::Sequences
