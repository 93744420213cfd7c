#pragma once
// A button that tells a short press from a hold. Any press that begins inside it takes over tracking;
// the tracked contact raises OnHeld once when it has lasted longer than `threshold` while reported
// inside, OnHeldReleased when a held contact is released inside or first stops being reported
// inside, and OnPressed when a contact released inside was not held. Only contacts that concern the
// button (began on it or on an element nested inside it) raise events. Timing is on unscaled time,
// so holds work while the animation is paused.
//
// States: idle -> tracking (contained Began) -> held (OnHeld) -> idle (OnPressed / OnHeldReleased).
// The tracked id is kept after release; the next press replaces it.

#include "ui/core/UIInteractable.h"
#include "ui/core/sequences/DualFilter.h"

#include <string_view>

namespace Halcyra::UI {

class VidaDualButton : public UIInteractable {
public:
    static constexpr std::string_view AddComponentMenu = "Vida UI/Dual Button";
    static constexpr std::string_view ThresholdTooltip =
        "The number of seconds required before On Held is triggered.";
    using DualEvent = Sequences::DualFilter::DualEvent;

    // Receives (button, dual event, from-a-child).
    Sequences::DualSequence dualSequence;
    // Press duration in seconds after which a press becomes a hold.
    float threshold = 0.5f;

    // Unscaled time at which the tracked press began.
    float start() const { return m_start; }
    // Id of the tracked contact; -1 before the first press.
    int interactionID() const { return m_interactionID; }
    // The tracked press reached OnHeld and its release has not been raised yet.
    bool held() const { return m_held; }

    void OnInteraction(std::span<const bool> contains, const Input::Interactions& interactions) override;

private:
    // The clock of `start`: unscaled seconds since start-up.
    static float Now();

    float m_start = 0;
    int m_interactionID = -1;
    bool m_held = false;
};

} // namespace Halcyra::UI
