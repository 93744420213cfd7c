#pragma once
// Text layout: lines, alignment, wrapping, overflow and best-fit sizing, producing glyph quads over the
// fonts' SDF atlases.
//
// Pixels, origin at the bottom-left corner of the rect, y up. A rect width or height of 0 or less (or
// infinite) leaves that direction unbounded: no wrapping or truncation, and alignment is relative to a
// rect of zero size at the origin (upper left puts the first line's top at y = 0, growing downwards).
// Line feeds ("\n", "\r\n", "\r", U+2029) start new paragraphs; each paragraph takes its direction from
// its first strong character. Glyphs missing from the font come from its fallbacks.
// Renders new glyphs into the fonts' atlases; use from one thread.

#include "services/text/TextTypes.h"

#include <string_view>

namespace Services::Text {

// Lays out UTF-8 text (malformed bytes show as U+FFFD) in a rect of the given size.
TextLayout Layout(std::string_view text, const TextSettings& settings, float rectWidth, float rectHeight);

// Width of the widest line at settings.fontSize without wrapping, trailing spaces left out.
float PreferredWidth(std::string_view text, const TextSettings& settings);

// Height of the lines at settings.fontSize, wrapped at `width` when settings.wrap is on and width > 0:
// from the first line's top (ascender) to the last line's bottom (descender). Empty text has height 0.
float PreferredHeight(std::string_view text, const TextSettings& settings, float width = 0);

} // namespace Services::Text
