/*
 * Compares the raised event with the stored one before checking target and interactable, then
 * calls the inherited Act; it also registers itemEvent for reflection.
 */
#include "ui/core/sequences/ItemFilter.h"

namespace Halcyra::Sequences {

void ItemFilter::Invoke(UI::UIInteractable* interactable, ItemEvent given) {
    if (given != itemEvent) return;
    if (!targetComponent || !FunctionalMatches(interactable)) return;
    Act();
}

} // namespace Halcyra::Sequences

HOST_REFLECT(Halcyra::Sequences::ItemFilter, "Halcyra.Sequences.ItemFilter", Halcyra::Sequences::FilterBase) {
    c.Field("itemEvent", &Halcyra::Sequences::ItemFilter::itemEvent);
}
