#pragma once
// The font the text tests load, and a character's glyph in it.

#include "services/text/Font.h"

#include <hb.h>

#include <cstdint>

namespace TextTests {

inline constexpr const char* kNotoSans = "/usr/share/fonts/truetype/noto/NotoSans-Regular.ttf";

inline uint32_t GlyphOf(const Services::Text::Font& font, char32_t c) {
    hb_codepoint_t glyph = 0;
    hb_font_get_nominal_glyph(font.harfBuzzFont(), c, &glyph);
    return glyph;
}

} // namespace TextTests
