/*
 * Decides whether a change of a switch's checked state leads to this filter's action, and
 * registers the filter's settings. Each test in Invoke has to pass, from the kind of change down
 * to FunctionalMatches, before Act runs.
 */
#include "ui/core/sequences/SwitchFilter.h"

namespace Halcyra::Sequences {

void SwitchFilter::Invoke(UI::UIInteractable* interactable, Phase given, bool originatedFromChild,
                          bool isChecked) {
    const SwitchEvent wanted = isChecked ? SwitchEvent::OnChecked : SwitchEvent::OnUnchecked;
    // With isChecked false an OnChecked filter stops here, while OnStateChanged goes on for both
    // values.
    if (switchEvent != wanted && switchEvent != SwitchEvent::OnStateChanged) return;
    if (originatedFromChild && ignoreChildInteractions) return;
    if (phase != Phase::Any && given != Phase::Any && given != phase) return;
    if (!FunctionalMatches(interactable)) return;
    Act();
}

} // namespace Halcyra::Sequences

HOST_REFLECT(Halcyra::Sequences::SwitchFilter, "Halcyra.Sequences.SwitchFilter",
             Halcyra::Sequences::FilterBase) {
    using Halcyra::Sequences::SwitchFilter;
    c.Field("switchEvent", &SwitchFilter::switchEvent);
    c.Field("phase", &SwitchFilter::phase);
    c.Field("ignoreChildInteractions", &SwitchFilter::ignoreChildInteractions);
}
