#pragma once
// The four transition events a layer reacts to, as the layer filters name them.

#include "ui/core/sequences/LayerFilter.h"

namespace Halcyra::UI {
using LayerEvent = Sequences::LayerFilter::LayerEvent;
} // namespace Halcyra::UI
