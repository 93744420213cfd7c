#pragma once
// How a scene object shows in the tools and whether it is stored: flags set on SceneObject::hideFlags.
// Hidden objects still take part in the scene (lifecycle, lookups by type); only listings of the
// scene for people leave them out. A DontSave object and its subtree are left out of saved scenes.

#include <cstdint>

namespace Host {

enum class HideFlags : uint32_t {
    None = 0,
    HideInHierarchy = 1, // left out of scene listings
    HideInInspector = 2, // its components are not shown for editing
    DontSave = 4,        // never written to a scene file
    HideAndDontSave = HideInHierarchy | HideInInspector | DontSave,
};

constexpr HideFlags operator|(HideFlags a, HideFlags b) {
    return HideFlags(uint32_t(a) | uint32_t(b));
}
constexpr bool HasFlag(HideFlags flags, HideFlags flag) {
    return (uint32_t(flags) & uint32_t(flag)) == uint32_t(flag);
}

} // namespace Host
