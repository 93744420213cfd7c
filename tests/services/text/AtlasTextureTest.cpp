/*
 * Checks that the texture for a font's atlas page shows the same bytes as that page. Requesting
 * glyphs changes the page, and the next AtlasPageTexture call brings the texture up to date. The
 * texture's version tells whether its content changed.
 */
#include "services/text/AtlasTexture.h"

#include "host/render/Texture.h"

#include "FontSupport.h"

#include <gtest/gtest.h>

#include <algorithm>

using namespace Services::Text;
using TextTests::GlyphOf;
using TextTests::kNotoSans;

namespace {
// One byte a texel, the page's field; read as white with it in alpha.
void ExpectMirrors(const Host::Texture2D& texture, const GlyphAtlas& atlas, int page) {
    ASSERT_EQ(texture.format(), Host::TextureFormat::Alpha8);
    EXPECT_EQ(texture.alpha(), atlas.PagePixels(page));
    const auto& field = atlas.PagePixels(page);
    const int size = atlas.pageSize();
    // The largest value marks a texel where a glyph was drawn. Its flat index splits into column
    // and row: on a page 64 wide, 130 gives x 2, y 2.
    const int inside = int(std::max_element(field.begin(), field.end()) - field.begin());
    EXPECT_EQ(texture.GetPixel(inside % size, inside / size),
              (Host::Color{1, 1, 1, field[size_t(inside)] / 255.0f}));
}
} // namespace

TEST(AtlasTexture, FollowsItsPageAsGlyphsAreAdded) {
    auto font = Font::Load(kNotoSans);
    ASSERT_TRUE(font);
    font->Glyph(GlyphOf(*font, U'A'));
    auto texture = AtlasPageTexture(font, 0);
    ASSERT_TRUE(texture);
    ExpectMirrors(*texture, font->atlas(), 0);
    const auto uploaded = texture->version();
    EXPECT_EQ(AtlasPageTexture(font, 0)->version(), uploaded) << "nothing new: nothing to upload";

    for (char32_t c : {U'B', U'W', U'ж'})
        font->Glyph(GlyphOf(*font, c));
    EXPECT_EQ(AtlasPageTexture(font, 0), texture) << "the same texture, refreshed";
    ExpectMirrors(*texture, font->atlas(), 0);
    EXPECT_NE(texture->version(), uploaded) << "uploaded again at the next draw";
    EXPECT_FALSE(AtlasPageTexture(font, 1)) << "no such page";
}
