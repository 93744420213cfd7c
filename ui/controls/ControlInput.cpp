/*
 * Sorts contacts for the controls by the element they began on and recolours a control's graphics.
 * Concerns accepts the control itself and otherwise hands over to OriginatedFromChild, which walks
 * the transform tree. Nothing is stored between calls.
 */
#include "ui/controls/ControlInput.h"

#include "host/Transform.h"
#include "ui/core/UIElement.h"

namespace Halcyra::UI {

bool OriginatedFromChild(const UIElement& control, const Input::Interaction& interaction) {
    // The cast yields null for a missing selection or one that is not a component, and both count
    // as no match.
    auto* selection = dynamic_cast<const Host::Component*>(interaction.selection.get());
    if (!selection || selection == &control) return false;
    const Host::Transform* own = control.transform();
    const Host::Transform* theirs = selection->transform();
    // Another component on the control's own object shares its transform, so it is not nested.
    return theirs != own && theirs->IsChildOf(own);
}

bool Concerns(const UIElement& control, const Input::Interaction& interaction) {
    auto* selection = dynamic_cast<const Host::Component*>(interaction.selection.get());
    return selection == &control || OriginatedFromChild(control, interaction);
}

void ApplyFunctionalColor(const std::vector<Host::Ref<Host::Graphic>>& graphics, bool functional,
                          const Host::Color& functionalColor, const Host::Color& nonfunctionalColor) {
    const Host::Color& color = functional ? functionalColor : nonfunctionalColor;
    for (const auto& graphic : graphics)
        if (graphic) graphic->color = color;
}

} // namespace Halcyra::UI
