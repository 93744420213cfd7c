#pragma once
// Four edge insets, used by lists and their views for padding and margins.

namespace Halcyra::UI {

struct Frame {
    float left = 0;
    float top = 0;
    float right = 0;
    float bottom = 0;

    Frame() = default;
    // All four edges `length`.
    explicit Frame(float length) : left(length), top(length), right(length), bottom(length) {}
    // Left and right `horizontal`, top and bottom `vertical`.
    Frame(float horizontal, float vertical)
        : left(horizontal), top(vertical), right(horizontal), bottom(vertical) {}
    Frame(float left, float top, float right, float bottom)
        : left(left), top(top), right(right), bottom(bottom) {}

    // Edge by edge.
    Frame operator+(const Frame& o) const {
        return {left + o.left, top + o.top, right + o.right, bottom + o.bottom};
    }
    bool operator==(const Frame&) const = default;

    static const Frame zero;
};

inline const Frame Frame::zero{0, 0, 0, 0};

} // namespace Halcyra::UI
