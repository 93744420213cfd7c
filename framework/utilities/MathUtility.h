#pragma once
// Smallest and largest of a list of integers.

#include <initializer_list>
#include <span>

namespace Halcyra::Utilities {

struct MathUtility {
    // An empty list throws std::invalid_argument.
    static int Min(std::span<const int> values);
    static int Max(std::span<const int> values);
    static int Min(std::initializer_list<int> values) {
        return Min(std::span<const int>(values.begin(), values.size()));
    }
    static int Max(std::initializer_list<int> values) {
        return Max(std::span<const int>(values.begin(), values.size()));
    }
};

} // namespace Halcyra::Utilities
