/*
 * Checks the path from UTF-8 text to positioned glyph runs. Analyse decodes a string and gives
 * each character a face, as an index into the chain's faces, and ShapeRange turns the resulting
 * paragraph into runs of glyphs. Both steps must get the same chain, or those indices would point
 * at other fonts. Reordering is tested on handmade runs, and style selection on the font chain
 * alone.
 */
#include "services/text/TextShaper.h"

#include "services/text/FontRegistry.h"
#include "services/text/Utf8.h"

#include <gtest/gtest.h>

#include <string>

using namespace Services::Text;

namespace {

Paragraph Analyse(const std::string& utf8, const FontChain& chain,
                  BaseDirection direction = BaseDirection::Auto) {
    DecodedText decoded = DecodeUtf8(utf8);
    return AnalyseParagraph(decoded.chars, decoded.offsets, chain, direction);
}

} // namespace

TEST(TextShaper, EachScriptTakesTheFirstFontThatHasIt) {
    FontChain chain(FontRegistry::Default(), FontStyle::Normal);
    ASSERT_EQ(chain.faces().size(), 3u);
    struct Case {
        const char* text;
        const char* font;
    } cases[] = {
        {"Hydrogen", "NotoSans-Regular SDF"},
        {"Υδρογόνο", "NotoSans-Regular SDF"},
        {"Водород", "NotoSans-Regular SDF"},
        {"الهيدروجين", "NotoSansArabic-Regular"},
        {"מימן", "DejaVuSans"}, // Hebrew: in neither Noto face
    };
    for (const auto& c : cases) {
        Paragraph p = Analyse(c.text, chain);
        for (int face : p.faces)
            EXPECT_EQ(chain.faces()[face].font->name(), c.font) << c.text;
    }
}

TEST(TextShaper, SpacesAndDigitsStayWithTheRunAroundThem) {
    FontChain chain(FontRegistry::Default(), FontStyle::Normal);
    Paragraph p = Analyse("ب 1 ج", chain);
    for (int face : p.faces)
        EXPECT_EQ(chain.faces()[face].font->name(), "NotoSansArabic-Regular");
    // The levels are 1 1 2 1 1, so the five characters split into runs of 2, 1 and 2 although they
    // share one font.
    EXPECT_EQ(ShapeRange(p, chain, 0, static_cast<int>(p.text.size())).size(), 3u)
        << "the digit is its own (left-to-right) level: Arabic, digit, Arabic";
}

TEST(TextShaper, ArabicShapesIntoJoinedFormsRightToLeft) {
    FontChain chain(FontRegistry::Default(), FontStyle::Normal);
    const std::string word = "الهيدروجين";
    Paragraph p = Analyse(word, chain);
    // No direction is passed, so Auto has to find it from the letters.
    EXPECT_TRUE(p.rightToLeft);
    auto runs = ShapeRange(p, chain, 0, static_cast<int>(p.text.size()));
    ASSERT_EQ(runs.size(), 1u);
    // One glyph per letter is needed for the cluster checks at both ends.
    ASSERT_EQ(runs[0].glyphs.size(), p.text.size());
    // Visual order: the first logical character is drawn last (rightmost).
    EXPECT_EQ(runs[0].glyphs.back().cluster, 0);
    EXPECT_EQ(runs[0].glyphs.front().cluster, static_cast<int>(p.text.size()) - 1);
    // Inside the word most letters take joined forms, unlike the same letters shaped alone.
    int joined = 0;
    for (const auto& g : runs[0].glyphs) {
        std::vector<char32_t> alone{p.text[g.cluster]};
        Paragraph single = AnalyseParagraph(alone, {0, 1}, chain);
        auto isolated = ShapeRange(single, chain, 0, 1);
        if (isolated[0].glyphs[0].glyph != g.glyph) ++joined;
    }
    // Of the ten letters, alef, reh and waw stand unjoined here, since alef, dal and reh don't
    // connect forward. That leaves seven joined, one more than the limit asks.
    EXPECT_GE(joined, 6);
}

TEST(TextShaper, RunsReorderVisuallyByLevel) {
    struct Case {
        const char* name;
        std::vector<int> levels;
        std::vector<int> visual; // run indices, left to right
    } cases[] = {
        {"all left-to-right", {0, 0, 0}, {0, 1, 2}},
        {"right-to-left inside left-to-right", {0, 1, 1, 0}, {0, 2, 1, 3}},
        {"numbers inside right-to-left", {1, 2, 1}, {2, 1, 0}},
        {"nested", {0, 1, 2, 2, 1, 0}, {0, 4, 2, 3, 1, 5}},
    };
    for (const auto& c : cases) {
        std::vector<ShapedRun> runs;
        for (size_t i = 0; i < c.levels.size(); ++i) {
            ShapedRun run;
            // The original index travels in begin, so the order can be read back after the sort.
            run.begin = static_cast<int>(i);
            run.level = c.levels[i];
            runs.push_back(run);
        }
        // Spans are reversed from the highest level down to 1. For "nested", level 2 gives 0 1 3 2
        // 4 5, then level 1 gives 0 4 2 3 1 5.
        ToVisualOrder(runs);
        std::vector<int> order;
        for (const auto& run : runs)
            order.push_back(run.begin);
        EXPECT_EQ(order, c.visual) << c.name;
    }
}

TEST(TextShaper, StyleVariantsReplaceFacesAndMissingOnesAreSynthesised) {
    auto noto = FontRegistry::Default();
    FontChain bold(noto, FontStyle::Bold);
    // Compares pointers, so the registry must hand out the same variant object each time.
    EXPECT_EQ(bold.faces()[0].font, noto->StyleVariant(FontStyle::Bold).get());
    EXPECT_EQ(bold.faces()[0].synthetic, FontStyle::Normal);

    auto arabic = FontRegistry::Get("NotoSansArabic-Regular"); // has bold, no italic face
    FontChain italic(arabic, FontStyle::Italic);
    EXPECT_EQ(italic.faces()[0].font, arabic.get());
    EXPECT_EQ(italic.faces()[0].synthetic, FontStyle::Italic);
    FontChain boldItalic(arabic, FontStyle::BoldItalic);
    // Bold comes from a real face, so only the italic part is left to synthesise.
    EXPECT_EQ(boldItalic.faces()[0].font, arabic->StyleVariant(FontStyle::Bold).get());
    EXPECT_EQ(boldItalic.faces()[0].synthetic, FontStyle::Italic);
}
