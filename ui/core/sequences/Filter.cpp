/*
 * Passes a contact's phase on to the stored action only when origin, phase and control state all
 * fit.
 */
#include "ui/core/sequences/Filter.h"

namespace Halcyra::Sequences {

void Filter::Invoke(UI::UIInteractable* interactable, Phase given, bool originatedFromChild) {
    if (originatedFromChild && ignoreChildInteractions) return;
    if (given != phase && phase != Phase::Any) return;
    // Also rejects a null interactable, so Act is not reached without a control.
    if (!FunctionalMatches(interactable)) return;
    Act();
}

} // namespace Halcyra::Sequences

HOST_REFLECT(Halcyra::Sequences::Filter, "Halcyra.Sequences.Filter", Halcyra::Sequences::FilterBase) {
    using Halcyra::Sequences::Filter;
    c.Field("phase", &Filter::phase);
    c.Field("ignoreChildInteractions", &Filter::ignoreChildInteractions);
}
