/*
 * Saves rendered glyphs to a file and checks that a later cache or font reads them back, and that
 * damaged or outdated data isn't used. A GlyphCache writes its file when it is destroyed, so the
 * inner scopes decide when data reaches the disk. The identity string ties a file to one font
 * face. Each test points XDG_CACHE_HOME at its own folder before loading a font, which keeps the
 * user's real cache out of the results.
 */
#include "services/text/GlyphCache.h"

#include "services/text/Font.h"

#include "FontSupport.h"
#include "LogCapture.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <vector>

using namespace Services::Text;
using TextTests::GlyphOf;
using TextTests::kNotoSans;
using TextTests::LogCapture;
namespace fs = std::filesystem;

namespace {
// A cache folder of its own for each case, used as the user's cache home too (fonts find it there).
class GlyphCacheTest : public ::testing::Test {
protected:
    // The process id and test name keep runs in parallel apart, and a folder left over from an
    // earlier run is removed first. The old value is copied before setenv, which may invalidate
    // the pointer from getenv.
    void SetUp() override {
        const char* old = std::getenv("XDG_CACHE_HOME");
        m_oldHome = old ? old : "";
        m_home =
            fs::temp_directory_path() / ("GlyphCacheTest-" + std::to_string(getpid()) + "-" +
                                         ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(m_home);
        setenv("XDG_CACHE_HOME", m_home.c_str(), 1);
    }
    void TearDown() override {
        setenv("XDG_CACHE_HOME", m_oldHome.c_str(), 1);
        fs::remove_all(m_home);
    }
    // Has to match the folder a Font uses under the cache home, because one test looks here for
    // the file a font wrote.
    fs::path folder() const { return m_home / "atomroom" / "glyphs"; }
    fs::path m_home;
    std::string m_oldHome;
};

// Copies the region row by row without the rest of the page. The result doesn't depend on where
// the atlas placed the glyph and outlives the font.
std::vector<uint8_t> RegionBytes(const Font& font, const AtlasGlyph& g) {
    std::vector<uint8_t> out;
    const auto& page = font.atlas().PagePixels(g.region.page);
    for (int y = 0; y < g.region.height; ++y)
        for (int x = 0; x < g.region.width; ++x)
            out.push_back(page[size_t(g.region.y + y) * font.atlas().pageSize() + g.region.x + x]);
    return out;
}
} // namespace

TEST_F(GlyphCacheTest, SavedGlyphsComeBackInANewCacheWithTheirOffsetsAndBlanks) {
    const std::string identity = "face A";
    // 3 x 2 bitmap with rows 4 bytes apart: the padding byte must not be kept.
    const uint8_t pixels[] = {1, 2, 3, 99, 4, 5, 6, 99};
    {
        GlyphCache cache(folder(), identity);
        EXPECT_FALSE(cache.Find(7));
        cache.Put(7, 3, 2, -1, 12, pixels, 4);
        // A blank glyph is stored as well, so a later lookup can tell known to be empty from never
        // seen, as glyph 9 shows below.
        cache.Put(8, 0, 0, 0, 0, nullptr, 0);
        ASSERT_TRUE(cache.Find(7));
    } // saved here
    ASSERT_TRUE(fs::exists(GlyphCache(folder(), identity).file()));
    GlyphCache again(folder(), identity);
    auto g = again.Find(7);
    ASSERT_TRUE(g);
    EXPECT_EQ(g->width, 3);
    EXPECT_EQ(g->height, 2);
    EXPECT_EQ(g->left, -1);
    EXPECT_EQ(g->top, 12);
    // The stored rows are tight: 3 x 2 gives six bytes, without the 99s.
    EXPECT_EQ(std::vector<uint8_t>(g->pixels, g->pixels + 6), (std::vector<uint8_t>{1, 2, 3, 4, 5, 6}));
    auto blank = again.Find(8);
    ASSERT_TRUE(blank);
    EXPECT_TRUE(blank->blank());
    EXPECT_FALSE(again.Find(9));
    EXPECT_FALSE(GlyphCache(folder(), "face B").Find(7)) << "another face never matches";
}

TEST_F(GlyphCacheTest, DamagedFilesAreIgnoredLoggedAndWrittenAnew) {
    const std::string identity = "face A";
    const uint8_t pixels[] = {10, 20, 30, 40};
    fs::path file;
    {
        GlyphCache cache(folder(), identity);
        cache.Put(1, 2, 2, 0, 0, pixels, 2);
        file = cache.file();
    }
    std::ifstream in(file, std::ios::binary);
    const std::string good((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    in.close();
    // Guards the edits below, which index and cut the file's bytes.
    ASSERT_GT(good.size(), 20u);
    struct Case {
        const char* what;
        std::string bytes;
    };
    std::string flipped = good;
    // Flipping one bit keeps the length and the header intact, so the damage can be noticed only
    // by checking the content.
    flipped[flipped.size() - 2] ^= 0x40; // a pixel
    std::string wrongMagic = good;
    wrongMagic[0] = 'X';
    const Case cases[] = {{"truncated", good.substr(0, good.size() - 3)},
                          {"a flipped byte", flipped},
                          {"another format", wrongMagic},
                          {"empty", ""}};
    for (const Case& c : cases) {
        // The temporary stream closes at the end of this statement, so the damaged bytes are on
        // disk before the cache opens the file.
        std::ofstream(file, std::ios::binary | std::ios::trunc) << c.bytes;
        LogCapture log;
        {
            GlyphCache cache(folder(), identity);
            EXPECT_FALSE(cache.Find(1)) << c.what;
            // Checked after Find, so the test doesn't depend on whether the file is read on
            // construction or at the first lookup.
            EXPECT_TRUE(log.Has("Glyph cache: ")) << c.what;
        } // written anew, without the damaged glyph
        std::ifstream again(file, std::ios::binary);
        const std::string now((std::istreambuf_iterator<char>(again)), std::istreambuf_iterator<char>());
        // The cache's destructor has replaced the file by now, though nothing was put into it.
        EXPECT_NE(now, c.bytes) << c.what;
        EXPECT_FALSE(GlyphCache(folder(), identity).Find(1)) << c.what;
    }
}

TEST_F(GlyphCacheTest, AFontTakesItsGlyphsFromTheCacheOnItsNextLoad) {
    uint32_t glyphH = 0;
    std::vector<uint8_t> rendered;
    {
        auto font = Font::Load(kNotoSans);
        ASSERT_TRUE(font);
        glyphH = GlyphOf(*font, U'H');
        const AtlasGlyph& h = font->Glyph(glyphH);
        ASSERT_FALSE(h.blank);
        // The bytes are copied here because h refers into the font, which goes away at the end of
        // this scope.
        rendered = RegionBytes(*font, h);
    } // saved when the font goes
    std::vector<fs::path> files;
    for (const auto& entry : fs::directory_iterator(folder()))
        files.push_back(entry.path());
    ASSERT_EQ(files.size(), 1u);
    std::ifstream in(files[0], std::ios::binary);
    const std::string data((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    ASSERT_GT(data.size(), 12u);
    // The identity's length is stored in bytes 8 to 11, lowest byte first: 2C 01 00 00 gives 300.
    // The uint8_t casts stop bytes above 127 from turning negative, and the last byte is widened
    // so that the shift by 24 can't reach an int's sign bit.
    const uint32_t identityLength = uint8_t(data[8]) | uint8_t(data[9]) << 8 | uint8_t(data[10]) << 16 |
                                    uint32_t(uint8_t(data[11])) << 24;
    // Reading the identity from the file lets the test write a cache below that the font accepts
    // as its own.
    const std::string identity = data.substr(12, identityLength);

    // The next load gives the same glyph byte for byte.
    {
        auto font = Font::Load(kNotoSans);
        ASSERT_TRUE(font);
        const AtlasGlyph& h = font->Glyph(glyphH);
        ASSERT_FALSE(h.blank);
        EXPECT_EQ(RegionBytes(*font, h), rendered);
    }
    // And it does come from the file: other stored pixels for that glyph are what a load shows.
    fs::remove(files[0]);
    const std::vector<uint8_t> marked(4 * 3, 0xAB);
    // The key is the glyph index shifted left by two, with both low bits zero for a plain Glyph
    // call: index 43 gives 172. The temporary cache is destroyed at the end of the statement, so
    // the file is written before the font loads.
    GlyphCache(folder(), identity).Put(uint64_t(glyphH) << 2, 4, 3, 1, 2, marked.data(), 4);
    auto font = Font::Load(kNotoSans);
    ASSERT_TRUE(font);
    const AtlasGlyph& m = font->Glyph(glyphH);
    // A rendered H is far taller than 3 texels, so this size can only come from the stored entry.
    EXPECT_EQ(m.region.width, 4);
    EXPECT_EQ(m.region.height, 3);
    EXPECT_EQ(m.left, 1.0f);
    EXPECT_EQ(m.top, 2.0f);
    EXPECT_EQ(RegionBytes(*font, m), marked);
}

TEST_F(GlyphCacheTest, AChangedFontFileHasAnotherIdentity) {
    const fs::path copy = m_home / "Copy.ttf";
    // SetUp only removes the folder, so it has to be created before the copy.
    fs::create_directories(m_home);
    fs::copy_file(kNotoSans, copy);
    const std::string before = GlyphCache::Identity(copy.string(), 0, "freetype 2.12.1");
    ASSERT_FALSE(before.empty());
    EXPECT_NE(GlyphCache::Identity(copy.string(), 1, "freetype 2.12.1"), before) << "another face";
    EXPECT_NE(GlyphCache::Identity(copy.string(), 0, "freetype 2.13.0"), before) << "another rasterizer";
    // Only the modification time changes and the bytes stay the same, so the identity must include
    // that time.
    fs::last_write_time(copy, fs::last_write_time(copy) + std::chrono::seconds(5));
    EXPECT_NE(GlyphCache::Identity(copy.string(), 0, "freetype 2.12.1"), before) << "a newer file";
    // A file that can't be found has no identity, which is reported as an empty string.
    EXPECT_EQ(GlyphCache::Identity((m_home / "Missing.ttf").string(), 0, "freetype 2.12.1"), "");
}
