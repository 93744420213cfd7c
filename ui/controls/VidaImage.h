#pragma once
// The toolkit's own image graphic: the canvas image with nothing added, a type of its own so that
// styles and list views can address it.

#include "host/ui/Graphic.h"

namespace Halcyra::UI {

class VidaImage : public Host::Image {};

} // namespace Halcyra::UI
