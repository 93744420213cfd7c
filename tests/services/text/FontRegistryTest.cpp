/*
 * Looks fonts up by resource name, alias or file name and checks the font returned, its fallbacks
 * and the errors logged. The registry is reached through static calls, and nothing here undoes a
 * Register or AddSearchDirectory call. The tests that replace families therefore come after those
 * that expect the usual default font.
 */
#include "services/text/FontRegistry.h"

#include "LogCapture.h"

#include <gtest/gtest.h>

#include <filesystem>

using namespace Services::Text;
using TextTests::LogCapture;

namespace {

// Drops the directory, so the expectations name only the font file.
std::string FileName(const std::shared_ptr<Font>& font) {
    return std::filesystem::path(font->path()).filename().string();
}

std::vector<std::string> FallbackNames(const std::shared_ptr<Font>& font) {
    std::vector<std::string> names;
    for (const auto& f : font->fallbacks())
        names.push_back(f->name());
    return names;
}

} // namespace

// One LogCapture covers every lookup in the table, so a single error from a name, a bold variant
// or a fallback fails the test.
TEST(FontRegistry, ResourceNamesMapToTheirFilesAndFallbacks) {
    struct Case {
        const char* name;
        const char* file;
        const char* boldFile;
        std::vector<std::string> fallbacks;
    } cases[] = {
        {"NotoSans-Regular SDF",
         "NotoSans-Regular.ttf",
         "NotoSans-Bold.ttf",
         {"NotoSansArabic-Regular", "DejaVuSans"}},
        {"CONSOLA",
         "DejaVuSansMono.ttf",
         "DejaVuSansMono-Bold.ttf",
         {"NotoSansArabic-Regular", "DejaVuSans"}},
        {"NotoSansArabic-Regular", "NotoSansArabic-Regular.ttf", "NotoSansArabic-Bold.ttf", {}},
        {"DejaVuSans", "DejaVuSans.ttf", "DejaVuSans-Bold.ttf", {}},
    };
    LogCapture log;
    for (const auto& c : cases) {
        auto font = FontRegistry::Get(c.name);
        ASSERT_TRUE(font) << c.name;
        // The font carries the name it was registered under, not the name of the file behind it:
        // CONSOLA stays CONSOLA although it loads DejaVuSansMono.ttf.
        EXPECT_EQ(font->name(), c.name);
        EXPECT_EQ(FileName(font), c.file) << c.name;
        auto bold = font->StyleVariant(FontStyle::Bold);
        ASSERT_TRUE(bold) << c.name;
        EXPECT_EQ(FileName(bold), c.boldFile);
        EXPECT_EQ(FallbackNames(font), c.fallbacks) << c.name;
    }
    EXPECT_TRUE(log.Errors().empty());
    // Shared: a fallback is the same font as the one asked for by name.
    EXPECT_EQ(FontRegistry::Get("NotoSans-Regular SDF")->fallbacks()[0],
              FontRegistry::Get("NotoSansArabic-Regular"));
}

// Comparing shared pointers checks identity, so an alias or another casing must give the very same
// Font object, not a second load of the file.
TEST(FontRegistry, AliasesAndCaseFindTheSameFont) {
    auto noto = FontRegistry::Default();
    ASSERT_TRUE(noto);
    EXPECT_EQ(noto->name(), "NotoSans-Regular SDF");
    for (const char* alias : {"notosans-regular sdf", "arial", "Arial", "Noto Sans"})
        EXPECT_EQ(FontRegistry::Get(alias), noto) << alias;
    EXPECT_EQ(FontRegistry::Get("monospace"), FontRegistry::Get("CONSOLA"));
}

TEST(FontRegistry, MissingFontLogsOneErrorAndFallsBackToTheDefault) {
    LogCapture log;
    auto font = FontRegistry::Get("NoSuchFont");
    EXPECT_EQ(font, FontRegistry::Default());
    // The second request gives the same font without a second error, which the count below
    // confirms.
    EXPECT_EQ(FontRegistry::Get("NoSuchFont"), font);
    ASSERT_EQ(log.Errors().size(), 1u);
    EXPECT_EQ(log.Errors()[0],
              "FontRegistry::Get: font \"NoSuchFont\" not found; using \"NotoSans-Regular SDF\"");
    EXPECT_FALSE(FontRegistry::Find("NoSuchFont"));
    EXPECT_EQ(log.Errors().size(), 1u) << "Find does not log";
}

// The family is known but its file is not, so the message also names the file. The capture starts
// after Register, so it holds just what Get logs.
TEST(FontRegistry, FamilyWhoseFileIsMissingFallsBackAndSaysSo) {
    FontRegistry::Register({"Broken", "NoSuchFile.ttf", "", "", "", {}, {}});
    LogCapture log;
    auto font = FontRegistry::Get("Broken");
    ASSERT_TRUE(font);
    EXPECT_EQ(font->name(), "NotoSans-Regular SDF");
    ASSERT_EQ(log.Errors().size(), 1u);
    EXPECT_EQ(log.Errors()[0],
              "FontRegistry::Get: font \"Broken\" not found (no file \"NoSuchFile.ttf\" on the font "
              "path); using \"NotoSans-Regular SDF\"");
}

// Get can't fall back to the default when the default itself is broken, so the font comes from
// that family's own fallback list.
TEST(FontRegistry, DefaultMissingUsesItsFallbackAndNamesIt) {
    FontRegistry::Register({FontRegistry::kDefaultFont, "NoSuchFile.ttf", "", "", "", {"DejaVuSans"}, {}});
    LogCapture log;
    auto font = FontRegistry::Default();
    ASSERT_TRUE(font);
    EXPECT_EQ(font->name(), "DejaVuSans");
    ASSERT_EQ(log.Errors().size(), 1u);
    EXPECT_NE(log.Errors()[0].find("\"NotoSans-Regular SDF\""), std::string::npos);
}

// The font is copied under a new name into a subfolder, so finding it shows that the search goes
// below the added directory.
TEST(FontRegistry, FindsFontFilesByNameOnTheSearchPath) {
    const auto directory = std::filesystem::temp_directory_path() / "FontRegistryTestFonts";
    std::filesystem::create_directories(directory / "nested");
    std::filesystem::copy_file("/usr/share/fonts/truetype/dejavu/DejaVuSerif.ttf",
                               directory / "nested" / "MyLabelFont.ttf",
                               std::filesystem::copy_options::overwrite_existing);
    FontRegistry::AddSearchDirectory(directory.string());

    // Matching ignores case, but the result is spelled as on disk.
    EXPECT_EQ(FontRegistry::FindFile("mylabelfont.TTF"), (directory / "nested" / "MyLabelFont.ttf").string());
    auto font = FontRegistry::Find("MyLabelFont");
    ASSERT_TRUE(font);
    EXPECT_EQ(font->name(), "MyLabelFont");
    ASSERT_EQ(font->fallbacks().size(), 1u);
    EXPECT_EQ(font->fallbacks()[0], FontRegistry::Default()) << "file fonts fall back like the default";
    // Resource names are not paths.
    EXPECT_FALSE(FontRegistry::Find("nested/MyLabelFont"));
    // This file exists, having been copied above, so the null result comes from the name being a
    // path and not from a missing file.
    EXPECT_FALSE(FontRegistry::Find("/usr/share/fonts/truetype/dejavu/DejaVuSerif.ttf"));
    std::filesystem::remove_all(directory);
}
