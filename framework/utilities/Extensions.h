#pragma once
// Text helpers.

#include <string>
#include <string_view>

namespace Halcyra::Extensions {

// `text` with every occurrence of `sequence` removed, left to right without overlaps ("aabb" less "ab"
// is "ab"). An empty sequence removes nothing.
std::string Remove(std::string_view text, std::string_view sequence);

// Removes `first`, then each further sequence in order, from what the previous step left.
template <class... More>
std::string Remove(std::string_view text, std::string_view first, const More&... more) {
    std::string out = Remove(text, first);
    ((out = Remove(out, std::string_view(more))), ...);
    return out;
}

} // namespace Halcyra::Extensions
