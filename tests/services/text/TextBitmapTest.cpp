#include "services/text/TextBitmap.h"

#include "services/text/FontRegistry.h"
#include "services/text/TextLayout.h"

#include <gtest/gtest.h>

#include <ft2build.h>
#include FT_FREETYPE_H

#include <cmath>
#include <cstdlib>

using namespace Services::Text;

namespace {

constexpr int kSize = 120;

struct Comparison {
    double meanDelta = 0; // over pixels where either image has ink, 0..255
    int maxDelta = 0;
    int inkPixels = 0;
};

// Our SDF composite of one character against FreeType's own anti-aliased rendering of it at the same size,
// both with the baseline on row 90 and the pen at column 10.
Comparison CompareWithCoverage(char32_t c, float size) {
    TextSettings s;
    s.font = FontRegistry::Default();
    s.fontSize = size;
    s.colour = {1, 1, 1, 1};
    std::string utf8(1, static_cast<char>(c));
    TextLayout layout = Layout(utf8, s, 0, 0); // first line's top at y = 0
    Bitmap ours{kSize, kSize, std::vector<uint8_t>(kSize * kSize * 4, 0)};
    DrawInto(ours, layout, 10, (kSize - 90) + s.font->Ascender(size));

    FT_Library library;
    FT_Init_FreeType(&library);
    FT_Face face;
    FT_New_Face(library, s.font->path().c_str(), 0, &face);
    FT_Set_Pixel_Sizes(face, 0, static_cast<FT_UInt>(size));
    FT_Load_Char(face, c, FT_LOAD_NO_HINTING | FT_LOAD_RENDER);
    const FT_Bitmap& bitmap = face->glyph->bitmap;
    std::vector<int> reference(kSize * kSize, 0);
    for (unsigned row = 0; row < bitmap.rows; ++row)
        for (unsigned column = 0; column < bitmap.width; ++column) {
            const int x = 10 + face->glyph->bitmap_left + static_cast<int>(column);
            const int y = 90 - face->glyph->bitmap_top + static_cast<int>(row);
            if (x >= 0 && y >= 0 && x < kSize && y < kSize)
                reference[y * kSize + x] = bitmap.buffer[row * bitmap.pitch + column];
        }
    FT_Done_Face(face);
    FT_Done_FreeType(library);

    Comparison result;
    double sum = 0;
    for (int y = 0; y < kSize; ++y)
        for (int x = 0; x < kSize; ++x) {
            const int a = ours.At(x, y)[3], b = reference[y * kSize + x];
            if (a == 0 && b == 0) continue;
            ++result.inkPixels;
            sum += std::abs(a - b);
            result.maxDelta = std::max(result.maxDelta, std::abs(a - b));
        }
    result.meanDelta = result.inkPixels ? sum / result.inkPixels : 0;
    return result;
}

} // namespace

TEST(TextBitmap, DistanceFieldGlyphsMatchCoverageRenderingAtAnySize) {
    struct Case {
        char32_t c;
        float size;
    } cases[] = {{U'H', 24}, {U'H', 48}, {U'g', 48}, {U'e', 96}, {U'@', 64}};
    for (const auto& c : cases) {
        const Comparison cmp = CompareWithCoverage(c.c, c.size);
        EXPECT_GT(cmp.inkPixels, 30) << static_cast<char>(c.c) << " at " << c.size;
        // Measured: mean 2 to 4.5; a glyph one pixel off gives about 60.
        EXPECT_LT(cmp.meanDelta, 8) << static_cast<char>(c.c) << " at " << c.size;
        // Scaled up past the base size, bilinear sampling rounds sharp corners; below it edges stay close.
        if (c.size <= kSdfBaseSize) {
            EXPECT_LT(cmp.maxDelta, 64) << static_cast<char>(c.c) << " at " << c.size;
        }
    }
}

TEST(TextBitmap, TextColourIsCompositedOverTheBackground) {
    TextSettings s;
    s.font = FontRegistry::Default();
    s.fontSize = 80;
    s.colour = {1, 0, 0, 1};
    s.alignment = TextAnchor::MiddleCenter;
    TextLayout layout = Layout("I", s, 100, 100);
    Bitmap image = RenderToBitmap(layout, 100, 100, {0, 0, 1, 1});
    ASSERT_EQ(image.rgba.size(), 100u * 100 * 4);
    // Centre of the stem: text colour; corners: background.
    const uint8_t* centre =
        image.At(50, 50 - static_cast<int>((layout.lines[0].ascender + layout.lines[0].baseline) / 2 - 50));
    EXPECT_EQ(centre[0], 255);
    EXPECT_EQ(centre[2], 0);
    EXPECT_EQ(centre[3], 255);
    const uint8_t* corner = image.At(2, 2);
    EXPECT_EQ(corner[0], 0);
    EXPECT_EQ(corner[2], 255);

    s.colour = {1, 0, 0, 0.5f};
    Bitmap half = RenderToBitmap(Layout("I", s, 100, 100), 100, 100, {0, 0, 1, 1});
    const uint8_t* mixed =
        half.At(50, 50 - static_cast<int>((layout.lines[0].ascender + layout.lines[0].baseline) / 2 - 50));
    EXPECT_NEAR(mixed[0], 128, 1);
    EXPECT_NEAR(mixed[2], 128, 1);
}

TEST(TextBitmap, CoverageRampsOnePixelAcrossTheEdge) {
    EXPECT_FLOAT_EQ(SdfCoverage(kSdfEdgeValue, 1), 0.5f);
    EXPECT_FLOAT_EQ(SdfCoverage(255, 1), 1);
    EXPECT_FLOAT_EQ(SdfCoverage(0, 1), 0);
    // Half a layout pixel inside the edge is full coverage; at 1/4 scale that takes 4x the field distance.
    const float halfPixelAtScale1 = kSdfEdgeValue + 0.5f * 128 / kSdfSpread;
    EXPECT_FLOAT_EQ(SdfCoverage(halfPixelAtScale1, 1), 1);
    EXPECT_FLOAT_EQ(SdfCoverage(halfPixelAtScale1, 0.25f), 0.625f);
}
