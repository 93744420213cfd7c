/*
 * Finds the smallest or largest number in one scan, refusing an empty list first because the
 * algorithms would return its end iterator, which must not be dereferenced.
 */
#include "framework/utilities/MathUtility.h"

#include <algorithm>
#include <stdexcept>

namespace Halcyra::Utilities {

int MathUtility::Min(std::span<const int> values) {
    if (values.empty()) throw std::invalid_argument("MathUtility.Min of an empty list");
    return *std::min_element(values.begin(), values.end());
}

int MathUtility::Max(std::span<const int> values) {
    if (values.empty()) throw std::invalid_argument("MathUtility.Max of an empty list");
    return *std::max_element(values.begin(), values.end());
}

} // namespace Halcyra::Utilities
