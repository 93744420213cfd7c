/*
 * Packs bitmaps into square atlas pages and checks placement, copied bytes and change tracking.
 * The constructor takes the page size and the empty border kept around each region. Add returns
 * the region used, or nothing when the bitmap can't fit on a page, and opens pages as they are
 * needed. Versions and the dirty flag let a user of the atlas tell what changed.
 */
#include "services/text/GlyphAtlas.h"

#include <gtest/gtest.h>

#include <vector>

using Services::Text::AtlasRegion;
using Services::Text::GlyphAtlas;

namespace {

// The rows are packed tightly, so callers pass the width as the pitch.
std::vector<uint8_t> Filled(int width, int height, uint8_t value) {
    return std::vector<uint8_t>(static_cast<size_t>(width) * height, value);
}

// Regions also count as overlapping when they are closer than the padding. With padding 1, a
// region at x 1 and 8 wide allows a neighbour at 10, since 10 < 10 is false, but not at 9.
bool Overlap(const AtlasRegion& a, const AtlasRegion& b, int padding) {
    if (a.page != b.page) return false;
    return a.x < b.x + b.width + padding && b.x < a.x + a.width + padding && a.y < b.y + b.height + padding &&
           b.y < a.y + a.height + padding;
}

} // namespace

TEST(GlyphAtlas, CopiesRowsWithPitchIntoItsRegion) {
    GlyphAtlas atlas(64, 1);
    // 3x2 bitmap stored with a pitch of 4: the fourth byte of each row must not be copied.
    const uint8_t bitmap[] = {1, 2, 3, 99, 4, 5, 6, 99};
    auto region = atlas.Add(3, 2, bitmap, 4);
    ASSERT_TRUE(region);
    const auto& pixels = atlas.PagePixels(region->page);
    auto at = [&](int x, int y) { return pixels[static_cast<size_t>(y) * 64 + x]; };
    EXPECT_EQ(at(region->x, region->y), 1);
    EXPECT_EQ(at(region->x + 2, region->y), 3);
    EXPECT_EQ(at(region->x, region->y + 1), 4);
    EXPECT_EQ(at(region->x + 2, region->y + 1), 6);
    EXPECT_EQ(at(region->x + 3, region->y), 0);
    EXPECT_EQ(at(region->x - 1, region->y), 0) << "padding stays empty";
}

TEST(GlyphAtlas, RegionsNeverOverlapAndPagesOpenWhenFull) {
    GlyphAtlas atlas(128, 1);
    std::vector<AtlasRegion> regions;
    // Mixed heights as glyphs have; far more than one 128x128 page holds.
    for (int i = 0; i < 200; ++i) {
        // Widths run from 8 to 30 and heights from 10 to 38. At about 19 by 24 on average, 200
        // bitmaps need some 91,000 texels, while a page has 16,384.
        const int w = 8 + (i * 7) % 23, h = 10 + (i * 11) % 29;
        // The values 1 to 200 fit in a byte, differ for each region and are never the 0 of an
        // empty texel, so a stray write shows up below.
        auto pixels = Filled(w, h, static_cast<uint8_t>(i + 1));
        auto region = atlas.Add(w, h, pixels.data(), w);
        ASSERT_TRUE(region) << i;
        EXPECT_GE(region->x, 1);
        EXPECT_GE(region->y, 1);
        // The border must also fit on the right and bottom edges.
        EXPECT_LE(region->x + w + 1, 128);
        EXPECT_LE(region->y + h + 1, 128);
        regions.push_back(*region);
    }
    EXPECT_GT(atlas.pageCount(), 1);
    for (size_t i = 0; i < regions.size(); ++i)
        for (size_t j = i + 1; j < regions.size(); ++j)
            ASSERT_FALSE(Overlap(regions[i], regions[j], 1)) << i << " and " << j;
    // Every region still holds its own bytes: later additions wrote nowhere else.
    for (size_t i = 0; i < regions.size(); ++i) {
        const auto& r = regions[i];
        const auto& pixels = atlas.PagePixels(r.page);
        EXPECT_EQ(pixels[static_cast<size_t>(r.y) * 128 + r.x], static_cast<uint8_t>(i + 1));
        // The last texel of the last row, so with the check above both ends of the region are
        // covered.
        EXPECT_EQ(pixels[static_cast<size_t>(r.y + r.height - 1) * 128 + r.x + r.width - 1],
                  static_cast<uint8_t>(i + 1));
    }
}

TEST(GlyphAtlas, VersionsAndDirtyFlagTrackChanges) {
    // Without padding a bitmap as wide as the page still fits. Two of them need 40 rows and the
    // page has 32.
    GlyphAtlas atlas(32, 0);
    EXPECT_FALSE(atlas.dirty());
    EXPECT_EQ(atlas.pageCount(), 0);
    auto big = Filled(32, 20, 7);
    ASSERT_TRUE(atlas.Add(32, 20, big.data(), 32));
    EXPECT_TRUE(atlas.dirty());
    // Both versions are read before MarkClean, so the checks below also show that clearing the
    // flag doesn't touch the page's version.
    const uint64_t page0 = atlas.PageVersion(0), total = atlas.version();
    atlas.MarkClean();
    EXPECT_FALSE(atlas.dirty());

    // Does not fit below the first entry: opens page 1 and leaves page 0's version alone.
    auto region = atlas.Add(32, 20, big.data(), 32);
    ASSERT_TRUE(region);
    EXPECT_EQ(region->page, 1);
    EXPECT_TRUE(atlas.dirty());
    EXPECT_EQ(atlas.PageVersion(0), page0);
    EXPECT_GT(atlas.version(), total);
}

TEST(GlyphAtlas, RejectsBitmapsLargerThanAPageAndPlacesEmptyOnesForFree) {
    GlyphAtlas atlas(16, 1);
    auto pixels = Filled(15, 15, 1);
    EXPECT_FALSE(atlas.Add(15, 15, pixels.data(), 15)) << "15 + 2 padding exceeds 16";
    // A rejected bitmap leaves the atlas unchanged.
    EXPECT_FALSE(atlas.dirty());
    // An empty bitmap has no rows to read, so a null pointer is fine. It succeeds without opening
    // a page, unlike the rejection above.
    auto empty = atlas.Add(0, 5, nullptr, 0);
    ASSERT_TRUE(empty);
    EXPECT_EQ(empty->width, 0);
    EXPECT_EQ(atlas.pageCount(), 0);
}
