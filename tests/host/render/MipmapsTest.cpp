#include "host/render/Mipmaps.h"

#include <gtest/gtest.h>

#include <utility>

#include <vector>

using namespace Host;

namespace {

// A picture whose red channel holds the given values, row by row; the other channels hold fixed marks.
Bitmap RedPicture(int width, int height, const std::vector<int>& red) {
    Bitmap b;
    b.width = width;
    b.height = height;
    for (int v : red)
        b.pixels.insert(b.pixels.end(), {uint8_t(v), 10, 200, 255});
    return b;
}

std::vector<int> Red(const Bitmap& b) {
    std::vector<int> out;
    for (size_t i = 0; i < b.pixels.size(); i += 4)
        out.push_back(b.pixels[i]);
    return out;
}

struct HalveCase {
    const char* name;
    int width, height;
    std::vector<int> red;
    int outWidth, outHeight;
    std::vector<int> outRed;
};

const HalveCase Cases[] = {
    // Each block's mean, rounded: (0+1+2+3)/4 = 1.5 -> 2; (4+4+4+5)/4 = 4.25 -> 4.
    {"EvenSides", 4, 2, {0, 1, 4, 4, 2, 3, 4, 5}, 2, 1, {2, 4}},
    // The last column and row of an odd picture are dropped, as the level sizes round down.
    {"OddSides", 3, 3, {8, 8, 99, 8, 8, 99, 99, 99, 99}, 1, 1, {8}},
    {"OneRow", 4, 1, {0, 255, 100, 101}, 2, 1, {128, 101}},
    {"OneColumn", 1, 4, {0, 255, 100, 101}, 1, 2, {128, 101}},
    {"OnePixel", 1, 1, {77}, 1, 1, {77}},
    // Rows stay apart: a block never mixes rows from two blocks.
    {"TallerThanWide", 2, 4, {0, 0, 0, 0, 200, 200, 200, 200}, 1, 2, {0, 200}},
};

class HalveBoxTest : public ::testing::TestWithParam<HalveCase> {};

TEST_P(HalveBoxTest, AveragesEachBlock) {
    const HalveCase& c = GetParam();
    Bitmap half = HalveBox(RedPicture(c.width, c.height, c.red));
    EXPECT_EQ(half.width, c.outWidth);
    EXPECT_EQ(half.height, c.outHeight);
    EXPECT_EQ(Red(half), c.outRed);
    for (size_t i = 0; i < half.pixels.size(); i += 4) { // uniform channels stay exactly as they were
        EXPECT_EQ(half.pixels[i + 1], 10);
        EXPECT_EQ(half.pixels[i + 2], 200);
        EXPECT_EQ(half.pixels[i + 3], 255);
    }
}

INSTANTIATE_TEST_SUITE_P(Mipmaps, HalveBoxTest, ::testing::ValuesIn(Cases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(MipmapsTest, ChainRunsDownToOnePixel) {
    EXPECT_EQ(MipLevelCount(1, 1), 1);
    EXPECT_EQ(MipLevelCount(2, 1), 2);
    EXPECT_EQ(MipLevelCount(256, 256), 9);
    EXPECT_EQ(MipLevelCount(300, 17), 9); // 300 150 75 37 18 9 4 2 1
    Bitmap level(300, 17);
    for (int i = 1; i < MipLevelCount(300, 17); ++i)
        level = HalveBox(level);
    EXPECT_EQ(level.width, 1);
    EXPECT_EQ(level.height, 1);
}

// The turned halving is the halving of the turned picture, odd sides and sides of 1 included.
TEST(MipmapsTest, TurnedHalvingHalvesThePictureTurned) {
    for (auto [w, h] : {std::pair{6, 4}, {5, 3}, {7, 1}, {1, 5}, {2, 2}}) {
        Bitmap picture(w, h);
        for (size_t i = 0; i < picture.pixels.size(); ++i)
            picture.pixels[i] = uint8_t(i * 37 % 251);
        Bitmap turned = picture;
        turned.FlipVertically();
        EXPECT_EQ(HalveBoxTurned(picture).pixels, HalveBox(turned).pixels) << w << "x" << h;
    }
    EXPECT_TRUE(HalveBoxTurned(Bitmap{}).empty());
}

TEST(MipmapsTest, EmptyPictureGivesEmptyLevel) {
    EXPECT_TRUE(HalveBox(Bitmap{}).empty());
}

} // namespace
