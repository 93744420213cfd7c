/*
 * Ties the clutch to one contact by its id and turns that contact's phases into clutch events.
 * Containment matters for the first press alone; later phases are matched by id. The handler
 * checks after invoking the sequence that the clutch still exists before it touches its fields.
 */
#include "ui/controls/VidaClutch.h"

#include "framework/input/HalcyraInputManager.h"
#include "host/Reflect.h"
#include "ui/controls/ControlInput.h"

namespace Halcyra::UI {

namespace {
// The record itself is not needed, just whether the input manager still knows the id.
bool IsLive(int interactionID) {
    Input::InteractionPtr record;
    return Input::HalcyraInputManager::GetInteraction(interactionID, record);
}
} // namespace

void VidaClutch::OnInteraction(std::span<const bool> contains, const Input::Interactions& interactions) {
    UIInteractable::OnInteraction(contains, interactions);
    using Phase = Input::Interaction::Phase;
    const Host::Ref<VidaClutch> alive(this);
    for (size_t i = 0; i < interactions.size() && i < contains.size(); ++i) {
        if (!alive) return; // a filter destroyed the clutch
        const Input::Interaction& interaction = *interactions[i];
        if (interaction.phase == Phase::Began) {
            // Asking the input manager, not comparing with -1, lets a new press in when the owned
            // contact vanished without an end phase.
            if (contains[i] && Concerns(*this, interaction) && !IsLive(m_interactionID)) {
                m_interactionID = interaction.id;
                clutchSequence.Invoke(this, ClutchEvent::Begin, OriginatedFromChild(*this, interaction));
            }
        } else if (interaction.id == m_interactionID) {
            const bool fromChild = OriginatedFromChild(*this, interaction);
            if (interaction.phase == Phase::Ended || interaction.phase == Phase::Canceled) {
                clutchSequence.Invoke(this, ClutchEvent::End, fromChild); // filters still see the owner
                if (!alive) return;
                m_interactionID = -1;
            } else {
                clutchSequence.Invoke(this, ClutchEvent::Update, fromChild);
            }
        }
    }
}

} // namespace Halcyra::UI

HOST_REFLECT(Halcyra::UI::VidaClutch, "Halcyra.UI.VidaClutch", Halcyra::UI::UIInteractable) {
    c.Field("clutchSequence", &Halcyra::UI::VidaClutch::clutchSequence);
}
