#pragma once
// The toolkit's button: passes every phase of every contained contact that concerns it (began on it
// or on an element nested inside it) to its sequence, as it comes. No ownership, no phase filtering:
// a press that slides out stops producing events, one that slides in from outside produces Moved,
// Stationary and Ended without a Began. While it is switched off its graphics turn grey; the
// sequence's filters decide whether anything reacts then (their `functional` flag).

#include "host/Math.h"
#include "host/ui/Graphic.h"
#include "ui/core/UIInteractable.h"
#include "ui/core/sequences/Filter.h"

#include <string_view>
#include <vector>

namespace Halcyra::UI {

class VidaButton : public UIInteractable {
public:
    static constexpr std::string_view AddComponentMenu = "Vida UI/Button";

    // Receives (button, phase, from-a-child) for every contained contact that concerns the button.
    Sequences::Sequence sequence;
    // Colour of functionalGraphics while functional in its hierarchy, and otherwise.
    Host::Color functionalColor{1, 1, 1, 1};
    Host::Color nonfunctionalColor{0.5f, 0.5f, 0.5f, 1};
    // The graphics recoloured when the functional state changes (set in the scene).
    std::vector<Host::Ref<Host::Graphic>> functionalGraphics;

    void OnInteraction(std::span<const bool> contains, const Input::Interactions& interactions) override;

protected:
    // Recolours functionalGraphics.
    void OnFunctionalChanged() override;
};

} // namespace Halcyra::UI
