/*
 * Loads a real font and checks its metrics, its failure reports and the glyphs it renders into its
 * atlas. Glyph renders on the first request and afterwards returns the same cached entry, whose
 * region says where the distance field lies on the page. Font size scales the metrics only when
 * they are asked for.
 */
#include "services/text/Font.h"

#include "FontSupport.h"
#include "LogCapture.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

using namespace Services::Text;
using TextTests::GlyphOf;
using TextTests::kNotoSans;
using TextTests::LogCapture;

TEST(Font, LoadsAFaceWithItsMetricsAndCoverage) {
    auto font = Font::Load(kNotoSans);
    ASSERT_TRUE(font);
    EXPECT_EQ(font->name(), "Noto Sans Regular");
    EXPECT_EQ(font->path(), kNotoSans);
    // Noto Sans: ascender 1069, descender -293, line height 1362 per 1000 units.
    EXPECT_FLOAT_EQ(font->Ascender(100), 106.9f);
    EXPECT_FLOAT_EQ(font->Descender(100), -29.3f);
    EXPECT_FLOAT_EQ(font->LineHeight(100), 136.2f);
    EXPECT_TRUE(font->HasGlyph(U'H'));
    EXPECT_TRUE(font->HasGlyph(U'Ж'));
    EXPECT_TRUE(font->HasGlyph(U'λ'));
    EXPECT_FALSE(font->HasGlyph(U'ه')) << "Arabic comes from a fallback";
}

TEST(Font, UnreadableFilesGiveNullAndOneErrorNamingThem) {
    const std::string notAFont = (std::filesystem::temp_directory_path() / "FontTestNotAFont.ttf").string();
    std::ofstream(notAFont) << "not a font";
    // Covers a path that doesn't exist and a file that opens but holds no font. Each pass has its
    // own LogCapture, so the count starts from zero.
    for (const std::string& path : {std::string("/no/such/dir/Missing.ttf"), notAFont}) {
        LogCapture log;
        EXPECT_FALSE(Font::Load(path)) << path;
        ASSERT_EQ(log.Errors().size(), 1u) << path;
        EXPECT_NE(log.Errors()[0].find("Font::Load: cannot open \"" + path + "\""), std::string::npos)
            << log.Errors()[0];
    }
    std::filesystem::remove(notAFont);
}

TEST(Font, GlyphsAreRenderedOnceAsDistanceFieldsAtTheBaseSize) {
    auto font = Font::Load(kNotoSans);
    ASSERT_TRUE(font);
    const uint32_t glyphH = GlyphOf(*font, U'H');
    // Glyph 0 stands for a missing character, so zero would mean the font has no H.
    ASSERT_NE(glyphH, 0u);
    // This reference is used again after further Glyph calls, so cached entries must not move when
    // others are added.
    const AtlasGlyph& h = font->Glyph(glyphH);
    ASSERT_FALSE(h.blank);
    const uint64_t version = font->atlas().version();
    EXPECT_EQ(&font->Glyph(glyphH), &h) << "cached";
    EXPECT_EQ(font->atlas().version(), version) << "not rendered again";

    // 'H' at 48 px: cap height 714/1000 -> about 34 px of ink plus the spread on each side.
    EXPECT_NEAR(h.region.height, 34 + 2 * kSdfSpread, 2);
    EXPECT_NEAR(h.top, 34 + kSdfSpread, 1);
    EXPECT_LT(h.left, 0) << "the field extends left of the outline";
    // Inside the left stem the field is above the edge value; the spread's border is far outside.
    const auto& page = font->atlas().PagePixels(h.region.page);
    // Takes a position relative to the glyph's region and finds it in the page, which is stored
    // row by row.
    auto texel = [&](int x, int y) {
        return page[static_cast<size_t>(h.region.y + y) * font->atlas().pageSize() + h.region.x + x];
    };
    // The left stem spans about 4.5 to 9 px right of the pen.
    EXPECT_GT(texel(static_cast<int>(6.5f - h.left), h.region.height / 2), kSdfEdgeValue);
    EXPECT_LT(texel(0, 0), 16);

    EXPECT_TRUE(font->Glyph(GlyphOf(*font, U' ')).blank) << "the space has no ink";
    EXPECT_NE(&font->Glyph(glyphH, FontStyle::Bold), &h) << "a synthesised style is its own entry";
    EXPECT_GT(font->Glyph(glyphH, FontStyle::Bold).region.width, h.region.width);
}
