/*
 * Builds a layer from a number, a name or both, asking the host's layer table for whichever part
 * the caller left out.
 */
#include "framework/utilities/Layer.h"

#include "host/physics/Layers.h"

#include <algorithm>

namespace Halcyra {

Layer::Layer(int layer) : value(std::clamp(layer, 0, 31)) {
    // Looks up the clamped number: 40 gets the name of layer 31.
    name = Host::LayerMask::LayerToName(value);
}

Layer::Layer(std::string_view layerName) : name(layerName), value(Host::LayerMask::NameToLayer(layerName)) {}

Layer::Layer(int layer, std::string layerName)
    : name(std::move(layerName)), value(std::clamp(layer, 0, 31)) {}

} // namespace Halcyra
