/*
 * Compares two elements' sibling index paths from the canvas down: {0, 2} is above {0, 1, 5},
 * because 2 > 1 decides before length counts.
 */
#include "framework/input/InteractionTarget.h"

#include <algorithm>

namespace Halcyra::Input {

bool IsDrawnAbove(const std::vector<int>& a, const std::vector<int>& b) {
    size_t shared = std::min(a.size(), b.size());
    for (size_t i = 0; i < shared; ++i)
        if (a[i] != b[i]) return a[i] > b[i];
    return a.size() > b.size();
}

} // namespace Halcyra::Input
