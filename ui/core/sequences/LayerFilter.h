#pragma once
// The layer filter and the layer's sequence: reacts to one begin or end of a layer's transition.

#include "ui/core/sequences/FilterList.h"

#include <cstdint>

namespace Halcyra::Sequences {

class LayerFilter : public FilterBase {
public:
    enum class LayerEvent : std::int32_t {
        OnBeginTransitionIn = 0,
        OnEndTransitionIn = 1,
        OnBeginTransitionOut = 2,
        OnEndTransitionOut = 3
    };

    // The event this filter reacts to (stored).
    LayerEvent layerEvent = LayerEvent::OnBeginTransitionIn;

    void Invoke(UI::UIInteractable* interactable) override {}
    // Acts on exactly its event, with a resolved target and a matching `functional`.
    virtual void Invoke(UI::UIInteractable* interactable, LayerEvent layerEvent);
};

// Raised by layers on each transition event, with the layer as the interactable.
class LayerSequence : public FilterList<LayerFilter> {
public:
    void Invoke(UI::UIInteractable* interactable, LayerFilter::LayerEvent layerEvent) const {
        Run(interactable, layerEvent);
    }
};

} // namespace Halcyra::Sequences
