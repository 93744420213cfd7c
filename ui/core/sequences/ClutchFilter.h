#pragma once
// The clutch filter and the clutch's sequence: reacts to a press, drag or release of a clutch.

#include "ui/core/sequences/FilterList.h"

#include <cstdint>

namespace Halcyra::Sequences {

class ClutchFilter : public FilterBase {
public:
    enum class ClutchEvent : std::int32_t { Begin = 0, Update = 1, End = 2, Any = 3 };

    // The event this filter reacts to; Any reacts to every one (stored).
    ClutchEvent clutchEvent = ClutchEvent::Begin;
    // Ignore contacts that started on an element nested below the control (stored).
    bool ignoreChildInteractions = false;

    void Invoke(UI::UIInteractable* interactable) override {}
    virtual void Invoke(UI::UIInteractable* interactable, ClutchEvent clutchEvent, bool originatedFromChild);
};

// Raised by clutches.
class ClutchSequence : public FilterList<ClutchFilter> {
public:
    void Invoke(UI::UIInteractable* interactable, ClutchFilter::ClutchEvent clutchEvent,
                bool originatedFromChild) const {
        Run(interactable, clutchEvent, originatedFromChild);
    }
};

} // namespace Halcyra::Sequences
