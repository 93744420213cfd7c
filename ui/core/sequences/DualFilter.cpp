/*
 * Passes a dual-button event on to the stored action only when its origin, its kind and the
 * control's state all fit.
 */
#include "ui/core/sequences/DualFilter.h"

namespace Halcyra::Sequences {

void DualFilter::Invoke(UI::UIInteractable* interactable, DualEvent given, bool originatedFromChild) {
    if (originatedFromChild && ignoreChildInteractions) return;
    // With OnHeld stored, OnPressed stops here; with Any stored, no event does.
    if (given != dualEvent && dualEvent != DualEvent::Any) return;
    if (!FunctionalMatches(interactable)) return;
    Act();
}

} // namespace Halcyra::Sequences

HOST_REFLECT(Halcyra::Sequences::DualFilter, "Halcyra.Sequences.DualFilter", Halcyra::Sequences::FilterBase) {
    using Halcyra::Sequences::DualFilter;
    c.Field("dualEvent", &DualFilter::dualEvent);
    c.Field("ignoreChildInteractions", &DualFilter::ignoreChildInteractions);
}
