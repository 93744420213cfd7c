#pragma once
// From characters to positioned glyphs: font fallback, bidirectional levels (FriBidi), script runs and
// HarfBuzz shaping. All distances are base-size pixels (kSdfBaseSize per em).

#include "services/text/Font.h"

#include <memory>
#include <vector>

namespace Services::Text {

// A face and the style synthesised on it.
struct FontFace {
    Font* font = nullptr;
    FontStyle synthetic = FontStyle::Normal;
};

// The faces tried for a character, in order: a font, then its fallbacks (depth first, each once), each
// replaced by its variant for the style where it has one.
class FontChain {
public:
    FontChain(const std::shared_ptr<Font>& primary, FontStyle style);
    const std::vector<FontFace>& faces() const { return m_faces; }
    // The fonts behind faces(), which keep them alive.
    const std::vector<std::shared_ptr<Font>>& fonts() const { return m_fonts; }
    // Index of the first face with a glyph for `c`, or -1.
    int FirstWith(char32_t c) const;
    bool Has(int face, char32_t c) const { return m_faces[face].font->HasGlyph(c); }

private:
    std::vector<FontFace> m_faces;
    std::vector<std::shared_ptr<Font>> m_fonts;
};

// Visual: the text is already in display order (as a right-to-left fix gives): no reordering at all.
enum class BaseDirection { Auto, LeftToRight, RightToLeft, Visual };

// One paragraph (no line feeds) analysed for shaping.
struct Paragraph {
    std::vector<char32_t> text;
    std::vector<int> offsets;      // byte offset in the source of each character, then of the end
    std::vector<uint8_t> levels;   // bidirectional embedding level of each character
    std::vector<uint32_t> scripts; // resolved script of each character (HarfBuzz tags)
    std::vector<int> faces;        // index into the chain's faces of each character
    bool rightToLeft = false;      // resolved base direction
    bool visualOrder = false;      // analysed with BaseDirection::Visual
};

// `offsets` holds text.size() + 1 entries. Auto takes the direction of the first strong character.
Paragraph AnalyseParagraph(std::vector<char32_t> text, std::vector<int> offsets, const FontChain& chain,
                           BaseDirection direction = BaseDirection::Auto);

struct ShapedGlyph {
    uint32_t glyph = 0;
    int cluster = 0; // index in the paragraph of the first character it shows
    float advance = 0;
    float xOffset = 0, yOffset = 0;
    bool unsafeToBreak = false; // reshaping is needed if a line starts or ends here
};

// Characters [begin, end) of one level, script and face; glyphs in visual order (right to left runs
// come reversed, as drawn).
struct ShapedRun {
    int begin = 0, end = 0;
    int level = 0;
    int face = 0;
    std::vector<ShapedGlyph> glyphs;
    float Width() const;
};

// Shapes characters [begin, end) of a paragraph as one piece of text (no context outside the range).
// Runs come in logical order.
std::vector<ShapedRun> ShapeRange(const Paragraph& paragraph, const FontChain& chain, int begin, int end);

// Reorders runs from logical to visual order (rule L2 of the bidirectional algorithm).
void ToVisualOrder(std::vector<ShapedRun>& runs);

} // namespace Services::Text
