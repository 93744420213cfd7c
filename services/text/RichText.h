#pragma once
// Colour markup of immediate-mode GUI labels: "<color=red>", "<color=#ff8000>", "<color=#ff800080>"
// (quotes allowed around the value) up to the matching "</color>"; tags nest. The same tags
// Host::Gui::StripMarkup removes are taken out; a value that is not a colour keeps the colour around it.

#include "services/text/TextTypes.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace Services::Text {

// A byte range of the plain text and its colour.
struct ColorSpan {
    int begin = 0, end = 0;
    Color colour;
};

struct RichText {
    std::string text;             // without the tags
    std::vector<ColorSpan> spans; // in order, not overlapping; bytes outside them keep the base colour
};

RichText ParseColorMarkup(std::string_view markup);

// A colour name ("red", "aqua" ...) or "#RRGGBB" / "#RRGGBBAA".
std::optional<Color> ParseColor(std::string_view value);

// Recolours the quads whose source bytes lie in a span.
void ApplyColorSpans(TextLayout& layout, const std::vector<ColorSpan>& spans);

} // namespace Services::Text
