/*
 * Feeds TGA images to the reader and checks the decoded pixels or the refusal. Most images are
 * built in memory by MakeTGA and read through a string stream; ExpectPixel compares colours, and
 * TGAErrorOf turns a refusal into its message so that one table can cover the bad inputs. The path
 * overload is tried with temporary files and with textures of the corpus.
 */
#include "modelimport/TGALoader.h"

#include "TGAFiles.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>

using Halcyra::TGAError;
using Halcyra::TGALoader;
using Host::Color;

namespace {
std::shared_ptr<Host::Texture2D> Load(const std::string& bytes) {
    std::istringstream in(bytes);
    return TGALoader::LoadTGA(in);
}

// An empty result means that the bytes were accepted. Only TGAError is caught; another exception
// escapes and fails the calling test.
std::string TGAErrorOf(const std::string& bytes) {
    try {
        Load(bytes);
    } catch (const TGAError& e) {
        return e.what();
    }
    return "";
}

// The tolerance is below one 8-bit step (1/255 is about 0.004), so a channel that is off by one is
// noticed while float rounding is not.
void ExpectPixel(const Host::Texture2D& t, int x, int y, Color want) {
    Color c = t.GetPixel(x, y);
    EXPECT_NEAR(c.r, want.r, 1e-3) << x << "," << y;
    EXPECT_NEAR(c.g, want.g, 1e-3) << x << "," << y;
    EXPECT_NEAR(c.b, want.b, 1e-3) << x << "," << y;
    EXPECT_NEAR(c.a, want.a, 1e-3) << x << "," << y;
}
} // namespace

TEST(TGALoader, TwentyFourBitPixelsComeOutRedThenBlueAndOpaque) {
    // Pixels are stored blue, green, red: the bytes 0, 0, 255 are red.
    auto t = Load(MakeTGA({.width = 2, .height = 1}, {0, 0, 255, 255, 0, 0}));
    ASSERT_EQ(t->width(), 2);
    ASSERT_EQ(t->height(), 1);
    ExpectPixel(*t, 0, 0, {1, 0, 0, 1});
    ExpectPixel(*t, 1, 0, {0, 0, 1, 1});
}

TEST(TGALoader, ThirtyTwoBitAlphaIsKeptTransparentToo) {
    // The fourth byte is alpha. Colours must come through unscaled, even under alpha 0, so the
    // first pixel still has red 30/255.
    auto t = Load(MakeTGA({.width = 2, .height = 1, .bits = 32}, {10, 20, 30, 0, 40, 50, 60, 128}));
    ExpectPixel(*t, 0, 0, {30 / 255.f, 20 / 255.f, 10 / 255.f, 0});
    ExpectPixel(*t, 1, 0, {60 / 255.f, 50 / 255.f, 40 / 255.f, 128 / 255.f});
}

// File rows run bottom first by default: the first pixel read is the bottom-left one (the bitmap's
// last row). The origin bits turn that round.
TEST(TGALoader, RowsAndColumnsFollowTheOriginBits) {
    const std::vector<uint8_t> twoRows = {0,   0, 255, 0,   255, 0,
                                          255, 0, 0,   255, 255, 255}; // red green / blue white
    // Bit 0x20 turns the rows round and 0x10 the columns. With 0x10 the first pixel, red, lands at
    // the bottom right and green to its left; the second row lies above, with blue on the right
    // and white on the left.
    struct Case {
        uint8_t descriptor;
        Color topLeft, topRight, bottomLeft;
    } cases[] = {
        {0x00, {0, 0, 1, 1}, {1, 1, 1, 1}, {1, 0, 0, 1}}, // bottom-left origin
        {0x20, {1, 0, 0, 1}, {0, 1, 0, 1}, {0, 0, 1, 1}}, // top-left
        {0x10, {1, 1, 1, 1}, {0, 0, 1, 1}, {0, 1, 0, 1}}, // bottom-right
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(int(c.descriptor));
        auto t = Load(MakeTGA({.width = 2, .height = 2, .descriptor = c.descriptor}, twoRows));
        ExpectPixel(*t, 0, 0, c.topLeft);
        ExpectPixel(*t, 1, 0, c.topRight);
        // In the texture y counts downwards, so row 1 is the bottom one.
        ExpectPixel(*t, 0, 1, c.bottomLeft);
    }
}

TEST(TGALoader, ImageIdFieldIsSkipped) {
    // MakeTGA puts the text's length, 12, in the first header byte. A reader that ignored it would
    // take the letters "mad" for the pixel.
    auto t = Load(MakeTGA({.width = 1, .height = 1}, {0, 255, 0}, "made by hand"));
    ExpectPixel(*t, 0, 0, {0, 1, 0, 1});
}

// The colour-mapped and grey images have 8 bits as well, yet their type must be reported rather
// than their depth. Sizes are read as signed 16-bit numbers, hence the -4. The huge image would
// need 32767 x 32767 x 4 = 4,294,705,156 bytes, more than a signed 32-bit integer holds, and must
// still be found too short.
TEST(TGALoader, RefusesWhatItCannotRead) {
    struct Case {
        const char* what;
        std::string bytes;
        // Only a part of the expected text; it is searched for inside the message.
        const char* message;
    } cases[] = {
        {"16 bits", MakeTGA({.bits = 16}, {0, 0}), "TGA texture had non 32/24 bit depth."},
        {"8 bits", MakeTGA({.bits = 8}, {0}), "TGA texture had non 32/24 bit depth."},
        {"run-length", MakeTGA({.imageType = 10}, {0x80, 1, 2, 3}), "run-length encoded"},
        {"colour map", MakeTGA({.colourMapType = 1, .imageType = 1, .bits = 8}, {0}), "colour-mapped"},
        {"grey", MakeTGA({.imageType = 3, .bits = 8}, {0}), "image type 3"},
        {"zero width", MakeTGA({.width = 0}, {}), "size of 0 x 1"},
        {"negative height", MakeTGA({.height = -4}, {}), "size of 1 x -4"},
        {"short pixels", MakeTGA({.width = 2, .height = 2}, {1, 2, 3, 4, 5, 6}), "too short"},
        {"huge size, tiny file", MakeTGA({.width = 32767, .height = 32767, .bits = 32}, {1, 2, 3, 4}),
         "too short"},
        {"header cut", std::string(10, '\0'), "ended inside its header"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_NE(TGAErrorOf(c.bytes).find(c.message), std::string::npos) << TGAErrorOf(c.bytes);
    }
}

TEST(TGALoader, FileErrorsNameTheFile) {
    auto missing = std::filesystem::temp_directory_path() / "no-such-texture.tga";
    try {
        TGALoader::LoadTGA(missing.string());
        FAIL() << "no error";
    } catch (const TGAError& e) {
        EXPECT_NE(std::string(e.what()).find("no-such-texture.tga"), std::string::npos);
    }

    auto path = std::filesystem::temp_directory_path() / "tgaloader-test-16bit.tga";
    {
        // The stream lives in its own block so that it is closed, and the bytes are on disk,
        // before the file is loaded.
        std::ofstream out(path, std::ios::binary);
        out << MakeTGA({.bits = 16}, {0, 0});
    }
    try {
        TGALoader::LoadTGA(path.string());
        FAIL() << "no error";
    } catch (const TGAError& e) {
        // An error in the content has to keep the reader's own message and gain the file name.
        EXPECT_NE(std::string(e.what()).find("TGA texture had non 32/24 bit depth."), std::string::npos);
        EXPECT_NE(std::string(e.what()).find(path.filename().string()), std::string::npos);
    }
    std::filesystem::remove(path);
}

TEST(TGALoader, ReadsTheStreamFromItsBeginning) {
    std::istringstream in(MakeTGA({.width = 1, .height = 1}, {255, 0, 0}));
    // Leaves the position inside the 18-byte header; the loader has to go back to the start by
    // itself.
    in.seekg(7);
    ExpectPixel(*TGALoader::LoadTGA(in), 0, 0, {0, 0, 1, 1});
}

TEST(TGALoader, ReadsTheCorpusTextures) {
    const char* files[] = {"/usr/share/assimp/models/Collada/duckCM.tga",
                           "/usr/share/assimp/models/SMD/holygrail.tga"};
    if (!std::filesystem::exists(files[0])) GTEST_SKIP() << "assimp-testmodels is not installed";
    for (const char* f : files) {
        // A refusal would throw and fail the test, so the sizes are all that is left to check.
        auto t = TGALoader::LoadTGA(f);
        EXPECT_GT(t->width(), 0) << f;
        EXPECT_GT(t->height(), 0) << f;
    }
}
