#pragma once
// The dual-button filter and the dual button's sequence: reacts to a press, a hold or a hold's release.

#include "ui/core/sequences/FilterList.h"

#include <cstdint>

namespace Halcyra::Sequences {

class DualFilter : public FilterBase {
public:
    enum class DualEvent : std::int32_t { OnPressed = 0, OnHeld = 1, OnHeldReleased = 2, Any = 3 };

    // The event this filter reacts to; Any reacts to every one (stored).
    DualEvent dualEvent = DualEvent::OnPressed;
    // Ignore contacts that started on an element nested below the control (stored).
    bool ignoreChildInteractions = false;

    void Invoke(UI::UIInteractable* interactable) override {}
    virtual void Invoke(UI::UIInteractable* interactable, DualEvent dualEvent, bool originatedFromChild);
};

// Raised by dual buttons.
class DualSequence : public FilterList<DualFilter> {
public:
    void Invoke(UI::UIInteractable* interactable, DualFilter::DualEvent dualEvent,
                bool originatedFromChild) const {
        Run(interactable, dualEvent, originatedFromChild);
    }
};

} // namespace Halcyra::Sequences
