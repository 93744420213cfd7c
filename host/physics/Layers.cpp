/*
 * Translates between layer names and indices through one fixed table, and builds bit masks from
 * names.
 */
#include "host/physics/Layers.h"

#include <array>

namespace Host {

namespace {
// Nine initialisers fill 32 slots, so slots 9 to 31 are null and need a pointer test.
const std::array<const char*, 32>& Names() {
    static const std::array<const char*, 32> names = {
        "Default", "TransparentFX", "Ignore Raycast", "", "Water", "UI", "", "", "Atom"};
    return names;
}
} // namespace

int LayerMask::NameToLayer(std::string_view name) {
    for (int i = 0; i < 32; ++i)
        if (Names()[i] && *Names()[i] && name == Names()[i]) return i;
    return -1;
}

std::string LayerMask::LayerToName(int layer) {
    if (layer < 0 || layer >= 32 || !Names()[layer]) return "";
    return Names()[layer];
}

// "Water" and "UI" give 1 << 4 | 1 << 5 = 48.
unsigned LayerMask::GetMask(std::initializer_list<std::string_view> names) {
    unsigned mask = 0;
    for (auto n : names)
        if (int l = NameToLayer(n); l >= 0) mask |= 1u << l;
    return mask;
}

} // namespace Host
