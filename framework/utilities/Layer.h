#pragma once
// One of the host's 32 named layers (host/physics/Layers.h), as a small value: its name and number.

#include <string>
#include <string_view>

namespace Halcyra {

struct Layer {
    std::string name;
    // 0 to 31, or -1 for a name the host does not have.
    int value = 0;

    // The layer of that number, clamped into 0 to 31; its name is the host's ("" when unnamed).
    Layer(int layer);
    // The layer of that name: `value` is the host's number for it, -1 when there is none.
    Layer(std::string_view layerName);
    Layer(const char* layerName) : Layer(std::string_view(layerName ? layerName : "")) {}
    // Both given: the number clamped into 0 to 31, the name taken as it is.
    Layer(int layer, std::string layerName);

    operator int() const { return value; }
    operator std::string() const { return name; }
};

} // namespace Halcyra
