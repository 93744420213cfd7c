#pragma once
// Plain value types shared by the text engine: colours, styles, anchors, settings and layout output.
//
// Coordinates are pixels with the origin at the bottom-left corner of the layout rect and y up (the UI
// canvas convention). Nothing here depends on a renderer: a renderer uploads the glyph atlas pages and
// draws the quads.

#include <cstdint>
#include <memory>
#include <vector>

namespace Services::Text {

class Font;
class GlyphAtlas;

// Straight (not premultiplied) colour, channels 0..1.
struct Color {
    float r = 0, g = 0, b = 0, a = 1;
};

// Weight and slant; values match the host's font style enumeration.
enum class FontStyle { Normal = 0, Bold = 1, Italic = 2, BoldItalic = 3 };

// Where the text block sits in its rect; values match the host's text anchor enumeration.
enum class TextAnchor {
    UpperLeft = 0,
    UpperCenter = 1,
    UpperRight = 2,
    MiddleLeft = 3,
    MiddleCenter = 4,
    MiddleRight = 5,
    LowerLeft = 6,
    LowerCenter = 7,
    LowerRight = 8,
};

// What happens to text that does not fit the rect.
enum class TextOverflow {
    Overflow, // everything is laid out, also outside the rect
    Truncate, // lines that do not fit the rect's height are dropped
    Ellipsis, // as Truncate, and the last kept line (or any too-wide line without wrap) ends in "…"
};

struct TextSettings {
    std::shared_ptr<Font> font; // null: FontRegistry::Default()
    float fontSize = 32;        // pixels per em
    FontStyle style = FontStyle::Normal;
    Color colour{0, 0, 0, 1};
    TextAnchor alignment = TextAnchor::UpperLeft;
    bool wrap = false; // break lines at word boundaries to fit the rect's width
    TextOverflow overflow = TextOverflow::Overflow;
    float lineSpacing = 1; // multiple of the font's line height between baselines
    // The text is already in display order (a right-to-left fix was applied): glyphs go left to right
    // as given, without bidirectional reordering.
    bool visualOrder = false;
    bool autoSize = false; // best fit: the largest whole size in [minFontSize, maxFontSize] that fits
    float minFontSize = 10;
    float maxFontSize = 72;
};

// One glyph to draw: a rectangle in layout pixels and the matching rectangle of an atlas page.
struct GlyphQuad {
    float x0 = 0, y0 = 0; // bottom-left corner
    float x1 = 0, y1 = 0; // top-right corner
    float u0 = 0, v0 = 0; // atlas coordinates at (x0, y0); v grows with the page's row index,
    float u1 = 0, v1 = 0; // so v0 > v1 when a page is uploaded row 0 first
    Color colour;
    const GlyphAtlas* atlas = nullptr; // the font's atlas; kept alive by TextLayout::fonts
    int page = 0;                      // page of that atlas
    float scale = 1;                   // layout pixels per atlas texel (font size / SDF base size)
    uint32_t glyph = 0;                // glyph index in its font
    int cluster = 0;                   // byte offset in the source text of the character it shows
};

// One laid-out line.
struct LineMetrics {
    float baseline = 0;  // y of the baseline
    float left = 0;      // x where the line's ink run starts (after alignment)
    float width = 0;     // advance width without trailing spaces
    float ascender = 0;  // y of the line's top (baseline + font ascender)
    float descender = 0; // y of the line's bottom (baseline + font descender)
    int firstQuad = 0;   // range in TextLayout::quads
    int quadCount = 0;
    int textBegin = 0; // byte range of the source text shown on this line
    int textEnd = 0;
    bool rightToLeft = false; // base direction of its paragraph
};

// The result of Layout().
struct TextLayout {
    std::vector<GlyphQuad> quads; // in visual order, line by line
    std::vector<LineMetrics> lines;
    float fontSize = 0;                       // the size used (the best fit when auto-sizing)
    float width = 0;                          // widest line
    float height = 0;                         // from the first line's top to the last line's bottom
    bool truncated = false;                   // some text was dropped by Truncate or Ellipsis
    std::vector<std::shared_ptr<Font>> fonts; // every font a quad refers to
};

} // namespace Services::Text
