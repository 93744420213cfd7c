/*
 * Passes a clutch event on to the stored action only when its origin, its kind and the control's
 * state all fit.
 */
#include "ui/core/sequences/ClutchFilter.h"

namespace Halcyra::Sequences {

void ClutchFilter::Invoke(UI::UIInteractable* interactable, ClutchEvent given, bool originatedFromChild) {
    if (originatedFromChild && ignoreChildInteractions) return;
    if (given != clutchEvent && clutchEvent != ClutchEvent::Any) return;
    if (!FunctionalMatches(interactable)) return;
    Act();
}

} // namespace Halcyra::Sequences

HOST_REFLECT(Halcyra::Sequences::ClutchFilter, "Halcyra.Sequences.ClutchFilter",
             Halcyra::Sequences::FilterBase) {
    using Halcyra::Sequences::ClutchFilter;
    // Registration is what makes StoredFilters save, load and copy these two fields.
    c.Field("clutchEvent", &ClutchFilter::clutchEvent);
    c.Field("ignoreChildInteractions", &ClutchFilter::ignoreChildInteractions);
}
