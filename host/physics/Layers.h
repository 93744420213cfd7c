#pragma once
// Physics layers: 32 named layers; masks select which layers a query sees.

#include <string>
#include <string_view>

namespace Host {

struct LayerMask {
    // Layer index by name (-1 when unknown). Built in: 0 "Default", 1 "TransparentFX", 2 "Ignore Raycast",
    // 4 "Water", 5 "UI", 8 "Atom".
    static int NameToLayer(std::string_view name);
    static std::string LayerToName(int layer);
    // Mask of the named layers; unknown names add nothing.
    static unsigned GetMask(std::initializer_list<std::string_view> names);
    static constexpr unsigned kAll = 0xffffffffu;
    // Everything but "Ignore Raycast": the default of ray casts.
    static constexpr unsigned kDefaultRaycastLayers = ~(1u << 2);
};

} // namespace Host
