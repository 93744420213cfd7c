/*
 * Forwards contacts to the button's sequence and keeps its graphics in step with its functional
 * state. The two paths are independent: contacts are passed on without a look at that state. The
 * contact list and the containment flags run in parallel, one flag per contact.
 */
#include "ui/controls/VidaButton.h"

#include "host/Reflect.h"
#include "ui/controls/ControlInput.h"

namespace Halcyra::UI {

void VidaButton::OnInteraction(std::span<const bool> contains, const Input::Interactions& interactions) {
    const Host::Ref<VidaButton> alive(this);
    for (size_t i = 0; i < interactions.size() && i < contains.size(); ++i) {
        if (!alive) return; // a filter destroyed the button
        const Input::Interaction& interaction = *interactions[i];
        if (!contains[i] || !Concerns(*this, interaction)) continue;
        sequence.Invoke(this, interaction.phase, OriginatedFromChild(*this, interaction));
    }
}

// Reads the state in the hierarchy, so the colour also follows a switched-off ancestor.
void VidaButton::OnFunctionalChanged() {
    ApplyFunctionalColor(functionalGraphics, functionalInHierarchy(), functionalColor, nonfunctionalColor);
}

} // namespace Halcyra::UI

HOST_REFLECT(Halcyra::UI::VidaButton, "Halcyra.UI.VidaButton", Halcyra::UI::UIInteractable) {
    using Halcyra::UI::VidaButton;
    c.Field("sequence", &VidaButton::sequence);
    c.Field("functionalColor", &VidaButton::functionalColor);
    c.Field("nonfunctionalColor", &VidaButton::nonfunctionalColor);
    c.Field("functionalGraphics", &VidaButton::functionalGraphics);
}
