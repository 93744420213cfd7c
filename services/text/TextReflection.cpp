// Registration of the text graphic with the reflection registry, so scene files can create texts.
#include "host/Reflect.h"
#include "services/text/TextGraphic.h"

using Services::Text::TextGraphic;

// Ties string names to member pointers, with Host::Graphic given as the base. The strings stand
// apart from the C++ names: renaming a member leaves its registered name as it was, while editing
// a string changes the name under which the field or method is registered.
HOST_REFLECT(TextGraphic, "Services.Text.TextGraphic", Host::Graphic) {
    c.Field("text", &TextGraphic::text);
    c.Field("font", &TextGraphic::font);
    c.Field("fontSize", &TextGraphic::fontSize);
    c.Field("fontStyle", &TextGraphic::fontStyle);
    c.Field("alignment", &TextGraphic::alignment);
    c.Field("horizontalOverflow", &TextGraphic::horizontalOverflow);
    c.Field("verticalOverflow", &TextGraphic::verticalOverflow);
    c.Field("lineSpacing", &TextGraphic::lineSpacing);
    c.Field("resizeTextForBestFit", &TextGraphic::resizeTextForBestFit);
    c.Field("resizeTextMinSize", &TextGraphic::resizeTextMinSize);
    c.Field("resizeTextMaxSize", &TextGraphic::resizeTextMaxSize);
    c.Field("visualOrder", &TextGraphic::visualOrder);
    c.Method("SetText", &TextGraphic::SetText);
}
