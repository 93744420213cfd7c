#pragma once
// Queries over the scene tree.

#include "host/Transform.h"

#include <vector>

namespace Halcyra::Utilities {

struct TransformUtility {
    // Every descendant of `transform`, depth first: each child, then that child's descendants, then the
    // next child. Not `transform` itself.
    static std::vector<Host::Transform*> GetAllChildren(const Host::Transform& transform);
};

} // namespace Halcyra::Utilities
