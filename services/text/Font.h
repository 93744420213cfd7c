#pragma once
// A font face loaded through FreeType, with its HarfBuzz font, its SDF glyph atlas and its fallbacks.
//
// Shaping and glyphs use one base size (kSdfBaseSize pixels per em); layouts scale them to any size.
// Not thread-safe: use from one thread.

#include "services/text/GlyphAtlas.h"
#include "services/text/TextTypes.h"

#include <array>
#include <memory>
#include <string>
#include <vector>

struct hb_font_t;

namespace Services::Text {

// Where a glyph sits in its font's atlas. Offsets are base-size pixels from the pen position, y up.
struct AtlasGlyph {
    AtlasRegion region;
    float left = 0;    // from the pen to the bitmap's left edge
    float top = 0;     // from the baseline to the bitmap's top edge
    bool blank = true; // nothing to draw (spaces, glyphs that failed to render)
};

class Font {
public:
    ~Font();
    Font(const Font&) = delete;
    Font& operator=(const Font&) = delete;

    // Loads face `faceIndex` of a font file. Null (and one logged error naming the file) on failure.
    static std::shared_ptr<Font> Load(const std::string& path, int faceIndex = 0);

    // The name the font goes by: its registry name, or "Family Style" from the file.
    const std::string& name() const;
    void setName(std::string name);
    const std::string& path() const;

    // True when the face maps the character to a glyph of its own.
    bool HasGlyph(char32_t character) const;

    // Vertical metrics in pixels at `size` pixels per em.
    float Ascender(float size) const;   // above the baseline, positive
    float Descender(float size) const;  // below the baseline, negative
    float LineHeight(float size) const; // baseline to baseline at line spacing 1

    // Fonts tried in order for characters this one lacks. They must not lead back to this font.
    void SetFallbacks(std::vector<std::shared_ptr<Font>> fallbacks);
    const std::vector<std::shared_ptr<Font>>& fallbacks() const;

    // The face to use for a style (bold, italic ...), or null when the style is synthesised from this one.
    void SetStyleVariant(FontStyle style, std::shared_ptr<Font> face);
    std::shared_ptr<Font> StyleVariant(FontStyle style) const;

    // The atlas entry of glyph `glyph` with a synthesised style applied (Normal: none); rendered into the
    // atlas on first use. A glyph that cannot be rendered comes back blank, with one logged warning.
    const AtlasGlyph& Glyph(uint32_t glyph, FontStyle synthetic = FontStyle::Normal);
    // Extra advance of a synthesised bold glyph, in base-size pixels.
    float SyntheticBoldAdvance() const;

    GlyphAtlas& atlas();
    const GlyphAtlas& atlas() const;

    // The HarfBuzz font over this face; positions come in 1/64 base-size pixels.
    hb_font_t* harfBuzzFont() const;

private:
    struct Data;
    explicit Font(std::unique_ptr<Data> data);
    std::unique_ptr<Data> d;
};

} // namespace Services::Text
