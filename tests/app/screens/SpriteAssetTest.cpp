// Sprites by resource name: a description in sprites/ gives the texture its nine-slice border; without
// one, or with a broken one, the name is the whole texture.
#include "app/screens/SpriteAsset.h"

#include "app/AppTestSupport.h"
#include "host/Resources.h"
#include "host/render/Texture.h"
#include "host/ui/Graphic.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <random>

namespace {

// Gives each test its own content root on disk, with an 8 by 8 texture named frame and an empty
// sprites folder.
class SpriteAsset : public ::testing::Test {
protected:
    void SetUp() override {
        root = std::filesystem::temp_directory_path() /
               ("atomroom-sprites-" + std::to_string(std::random_device{}()));
        std::filesystem::create_directories(root / "sprites");
        std::filesystem::create_directories(root / "textures");
        ASSERT_TRUE(Host::Bitmap(8, 8, {1, 0, 0, 1}).WritePng((root / "textures" / "frame.png").string()));
        Host::Resources::SetContentRoot(root);
    }
    void TearDown() override {
        std::error_code ignored;
        // The error_code overload reports a folder that cannot be removed through its argument
        // instead of throwing, so leftovers do not fail a test.
        std::filesystem::remove_all(root, ignored);
    }
    void Describe(const std::string& name, const std::string& json) const {
        // The temporary stream is destroyed at the end of this statement, which flushes and closes
        // the file before the test loads it.
        std::ofstream(root / "sprites" / (name + ".json")) << json;
    }
    std::filesystem::path root;
};

TEST_F(SpriteAsset, ADescriptionGivesItsTextureABorder) {
    // The description's name differs from its texture's, which shows that the texture comes from
    // the JSON while the sprite keeps the name asked for.
    Describe("framed", R"({"texture": "frame", "border": [2, 3, 2, 3]})");
    auto sprite = LoadSpriteAsset("framed");
    ASSERT_TRUE(sprite);
    EXPECT_EQ(sprite->name, "framed");
    EXPECT_EQ(sprite->border, (Host::Vector4{2, 3, 2, 3}));
    auto texture = std::dynamic_pointer_cast<Host::Texture2D>(sprite->texture);
    ASSERT_TRUE(texture);
    EXPECT_FALSE(texture->isFallback());
    EXPECT_EQ(texture->width(), 8);
}

TEST_F(SpriteAsset, WithoutAUsableDescriptionTheNameIsTheWholeTexture) {
    // Two numbers where a border needs four make the description unusable; frame.png has the same
    // name, so the name alone still finds a texture.
    Describe("frame", R"({"texture": "frame", "border": [2, 3]})");
    AppTest::LogCapture log;
    auto sprite = LoadSpriteAsset("frame");
    ASSERT_TRUE(sprite);
    EXPECT_FALSE(sprite->hasBorder());
    EXPECT_FALSE(std::dynamic_pointer_cast<Host::Texture2D>(sprite->texture)->isFallback());
    ASSERT_EQ(log.Errors().size(), 1u);
    EXPECT_NE(log.Errors()[0].find("Sprite 'frame': sprites/frame.json"), std::string::npos)
        << log.Errors()[0];

    AppTest::LogCapture quiet;
    EXPECT_FALSE(LoadSpriteAsset("frame2")->hasBorder()); // no description: no complaint about one
    // There is no frame2 texture either, so other errors may turn up; only one naming sprites/
    // would be wrong.
    for (const std::string& error : quiet.Errors())
        EXPECT_EQ(error.find("sprites/"), std::string::npos) << error;
}

} // namespace
