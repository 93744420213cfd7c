/*
 * Gathers the descendants of a transform by recursion into one list that every level appends to.
 */
#include "framework/utilities/TransformUtility.h"

namespace Halcyra::Utilities {

namespace {
void Collect(const Host::Transform& transform, std::vector<Host::Transform*>& out) {
    for (int i = 0; i < transform.childCount(); ++i) {
        Host::Transform* child = transform.GetChild(i);
        // Pushed before the recursion, so a parent precedes its descendants.
        out.push_back(child);
        Collect(*child, out);
    }
}
} // namespace

std::vector<Host::Transform*> TransformUtility::GetAllChildren(const Host::Transform& transform) {
    std::vector<Host::Transform*> out;
    Collect(transform, out);
    return out;
}

} // namespace Halcyra::Utilities
