#include "host/render/Bitmap.h"
#include "host/LogCapture.h"

#include <gtest/gtest.h>

#include <filesystem>

using namespace Host;
namespace fs = std::filesystem;

namespace {

fs::path Folder(const char* name) {
    fs::path dir = fs::path(ATOMROOM_BUILD_DIR) / "test-home" / "bitmap" / name;
    fs::remove_all(dir);
    fs::create_directories(dir);
    return dir;
}

// Every byte different from its neighbours, alpha included, so a dropped row, a swapped channel or a
// filter applied on the wrong byte shows.
Bitmap Pattern(int width, int height) {
    Bitmap b(width, height);
    for (size_t i = 0; i < b.pixels.size(); ++i)
        b.pixels[i] = uint8_t((i * 37 + i / 7) ^ (i >> 5));
    return b;
}

TEST(BitmapPngTest, WrittenFileReadsBackExactly) {
    fs::path dir = Folder("roundtrip");
    for (auto [w, h] : {std::pair{1, 1}, {3, 2}, {37, 5}, {720, 16}}) {
        Bitmap b = Pattern(w, h);
        std::string path = (dir / ("p" + std::to_string(w) + ".png")).string();
        ASSERT_TRUE(b.WritePng(path)) << w << "x" << h;
        auto back = Bitmap::Load(path);
        ASSERT_TRUE(back) << w << "x" << h;
        EXPECT_EQ(back->width, w);
        EXPECT_EQ(back->height, h);
        EXPECT_EQ(back->pixels, b.pixels) << w << "x" << h;
    }
}

TEST(BitmapPngTest, FailuresAreLoggedAndLeaveNoFile) {
    fs::path dir = Folder("failures");
    LogCapture log;
    EXPECT_FALSE(Pattern(2, 2).WritePng((dir / "missing" / "a.png").string()));
    EXPECT_FALSE(Bitmap().WritePng((dir / "empty.png").string()));
    EXPECT_FALSE(fs::exists(dir / "empty.png"));
    ASSERT_EQ(log.Errors().size(), 2u);
    EXPECT_NE(log.Errors()[0].find("missing/a.png"), std::string::npos) << log.Errors()[0];
}

// A full disk (found while writing or when the buffered rest goes out) is an error.
TEST(BitmapPngTest, FullDiskIsAnError) {
    if (!fs::exists("/dev/full")) GTEST_SKIP() << "no /dev/full";
    LogCapture log;
    EXPECT_FALSE(Pattern(64, 64).WritePng("/dev/full"));
    EXPECT_EQ(log.Errors().size(), 1u);
}

} // namespace
