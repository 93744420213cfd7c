#pragma once
// One contact (a finger or the left mouse button) as the input manager tracks it.
//
// The manager creates the record when the contact begins and updates the same object in place every
// frame until it is dropped, so a listener that keeps the pointer sees later updates.

#include "framework/input/InteractionTarget.h"
#include "host/Math.h"

#include <memory>
#include <vector>

namespace Halcyra::Input {

class Interaction {
public:
    enum class Phase { Began = 0, Moved = 1, Stationary = 2, Ended = 3, Canceled = 4, Any = 5 };
    enum class Source { Mouse = 0, Touch = 1 };

    // `pixelOrigin` starts at `pixelCoordinates`.
    Interaction(int id, Host::Vector2 pixelCoordinates, Host::Vector2 pixelFrameDelta,
                Host::Vector2 pixelOriginDelta, Phase phase, Source source, IInteractionTarget* selection);

    int id;                         // unique among live contacts; one counter for touch and mouse
    Host::Vector2 pixelCoordinates; // screen pixels, origin bottom-left, y up
    Host::Vector2 pixelOrigin;      // where the contact began
    Host::Vector2 pixelFrameDelta;  // movement since the previous frame
    Host::Vector2 pixelOriginDelta; // pixelCoordinates - pixelOrigin
    Phase phase;                    // never Any: that is a wildcard for consumers filtering by phase
    TargetRef selection;            // the element aimed at when the contact began; kept afterwards
    Source source;
};

using InteractionPtr = std::shared_ptr<Interaction>;
using Interactions = std::vector<InteractionPtr>;

} // namespace Halcyra::Input
