// Pictures by name from the content folder: the size is known at once, the pixels are decoded when first
// wanted, and a file that does not decode shows the grey and white squares with one error.
#include "host/LogCapture.h"
#include "host/Resources.h"
#include "host/render/Texture.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>

using namespace Host;
namespace fs = std::filesystem;

namespace {

class TextureLoadTest : public ::testing::Test {
protected:
    void SetUp() override {
        // A folder of its own: ctest runs the tests side by side.
        root = fs::path(ATOMROOM_BUILD_DIR) / "test-home" / "texture-load" /
               ::testing::UnitTest::GetInstance()->current_test_info()->name();
        fs::remove_all(root);
        fs::create_directories(root / "textures");
        picture = Bitmap(5, 3);
        for (size_t i = 0; i < picture.pixels.size(); ++i)
            picture.pixels[i] = uint8_t(i * 11);
        ASSERT_TRUE(picture.WritePng((root / "textures" / "good.png").string()));
        Resources::SetContentRoot(root);
    }
    void TearDown() override { Resources::SetContentRoot(previous); }

    // The good file cut short: its header (the size) intact, its pixel data gone.
    void WriteCut(const char* name) {
        std::ifstream in(root / "textures" / "good.png", std::ios::binary);
        std::string bytes((std::istreambuf_iterator<char>(in)), {});
        std::ofstream(root / "textures" / name, std::ios::binary) << bytes.substr(0, 40);
    }

    fs::path previous = Resources::ContentRoot();
    fs::path root;
    Bitmap picture;
};

TEST_F(TextureLoadTest, SizeAtOncePixelsWhenWanted) {
    LogCapture log;
    auto texture = Texture2D::Load("good");
    EXPECT_EQ(texture->width(), 5);
    EXPECT_EQ(texture->height(), 3);
    EXPECT_EQ(texture->pixels().pixels, picture.pixels);
    EXPECT_FALSE(texture->isFallback());
    EXPECT_EQ(Texture2D::Load("good.png"), Texture2D::Load("good.png")); // one texture a name
    EXPECT_TRUE(log.Errors().empty());
}

TEST_F(TextureLoadTest, ChangingAPixelKeepsTheFileInTheOthers) {
    auto texture = Texture2D::Load("good.png");
    const uint32_t before = texture->version();
    texture->SetPixel(0, 0, {1, 1, 1, 1});
    texture->Apply();
    EXPECT_NE(texture->version(), before);
    Bitmap expected = picture;
    expected.SetPixel(0, 0, {1, 1, 1, 1});
    EXPECT_EQ(texture->pixels().pixels, expected.pixels);
}

// Once on the GPU a file's picture lets its pixels go and decodes them again when read; a picture
// changed since, or made in memory, keeps them.
TEST_F(TextureLoadTest, UploadedFilePicturesLetTheirPixelsGo) {
    auto texture = Texture2D::Load("good");
    EXPECT_FALSE(texture->holdsPixels()) << "not decoded before it is wanted";
    EXPECT_EQ(texture->pixels().pixels, picture.pixels);
    const uint32_t version = texture->version();
    texture->ReleaseDecoded();
    EXPECT_FALSE(texture->holdsPixels());
    EXPECT_FALSE(texture->isFallback());
    EXPECT_EQ(texture->GetPixel(4, 2), picture.GetPixel(4, 2));
    EXPECT_EQ(texture->pixels().pixels, picture.pixels);
    EXPECT_EQ(texture->version(), version) << "nothing to upload again";

    texture->SetPixel(0, 0, {1, 1, 1, 1});
    texture->ReleaseDecoded();
    EXPECT_TRUE(texture->holdsPixels());
    EXPECT_EQ(texture->GetPixel(0, 0), (Color{1, 1, 1, 1}));
    auto made = std::make_shared<Texture2D>(picture);
    made->ReleaseDecoded();
    EXPECT_EQ(made->pixels().pixels, picture.pixels);
}

TEST_F(TextureLoadTest, AFileThatDoesNotDecodeShowsSquaresWithOneError) {
    WriteCut("cut.png");
    LogCapture log;
    auto texture = Texture2D::Load("cut");
    EXPECT_TRUE(log.Errors().empty()); // the header alone was read
    EXPECT_EQ(texture->width(), 5);
    EXPECT_TRUE(texture->isFallback());
    EXPECT_EQ(texture->pixels().width, 64);
    EXPECT_EQ(texture->width(), 64);
    EXPECT_EQ(texture->GetPixel(0, 0).r, Texture2D::Checker()->GetPixel(0, 0).r);
    texture->pixels();
    ASSERT_EQ(log.Errors().size(), 1u);
    EXPECT_NE(log.Errors()[0].find("Texture not found: \"cut\" (content/textures/cut.png"), std::string::npos)
        << log.Errors()[0];
}

TEST_F(TextureLoadTest, NoPictureAtAllIsTheSharedCheckerAtOnce) {
    std::ofstream(root / "textures" / "text.png") << "not a picture";
    LogCapture log;
    EXPECT_EQ(Texture2D::Load("text"), Texture2D::Checker());
    EXPECT_EQ(Texture2D::Load("absent"), Texture2D::Checker());
    EXPECT_EQ(log.Errors().size(), 2u);
}

} // namespace
