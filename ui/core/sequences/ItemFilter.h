#pragma once
// The list-item filter and the item's sequence: reacts to a press or a hold of a list item.

#include "ui/core/sequences/FilterList.h"

#include <cstdint>

namespace Halcyra::Sequences {

class ItemFilter : public FilterBase {
public:
    enum class ItemEvent : std::int32_t { OnPressed = 0, OnHeld = 1 };

    // The event this filter reacts to (stored).
    ItemEvent itemEvent = ItemEvent::OnPressed;

    void Invoke(UI::UIInteractable* interactable) override {}
    // Acts on exactly its event, with a resolved target and a matching `functional`.
    virtual void Invoke(UI::UIInteractable* interactable, ItemEvent itemEvent);
};

// Held by list items.
class ItemSequence : public FilterList<ItemFilter> {
public:
    void Invoke(UI::UIInteractable* interactable, ItemFilter::ItemEvent itemEvent) const {
        Run(interactable, itemEvent);
    }
};

} // namespace Halcyra::Sequences
