/*
 * Builds a contact record whose origin is its starting position, so later drag distance is
 * measured from there; the raw selection pointer becomes a weak TargetRef, empty for null.
 */
#include "framework/input/Interaction.h"

namespace Halcyra::Input {

Interaction::Interaction(int id, Host::Vector2 pixelCoordinates, Host::Vector2 pixelFrameDelta,
                         Host::Vector2 pixelOriginDelta, Phase phase, Source source,
                         IInteractionTarget* selection)
    : id(id), pixelCoordinates(pixelCoordinates), pixelOrigin(pixelCoordinates),
      pixelFrameDelta(pixelFrameDelta), pixelOriginDelta(pixelOriginDelta), phase(phase),
      selection(selection), source(source) {}

} // namespace Halcyra::Input
