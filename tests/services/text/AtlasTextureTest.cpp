#include "services/text/AtlasTexture.h"

#include "host/render/Texture.h"

#include "FontSupport.h"

#include <gtest/gtest.h>

using namespace Services::Text;
using TextTests::GlyphOf;
using TextTests::kNotoSans;

namespace {
// Every texel white with the page's field in alpha.
void ExpectMirrors(const Host::Texture2D& texture, const GlyphAtlas& atlas, int page) {
    const auto& field = atlas.PagePixels(page);
    const auto& texels = texture.pixels().pixels;
    ASSERT_EQ(texels.size(), field.size() * 4);
    size_t wrong = 0;
    for (size_t i = 0; i < field.size(); ++i)
        wrong += texels[i * 4] != 255 || texels[i * 4 + 1] != 255 || texels[i * 4 + 2] != 255 ||
                 texels[i * 4 + 3] != field[i];
    EXPECT_EQ(wrong, 0u);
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
