#pragma once
// Slides the owner in from just beyond one screen edge and out just beyond another, by moving its
// anchored position. The edge positions are computed once, at initialisation, from the owner's screen
// rectangle as the toolkit's canvas camera sees it; later screen or layout changes are not followed.
// The blends follow the interpolator unclamped.

#include "host/Math.h"
#include "ui/core/transitions/VidaTransitionBase.h"

#include <cstdint>
#include <nlohmann/json.hpp>

namespace Halcyra::UI {

class VidaTransitionSlide : public VidaTransitionBase {
public:
    // A screen direction: each component -1 (left / down), 0 (no movement) or 1 (right / up).
    struct Direction {
        int32_t horizontal = -1;
        int32_t vertical = 0;
        Direction() = default;
        // Clamps each component to -1, 0 or 1.
        Direction(int32_t horizontal, int32_t vertical);
        bool operator==(const Direction&) const = default;
    };
    // Where the out-direction goes and where the in-direction comes from.
    struct Out : Direction {
        using Direction::Direction;
    };
    struct In : Direction {
        using Direction::Direction;
    };

    Out outDestinationDirection; // default (-1, 0): out to the left
    In inOriginDirection;        // default (-1, 0): in from the left
    // Computed by Initialize (anchored positions).
    Host::Vector2 inPosition{0, 0};
    Host::Vector2 outDestination{0, 0};
    Host::Vector2 inOrigin{0, 0};

    // The base initialisation; inPosition = owner's anchored position now; the two edge positions.
    void Initialize(VidaTransitionManager* transitionManager) override;

protected:
    void OnBeginTransitionIn(bool fromFullOut) override;
    void OnTransitionIn(float lerp) override;
    void OnEndTransitionIn(float lerp) override;
    void OnBeginTransitionOut(bool fromFullIn) override;
    void OnTransitionOut(float lerp) override;
    void OnEndTransitionOut(float lerp) override;

private:
    void SetPosition(const Host::Vector2& position);
};

// Files write a direction as {"horizontal": h, "vertical": v}; out-of-range components are clamped.
void to_json(nlohmann::json& j, const VidaTransitionSlide::Direction& d);
void from_json(const nlohmann::json& j, VidaTransitionSlide::Out& d);
void from_json(const nlohmann::json& j, VidaTransitionSlide::In& d);

} // namespace Halcyra::UI
