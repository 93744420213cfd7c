/*
 * Lets a transition event through to the inherited Act once event, target and interactable have
 * passed in that order, and registers layerEvent for reflection.
 */
#include "ui/core/sequences/LayerFilter.h"

namespace Halcyra::Sequences {

void LayerFilter::Invoke(UI::UIInteractable* interactable, LayerEvent given) {
    if (given != layerEvent) return;
    if (!targetComponent || !FunctionalMatches(interactable)) return;
    Act();
}

} // namespace Halcyra::Sequences

HOST_REFLECT(Halcyra::Sequences::LayerFilter, "Halcyra.Sequences.LayerFilter",
             Halcyra::Sequences::FilterBase) {
    c.Field("layerEvent", &Halcyra::Sequences::LayerFilter::layerEvent);
}
