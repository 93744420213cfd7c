/*
 * Follows one contact by id and decides between press and hold from its age. A tracked contact
 * that ends, or is held, leaves the loop by returning, so reaching the code after the loop with
 * the hold flag set means the held contact was missing. The flag is what chooses between the two
 * release events.
 */
#include "ui/controls/VidaDualButton.h"

#include "host/Reflect.h"
#include "host/Time.h"
#include "ui/controls/ControlInput.h"

namespace Halcyra::UI {

float VidaDualButton::Now() {
    return Host::Time::unscaledTime;
}

void VidaDualButton::OnInteraction(std::span<const bool> contains, const Input::Interactions& interactions) {
    UIInteractable::OnInteraction(contains, interactions);
    using Phase = Input::Interaction::Phase;
    const Host::Ref<VidaDualButton> alive(this);
    for (size_t i = 0; i < interactions.size() && i < contains.size(); ++i) {
        if (!contains[i]) continue;
        const Input::Interaction& interaction = *interactions[i];
        if (interaction.phase == Phase::Began) {
            m_start = Now();
            m_interactionID = interaction.id;
            continue;
        }
        if (interaction.id != m_interactionID) continue;
        const bool concerns = Concerns(*this, interaction);
        const bool fromChild = OriginatedFromChild(*this, interaction);
        if (interaction.phase == Phase::Ended || interaction.phase == Phase::Canceled) {
            if (concerns)
                dualSequence.Invoke(this, m_held ? DualEvent::OnHeldReleased : DualEvent::OnPressed,
                                    fromChild);
            // Cleared after the call, since the flag has just chosen the event, and left alone if
            // a filter destroyed the button.
            if (alive) m_held = false;
            return;
        }
        if (m_held) return;
        // The comparison is strict: with a threshold of 0.5, a press begun at 10.0 is no hold at
        // 10.5 but is one at 10.6.
        if (Now() - m_start > threshold) {
            if (concerns) dualSequence.Invoke(this, DualEvent::OnHeld, fromChild);
            if (alive) m_held = true; // also when nothing was raised
            return;
        }
    }
    // The held contact was not reported inside in this call: its hold ends here.
    if (m_held) {
        // Cleared first, so no field is touched after a filter may have destroyed the button.
        m_held = false;
        dualSequence.Invoke(this, DualEvent::OnHeldReleased, false);
    }
}

} // namespace Halcyra::UI

HOST_REFLECT(Halcyra::UI::VidaDualButton, "Halcyra.UI.VidaDualButton", Halcyra::UI::UIInteractable) {
    using Halcyra::UI::VidaDualButton;
    c.Field("dualSequence", &VidaDualButton::dualSequence);
    c.Field("threshold", &VidaDualButton::threshold);
}
