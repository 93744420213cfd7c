/*
 * Inverts a checked state on a press and reports contacts to switchSequence. Awake takes the first
 * state from startsChecked without raising anything. OnInteraction and SetChecked both write the
 * state before they invoke the sequence, so its filters see the new one.
 */
#include "ui/controls/VidaSwitch.h"

#include "host/Reflect.h"
#include "ui/controls/ControlInput.h"

namespace Halcyra::UI {

void VidaSwitch::Awake() {
    UIInteractable::Awake();
    m_isChecked = startsChecked;
}

void VidaSwitch::SetChecked(bool isChecked, bool fireEvents) {
    m_isChecked = isChecked;
    if (fireEvents) switchSequence.Invoke(this, Input::Interaction::Phase::Any, false, m_isChecked);
}

void VidaSwitch::OnInteraction(std::span<const bool> contains, const Input::Interactions& interactions) {
    const Host::Ref<VidaSwitch> alive(this);
    for (size_t i = 0; i < interactions.size() && i < contains.size(); ++i) {
        if (!alive) return; // a filter destroyed the switch
        const Input::Interaction& interaction = *interactions[i];
        if (!contains[i] || !Concerns(*this, interaction)) continue;
        // Only Began inverts, so a press changes the state once: from checked, its Began and its
        // Ended both report unchecked. Without the functional test a switched-off control would
        // still change.
        if (functionalInHierarchy() && interaction.phase == Input::Interaction::Phase::Began)
            m_isChecked = !m_isChecked;
        switchSequence.Invoke(this, interaction.phase, OriginatedFromChild(*this, interaction), m_isChecked);
    }
}

// Passes the effective state in the hierarchy, so a switched-off parent counts too.
void VidaSwitch::OnFunctionalChanged() {
    ApplyFunctionalColor(functionalGraphics, functionalInHierarchy(), functionalColor, nonfunctionalColor);
}

} // namespace Halcyra::UI

HOST_REFLECT(Halcyra::UI::VidaSwitch, "Halcyra.UI.VidaSwitch", Halcyra::UI::UIInteractable) {
    using Halcyra::UI::VidaSwitch;
    c.Field("switchSequence", &VidaSwitch::switchSequence);
    c.Field("startsChecked", &VidaSwitch::startsChecked);
    c.Field("functionalColor", &VidaSwitch::functionalColor);
    c.Field("nonfunctionalColor", &VidaSwitch::nonfunctionalColor);
    c.Field("functionalGraphics", &VidaSwitch::functionalGraphics);
    c.Method("SetChecked", &VidaSwitch::SetChecked);
}
