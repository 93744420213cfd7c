#pragma once
// What the controls ask of a contact: whether it comes from an element nested inside the control, and
// whether it concerns the control at all; and the recolouring of a control's graphics when it is
// switched on or off.

#include "framework/input/Interaction.h"
#include "host/Math.h"
#include "host/Object.h"
#include "host/ui/Graphic.h"

#include <vector>

namespace Halcyra::UI {

class UIElement;

// The contact's selection is alive, is not `control`, and lies below the control in the transform tree.
bool OriginatedFromChild(const UIElement& control, const Input::Interaction& interaction);
// The contact began on `control` itself or comes from one of its children.
bool Concerns(const UIElement& control, const Input::Interaction& interaction);

// Sets every live graphic to `functionalColor` or `nonfunctionalColor`.
void ApplyFunctionalColor(const std::vector<Host::Ref<Host::Graphic>>& graphics, bool functional,
                          const Host::Color& functionalColor, const Host::Color& nonfunctionalColor);

} // namespace Halcyra::UI
