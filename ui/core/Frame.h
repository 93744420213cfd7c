#pragma once
// Four edge insets, used by lists and their views for padding and margins. In scene files:
// [left, top, right, bottom].

#include <nlohmann/json.hpp>

#include <stdexcept>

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

inline void to_json(nlohmann::json& j, const Frame& f) {
    j = {f.left, f.top, f.right, f.bottom};
}
inline void from_json(const nlohmann::json& j, Frame& f) {
    if (!j.is_array() || j.size() != 4) throw std::invalid_argument("a frame is [left, top, right, bottom]");
    f = {j[0].get<float>(), j[1].get<float>(), j[2].get<float>(), j[3].get<float>()};
}

} // namespace Halcyra::UI
