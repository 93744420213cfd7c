#pragma once
// The toolkit's own plain-text graphic: the canvas text graphic with nothing added, a type of its own
// so that styles and list views can address it.

#include "services/text/TextGraphic.h"

namespace Halcyra::UI {

class VidaText : public Services::Text::TextGraphic {};

} // namespace Halcyra::UI
