#pragma once
// A clutch: owns one contact from press to release. A press that begins inside the clutch and
// concerns it takes the clutch while it is free (its owned contact no longer live) and raises Begin;
// from then on the owned contact raises Update every frame, wherever the pointer is, and End when it
// ends or is cancelled, which frees the clutch. Other presses are ignored while it is owned.

#include "ui/core/UIInteractable.h"
#include "ui/core/sequences/ClutchFilter.h"

#include <string_view>

namespace Halcyra::UI {

class VidaClutch : public UIInteractable {
public:
    static constexpr std::string_view AddComponentMenu = "Vida UI/Clutch";
    using ClutchEvent = Sequences::ClutchFilter::ClutchEvent;

    // Receives (clutch, clutch event, from-a-child).
    Sequences::ClutchSequence clutchSequence;

    // Id of the owned contact; -1 when none was taken or the last one ended.
    int interactionID() const { return m_interactionID; }

    void OnInteraction(std::span<const bool> contains, const Input::Interactions& interactions) override;

private:
    int m_interactionID = -1;
};

} // namespace Halcyra::UI
