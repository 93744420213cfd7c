/*
 * Tests the text engine's layout step, which turns a string, font settings and a rect into lines
 * and positioned glyph quads. Inputs go straight to Layout or the PreferredWidth and
 * PreferredHeight measurements, and results are checked against HarfBuzz, font metrics, or
 * rendered bitmaps. Lines and quads refer to the source by byte offset, and the helpers use those
 * offsets to recover a line's text or find a character's glyph. Coordinates have y pointing up
 * from the rect's bottom, and a width or height of 0 means no limit in that direction.
 */
#include "services/text/TextLayout.h"

#include "services/localization/RtlFix.h"
#include "services/text/FontRegistry.h"
#include "services/text/TextBitmap.h"

#include "LogCapture.h"

#include <gtest/gtest.h>
#include <hb.h>

#include <algorithm>
#include <cmath>
#include <string>

using namespace Services::Text;
using TextTests::LogCapture;

namespace {

TextSettings Noto(float size = 32) {
    TextSettings s;
    s.font = FontRegistry::Get("NotoSans-Regular SDF");
    s.fontSize = size;
    return s;
}

// HarfBuzz's own advance sum for a text, from the font file alone (no FreeType in between).
float HarfBuzzAdvance(const char* path, const std::string& text, float size) {
    // With the scale set to the units per em, HarfBuzz returns advances in unrounded font units,
    // and only the final sum is converted. A text of 4000 units in a font with 1000 units per em
    // is 4000 * 32 / 1000 = 128 pixels wide at size 32.
    hb_blob_t* blob = hb_blob_create_from_file(path);
    hb_face_t* face = hb_face_create(blob, 0);
    hb_font_t* font = hb_font_create(face);
    const unsigned upem = hb_face_get_upem(face);
    hb_font_set_scale(font, static_cast<int>(upem), static_cast<int>(upem));
    hb_buffer_t* buffer = hb_buffer_create();
    hb_buffer_add_utf8(buffer, text.c_str(), -1, 0, -1);
    // Shaping needs a direction and script on the buffer. They are guessed from the text, which is
    // enough for the plain Latin words passed in here.
    hb_buffer_guess_segment_properties(buffer);
    hb_shape(font, buffer, nullptr, 0);
    unsigned count = 0;
    // The positions belong to the buffer, so they must be summed before it is destroyed.
    const hb_glyph_position_t* positions = hb_buffer_get_glyph_positions(buffer, &count);
    long sum = 0;
    for (unsigned i = 0; i < count; ++i)
        sum += positions[i].x_advance;
    hb_buffer_destroy(buffer);
    hb_font_destroy(font);
    hb_face_destroy(face);
    hb_blob_destroy(blob);
    return static_cast<float>(sum) * size / static_cast<float>(upem);
}

// The text each line shows, from its byte range.
std::vector<std::string> LineTexts(const TextLayout& layout, const std::string& text) {
    // The range is half open and excludes the line break, so neither "\n" nor "\r\n" shows up in
    // the returned strings.
    std::vector<std::string> out;
    for (const auto& line : layout.lines)
        out.push_back(text.substr(line.textBegin, line.textEnd - line.textBegin));
    return out;
}

// The left edge includes the distance-field border around the glyph, so it lies a little left of
// the visible ink. A layout without quads gives 1e9.
float InkLeft(const TextLayout& layout) {
    float x = 1e9f;
    for (const auto& q : layout.quads)
        x = std::min(x, q.x0);
    return x;
}

// The quad showing the character at byte offset `cluster`.
const GlyphQuad* QuadAt(const TextLayout& layout, int cluster) {
    for (const auto& q : layout.quads)
        if (q.cluster == cluster) return &q;
    return nullptr;
}

// Neighbouring quads overlap by their borders, which makes their edges unreliable for telling the
// order of letters. The centres still sort correctly.
float CentreX(const GlyphQuad& q) {
    return (q.x0 + q.x1) / 2;
}

} // namespace

TEST(TextLayout, PreferredWidthMatchesHarfBuzzAdvances) {
    for (const char* text : {"Hydrogen", "Praseodymium", "Ununennium 119"}) {
        const float expected =
            HarfBuzzAdvance("/usr/share/fonts/truetype/noto/NotoSans-Regular.ttf", text, 32);
        EXPECT_NEAR(PreferredWidth(text, Noto(32)), expected, 1.0f) << text;
        EXPECT_NEAR(Layout(text, Noto(32), 0, 0).lines[0].width, expected, 1.0f) << text;
    }
    // Doubling the size doubles the width almost exactly, which shows that advances are scaled and
    // not rounded to whole pixels at each size.
    EXPECT_NEAR(PreferredWidth("Hydrogen", Noto(64)), 2 * PreferredWidth("Hydrogen", Noto(32)), 0.01f);
    // Bold has to widen the advances too, not just thicken the glyphs, or the letters would run
    // into each other.
    EXPECT_GT(PreferredWidth("Hydrogen",
                             [] {
                                 auto s = Noto(32);
                                 s.style = FontStyle::Bold;
                                 return s;
                             }()),
              PreferredWidth("Hydrogen", Noto(32)));
    EXPECT_EQ(PreferredWidth("", Noto(32)), 0);
    EXPECT_FLOAT_EQ(PreferredWidth("Hydrogen  ", Noto(32)), PreferredWidth("Hydrogen", Noto(32)))
        << "trailing spaces";
}

TEST(TextLayout, AnchorsPlaceTheBlockInTheRect) {
    const float W = 400, H = 200;
    TextSettings s = Noto(32);
    const float width = PreferredWidth("Hydrogen", s);
    const float ascender = s.font->Ascender(32), descender = s.font->Descender(32);
    // The descender is negative, so ascender - descender is the height of the one-line block. If
    // that height were 44, the middle anchors would put its top at (200 + 44) / 2 = 122 and its
    // bottom at 78, while the lower anchors would put the top at 44 and the bottom on the rect's
    // edge.
    struct Case {
        TextAnchor anchor;
        float left; // expected line start
        float top;  // expected line top (baseline + ascender)
    } cases[] = {
        {TextAnchor::UpperLeft, 0, H},
        {TextAnchor::UpperCenter, (W - width) / 2, H},
        {TextAnchor::UpperRight, W - width, H},
        {TextAnchor::MiddleLeft, 0, (H + ascender - descender) / 2},
        {TextAnchor::MiddleCenter, (W - width) / 2, (H + ascender - descender) / 2},
        {TextAnchor::MiddleRight, W - width, (H + ascender - descender) / 2},
        {TextAnchor::LowerLeft, 0, ascender - descender},
        {TextAnchor::LowerCenter, (W - width) / 2, ascender - descender},
        {TextAnchor::LowerRight, W - width, ascender - descender},
    };
    for (const auto& c : cases) {
        s.alignment = c.anchor;
        TextLayout layout = Layout("Hydrogen", s, W, H);
        ASSERT_EQ(layout.lines.size(), 1u);
        const auto& line = layout.lines[0];
        EXPECT_NEAR(line.left, c.left, 0.01f) << static_cast<int>(c.anchor);
        EXPECT_NEAR(line.ascender, c.top, 0.01f) << static_cast<int>(c.anchor);
        EXPECT_NEAR(line.baseline, c.top - ascender, 0.01f);
        // Ink follows the line: 'H' starts a few pixels right of the line's start (minus the SDF border).
        const float bearing = InkLeft(layout) - line.left + kSdfSpread * 32.0f / kSdfBaseSize;
        // Adding the border back, scaled from atlas to layout pixels, leaves the letter's own side
        // bearing. A small positive value for each anchor shows that the quads moved together with
        // the line.
        EXPECT_GT(bearing, 0) << static_cast<int>(c.anchor);
        EXPECT_LT(bearing, 6) << static_cast<int>(c.anchor);
    }
}

TEST(TextLayout, MultipleLinesStackByLineHeightAndSpacing) {
    TextSettings s = Noto(20);
    s.lineSpacing = 1.5f;
    // The two kinds of line break are mixed on purpose: "\r\n" must count as one break and leave
    // no stray character at the end of "Helium".
    TextLayout layout = Layout("Hydrogen\nHelium\r\nLithium", s, 300, 300);
    ASSERT_EQ(layout.lines.size(), 3u);
    // Spacing multiplies the distance between baselines. It does not stretch the first or last
    // line, so the block's height still runs from the first ascender to the last descender.
    const float advance = s.font->LineHeight(20) * 1.5f;
    EXPECT_NEAR(layout.lines[0].baseline - layout.lines[1].baseline, advance, 0.01f);
    EXPECT_NEAR(layout.lines[1].baseline - layout.lines[2].baseline, advance, 0.01f);
    EXPECT_EQ(LineTexts(layout, "Hydrogen\nHelium\r\nLithium"),
              (std::vector<std::string>{"Hydrogen", "Helium", "Lithium"}));
    EXPECT_NEAR(layout.height, layout.lines[0].ascender - layout.lines[2].descender, 0.01f);
    EXPECT_NEAR(PreferredHeight("Hydrogen\nHelium\r\nLithium", s), layout.height, 0.01f);
    EXPECT_EQ(Layout("a\n", s, 0, 0).lines.size(), 2u) << "a trailing line feed opens an empty line";
    // Empty text gives no line at all, unlike the empty line after a trailing line feed, and so it
    // has no height.
    EXPECT_TRUE(Layout("", s, 100, 100).lines.empty());
    EXPECT_EQ(PreferredHeight("", s), 0);
}

TEST(TextLayout, WrapBreaksAtSpacesToFitTheWidth) {
    const std::string text = "Hydrogen Helium Lithium";
    TextSettings s = Noto(32);
    s.wrap = true;
    // One pixel either side of a measured width decides the break. Just below the width of
    // "Hydrogen Helium" the second word moves down, where it joins "Lithium" because that pair is
    // narrower than the first.
    struct Case {
        float width;
        std::vector<std::string> lines;
    } cases[] = {
        {1000, {"Hydrogen Helium Lithium"}},
        {PreferredWidth("Hydrogen Helium", s) + 1, {"Hydrogen Helium", "Lithium"}},
        {PreferredWidth("Hydrogen Helium", s) - 1, {"Hydrogen", "Helium Lithium"}},
        {PreferredWidth("Hydrogen", s) + 1, {"Hydrogen", "Helium", "Lithium"}},
    };
    for (const auto& c : cases) {
        TextLayout layout = Layout(text, s, c.width, 0);
        EXPECT_EQ(LineTexts(layout, text), c.lines) << c.width;
        // The space at a break belongs to neither line, so it cannot push a line over the limit.
        for (const auto& line : layout.lines)
            EXPECT_LE(line.width, c.width) << c.width;
        // Measuring with a wrap width has to find the same breaks as the layout, or a box sized by
        // it would not fit its text.
        EXPECT_NEAR(PreferredHeight(text, s, c.width), layout.height, 0.01f);
    }
    s.wrap = false;
    EXPECT_EQ(Layout(text, s, 50, 0).lines.size(), 1u) << "no wrapping when off";
}

TEST(TextLayout, WordsWiderThanTheRectBreakBetweenCharacters) {
    const std::string text = "Rutherfordium";
    TextSettings s = Noto(32);
    s.wrap = true;
    // Half a pixel of slack keeps rounding from pushing the "r" out, and is too little to let the
    // next letter in.
    const float width = PreferredWidth("Ruther", s) + 0.5f;
    TextLayout layout = Layout(text, s, width, 0);
    ASSERT_GE(layout.lines.size(), 2u);
    // Joining the lines must give back the word exactly: breaking inside a word neither drops a
    // character nor inserts a hyphen.
    std::string joined;
    for (const auto& part : LineTexts(layout, text))
        joined += part;
    EXPECT_EQ(joined, text);
    for (const auto& line : layout.lines)
        EXPECT_LE(line.width, width);
    EXPECT_EQ(LineTexts(layout, text)[0], "Ruther");
    // A rect narrower than one letter still shows every letter, one per line.
    EXPECT_EQ(Layout("Hg", s, 1, 0).lines.size(), 2u);
}

TEST(TextLayout, AutoSizePicksTheLargestSizeThatFits) {
    TextSettings s = Noto();
    s.autoSize = true;
    s.minFontSize = 10;
    s.maxFontSize = 100;
    struct Case {
        const char* text;
        bool wrap;
        float width, height;
    } cases[] = {
        {"Hydrogen", false, 200, 50},  // height decides
        {"Hydrogen", false, 100, 200}, // width decides
        {"Hydrogen Helium Lithium Beryllium", true, 300, 150},
    };
    // Measures independently of the automatic search. The settings arrive by value, so switching
    // autoSize off here does not affect the caller. With wrapping on, the width counts as
    // satisfied, since lines break to fit it, and only the height decides.
    auto fits = [&](TextSettings t, const char* text, float size, float width, float height) {
        t.autoSize = false;
        t.fontSize = size;
        const float w = t.wrap ? 0.0f : PreferredWidth(text, t);
        return w <= width && PreferredHeight(text, t, width) <= height;
    };
    for (const auto& c : cases) {
        s.wrap = c.wrap;
        TextLayout layout = Layout(c.text, s, c.width, c.height);
        EXPECT_EQ(layout.fontSize, std::floor(layout.fontSize)) << "whole sizes";
        EXPECT_TRUE(fits(s, c.text, layout.fontSize, c.width, c.height))
            << c.text << " at " << layout.fontSize;
        // One size larger must fail. Together with the check above this proves that the chosen
        // size is the largest whole one and not merely one that fits.
        EXPECT_FALSE(fits(s, c.text, layout.fontSize + 1, c.width, c.height))
            << c.text << " at " << layout.fontSize;
        for (const auto& line : layout.lines)
            EXPECT_LE(line.width, c.width);
        EXPECT_LE(layout.height, c.height);
    }
    // The minimum wins over the rect, so the text may stick out here. In the unbounded case below
    // nothing limits the search, and it stops at the maximum.
    EXPECT_EQ(Layout("Hydrogen", s, 5, 5).fontSize, 10) << "nothing fits: the minimum";
    EXPECT_EQ(Layout("Hydrogen", s, 0, 0).fontSize, 100) << "unbounded: the maximum";
}

TEST(TextLayout, ArabicIsJoinedAndRunsRightToLeft) {
    const std::string text = "الهيدروجين";
    TextLayout layout = Layout(text, Noto(48), 0, 0);
    ASSERT_EQ(layout.lines.size(), 1u);
    EXPECT_TRUE(layout.lines[0].rightToLeft);
    // Ten letters give ten quads, so no pair was merged into a ligature and each quad can be
    // matched to one letter by its offset.
    ASSERT_EQ(layout.quads.size(), 10u);
    // Quads come left to right; their characters run from the last to the first.
    for (size_t i = 1; i < layout.quads.size(); ++i) {
        EXPECT_GT(CentreX(layout.quads[i]), CentreX(layout.quads[i - 1]));
        EXPECT_LT(layout.quads[i].cluster, layout.quads[i - 1].cluster);
    }
    EXPECT_EQ(layout.quads.back().cluster, 0) << "the first character is rightmost";
    // The settings name a Latin font, yet the glyphs must come from the atlas of the Arabic one,
    // so the layout has switched fonts for characters the first does not serve.
    auto arabic = FontRegistry::Get("NotoSansArabic-Regular");
    EXPECT_EQ(layout.quads[0].atlas, &arabic->atlas());
    // Joined letters touch: a dual-joining letter's ink meets the ink of the next letter, on its left.
    // Alef, dal, reh and waw (0, 4, 5, 6) join only to the letter before them.
    for (size_t i = 1; i < layout.quads.size(); ++i) {
        const int current = layout.quads[i].cluster / 2; // two bytes a letter
        // These are the letters that connect to their successor: lam, heh, yeh, jeem and yeh. The
        // last letter, number 9, has no successor and is left out.
        const bool joinsNext = current == 1 || current == 2 || current == 3 || current == 7 || current == 8;
        // Because quads come left to right, the following letter is the quad before this one. The
        // border is taken off both facing edges, so the gap lies between the visible shapes, and a
        // value of zero or less means that they touch or overlap.
        const float gap = (layout.quads[i].x0 + kSdfSpread) - (layout.quads[i - 1].x1 - kSdfSpread);
        if (joinsNext) {
            EXPECT_LE(gap, 0.5f) << "after character " << current;
        }
    }
}

TEST(TextLayout, MixedDirectionsKeepEachWordInItsOwnOrder) {
    const std::string arabic = "الهيدروجين";
    struct Case {
        std::string text;
        bool rightToLeft;
    } cases[] = {
        {"Hydrogen " + arabic + " Helium", false},
        {arabic + " Hydrogen 1", true},
    };
    for (const auto& c : cases) {
        TextLayout layout = Layout(c.text, Noto(32), 0, 0);
        ASSERT_EQ(layout.lines.size(), 1u);
        EXPECT_EQ(layout.lines[0].rightToLeft, c.rightToLeft);
        const size_t latin = c.text.find("Hydrogen"), arabicAt = c.text.find(arabic);
        const GlyphQuad* h = QuadAt(layout, static_cast<int>(latin));
        // Offset 7 in "Hydrogen" is its last letter. The Arabic word ends two bytes before its
        // end, where its final two-byte letter starts. First and last letters are enough to show
        // the direction of each word.
        const GlyphQuad* n = QuadAt(layout, static_cast<int>(latin + 7));
        const GlyphQuad* alef = QuadAt(layout, static_cast<int>(arabicAt));
        const GlyphQuad* noon = QuadAt(layout, static_cast<int>(arabicAt + arabic.size() - 2));
        // The lookups must be proved before they are used below, since a missing quad would be a
        // null pointer.
        ASSERT_TRUE(h && n && alef && noon) << c.text;
        EXPECT_LT(CentreX(*h), CentreX(*n)) << "Latin reads left to right";
        EXPECT_GT(CentreX(*alef), CentreX(*noon)) << "Arabic reads right to left";
        if (c.rightToLeft) {
            // The facing ends are compared: the last Arabic letter is the leftmost of its word,
            // and the "n" is the rightmost of "Hydrogen". If those two are in order, the whole
            // words are as well.
            EXPECT_GT(CentreX(*noon), CentreX(*n)) << "Arabic paragraph: the Arabic word first, on the right";
        } else {
            EXPECT_LT(CentreX(*n), CentreX(*noon)) << "Latin paragraph: the Latin word first, on the left";
        }
    }
    // A number after a Latin word takes the word's direction, inside the right-to-left paragraph.
    const std::string text = arabic + " Hydrogen 1";
    TextLayout layout = Layout(text, Noto(32), 0, 0);
    // Digits have no strong direction of their own. Here the "1" follows Latin text, so it stays
    // right of "Hydrogen", although the paragraph as a whole runs the other way.
    const float one = CentreX(*QuadAt(layout, static_cast<int>(text.find('1'))));
    EXPECT_GT(one, CentreX(*QuadAt(layout, static_cast<int>(text.find('n')))));
    EXPECT_LT(one, CentreX(*QuadAt(layout, static_cast<int>(arabic.size() - 2))))
        << "left of the Arabic word";
}

TEST(TextLayout, TruncateAndEllipsisCutWhatDoesNotFit) {
    const std::string text = "Hydrogen\nHelium\nLithium\nBeryllium";
    TextSettings s = Noto(20);
    const float lineHeight = s.font->LineHeight(20);
    // Room for two and a half lines: the third line would fit only in part, and it must be dropped
    // whole, not cut through.
    const float height = lineHeight * 2.5f;

    s.overflow = TextOverflow::Overflow;
    TextLayout all = Layout(text, s, 200, height);
    // Overflow mode keeps the fourth line although it lies outside the rect, and it does not
    // report the text as truncated.
    EXPECT_EQ(all.lines.size(), 4u);
    EXPECT_FALSE(all.truncated);

    s.overflow = TextOverflow::Truncate;
    TextLayout truncated = Layout(text, s, 200, height);
    EXPECT_EQ(LineTexts(truncated, text), (std::vector<std::string>{"Hydrogen", "Helium"}));
    EXPECT_TRUE(truncated.truncated);
    EXPECT_EQ(Layout(text, s, 200, lineHeight * 0.5f).lines.size(), 0u) << "not even one line fits";

    // The ellipsis glyph, as the font draws it alone.
    const uint32_t ellipsis = Layout("…", Noto(20), 0, 0).quads.at(0).glyph;
    s.overflow = TextOverflow::Ellipsis;
    TextLayout cut = Layout(text, s, 200, height);
    ASSERT_EQ(cut.lines.size(), 2u);
    EXPECT_TRUE(cut.truncated);
    EXPECT_EQ(cut.quads.back().glyph, ellipsis);
    // Quads are stored line by line, so the first line's quad count minus one is the index of its
    // last glyph.
    EXPECT_NE(cut.quads[cut.lines[0].quadCount - 1].glyph, ellipsis) << "only the last kept line";

    // Without wrapping, a line too wide for the rect is shortened to fit with its ellipsis.
    TextLayout narrow = Layout("Hydrogen Helium", s, 100, 0);
    // The height is unlimited here, so the cut comes from the width alone. The ellipsis is part of
    // the 100 pixels, which means that letters have to give way to it.
    ASSERT_EQ(narrow.lines.size(), 1u);
    EXPECT_LE(narrow.lines[0].width, 100);
    EXPECT_EQ(narrow.quads.back().glyph, ellipsis);
    // The line's byte range covers only the source text that was kept, and the added ellipsis does
    // not extend it.
    EXPECT_LT(narrow.lines[0].textEnd, static_cast<int>(std::string("Hydrogen Helium").size()));
    EXPECT_FALSE(Layout("Hydrogen", s, 1000, 0).truncated) << "nothing to cut";
}

TEST(TextLayout, QuadsMapToTheGlyphsInTheAtlas) {
    TextSettings s = Noto(24);
    s.colour = {1, 0.5f, 0, 1};
    TextLayout layout = Layout("Hi", s, 0, 0);
    ASSERT_EQ(layout.quads.size(), 2u);
    ASSERT_EQ(layout.fonts.size(), 1u);
    for (const auto& q : layout.quads) {
        ASSERT_EQ(q.atlas, &layout.fonts[0]->atlas());
        // The texture coordinates are fractions of a page, so multiplying by the page size gives
        // texels. The vertical pair is subtracted the other way round because v falls as y rises.
        // A quad 20 texels wide, drawn at half the base size, must be 10 pixels wide.
        const float texelsWide = (q.u1 - q.u0) * q.atlas->pageSize();
        const float texelsHigh = (q.v0 - q.v1) * q.atlas->pageSize();
        EXPECT_NEAR(q.x1 - q.x0, texelsWide * 24 / kSdfBaseSize, 1e-3f);
        EXPECT_NEAR(q.y1 - q.y0, texelsHigh * 24 / kSdfBaseSize, 1e-3f);
        EXPECT_FLOAT_EQ(q.scale, 24.0f / kSdfBaseSize);
        EXPECT_EQ(q.colour.g, 0.5f);
    }
    EXPECT_EQ(layout.quads[0].cluster, 0);
    EXPECT_EQ(layout.quads[1].cluster, 1);
}

TEST(TextLayout, MissingFontStillShowsTextAndMalformedBytesShowAsReplacement) {
    LogCapture log;
    TextSettings s = Noto(32);
    s.font = FontRegistry::Get("NoSuchFont");
    // The fallback font must supply a glyph for each of the eight letters.
    EXPECT_EQ(Layout("Hydrogen", s, 0, 0).quads.size(), 8u);
    EXPECT_EQ(log.Errors().size(), 1u);
    // The literal is split because "b" is also a hex digit and would be read as part of the
    // escape. The explicit length keeps the three bytes as they are.
    TextLayout bad = Layout(std::string("a\xff"
                                        "b",
                                        3),
                            Noto(32), 0, 0);
    EXPECT_EQ(bad.quads.size(), 3u) << "a, U+FFFD, b";
    // The replacement glyph keeps the offset of the bad byte, so the offsets of the characters
    // after it still match the source.
    EXPECT_EQ(bad.quads[1].cluster, 1);
    // A size of zero must give an empty layout instead of degenerate quads.
    EXPECT_TRUE(Layout("Hydrogen", Noto(0), 100, 100).quads.empty());
}

TEST(TextLayout, VisualOrderTextIsDrawnAsGivenLikeTheShapedLogicalText) {
    const std::string logical = "العدد الذري: ١ (H)";
    const std::string visual = Services::Localization::ApplyRightToLeftFix(logical);
    // If the fix had left the text unchanged, the comparisons below would prove nothing.
    ASSERT_NE(visual, logical);
    TextSettings s = Noto(32);
    s.colour = {1, 1, 1, 1};
    s.alignment = TextAnchor::MiddleLeft;
    // Presentation forms and shaped forms are different glyphs of the same drawing: compare images.
    auto image = [&](const std::string& text, bool visualOrder) {
        TextSettings t = s;
        t.visualOrder = visualOrder;
        return RenderToBitmap(Layout(text, t, 300, 60), 300, 60);
    };
    // Only the alpha bytes are read, at index 3, 7, 11 and so on, so colour plays no part. The
    // mean runs over the full 300 * 60 = 18000 pixels, empty ones included, which is why a limit
    // of 1 is strict and 10 already means a clearly different picture.
    auto meanDelta = [](const Bitmap& a, const Bitmap& b) {
        double sum = 0;
        for (size_t i = 3; i < a.rgba.size(); i += 4)
            sum += std::abs(a.rgba[i] - b.rgba[i]);
        return sum / (a.rgba.size() / 4);
    };
    const Bitmap shaped = image(logical, false);
    EXPECT_LT(meanDelta(image(visual, true), shaped), 1.0) << "the fixed text needs no reordering";
    EXPECT_GT(meanDelta(image(visual, false), shaped), 10.0) << "reordering it again turns it back";
    s.visualOrder = true;
    // Text in visual order counts as left to right even when it holds Arabic letters, because its
    // characters are already in drawing order.
    EXPECT_FALSE(Layout(visual, s, 0, 0).lines[0].rightToLeft);
}
