/*
 * Checks how resource names are turned into files under a content folder. Each test gets a fresh
 * temporary folder, set as the content root, and a file beside it that lookups must not reach.
 * Names are relative to the root; failures come back as empty results plus a logged error, except
 * from Exists, which stays silent. The later tests cover how the root itself is chosen: an
 * explicit setting first, then the environment variable, then a search upwards from the
 * executable.
 */
#include "host/Resources.h"

#include "LogCapture.h"
#include "host/World.h"
#include "support/WriteFile.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <optional>
#include <random>

namespace fs = std::filesystem;

namespace {

// A content folder of its own, with a secret file beside it that no resource name may reach.
class ResourcesTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The random number keeps test processes that run at the same time out of each other's
        // folders, which matters because TearDown deletes the whole tree.
        base = fs::temp_directory_path() / ("atomroom-resources-" + std::to_string(std::random_device{}()));
        root = base / "content";
        WriteFile(root / "shaders" / "UIRipple.frag", "void main() {}\n");
        WriteFile(root / "top.txt", "top");
        WriteFile(base / "secret.txt", "secret");
        Host::Resources::SetContentRoot(root);
    }
    void TearDown() override { fs::remove_all(base); }

    fs::path base;
    fs::path root;
};

TEST_F(ResourcesTest, FindsAndReadsByRelativeName) {
    LogCapture log;
    EXPECT_EQ(Host::Resources::ContentRoot(), root);
    EXPECT_EQ(Host::Resources::Find("shaders/UIRipple.frag"), root / "shaders" / "UIRipple.frag");
    // A leading "./" and a doubled slash are normalised away, so this spelling gives the same path
    // as the plain one above.
    EXPECT_EQ(Host::Resources::Find("./shaders//UIRipple.frag"), root / "shaders" / "UIRipple.frag");
    EXPECT_EQ(Host::Resources::ReadText("shaders/UIRipple.frag"), "void main() {}\n");
    EXPECT_TRUE(Host::Resources::Exists("top.txt"));
    EXPECT_TRUE(log.lines.empty());
}

TEST_F(ResourcesTest, ReadBytesKeepsEveryByte) {
    // The length is passed explicitly because the first byte is zero and would end a C string at
    // once. The line-end and control bytes would show up any text-mode translation.
    const std::string bytes("\x00\xFF\r\n\x1A end", 8);
    WriteFile(root / "blob.bin", bytes);
    auto read = Host::Resources::ReadBytes("blob.bin");
    ASSERT_TRUE(read);
    EXPECT_EQ(std::string(read->begin(), read->end()), bytes);
    WriteFile(root / "empty.txt", "");
    // An empty file is a success: the result holds an empty string, which differs from the empty
    // optional of a failed read.
    EXPECT_EQ(Host::Resources::ReadText("empty.txt"), "");
}

TEST_F(ResourcesTest, NamesLeavingTheContentFolderAreRefused) {
    const std::string_view names[] = {
        "../secret.txt",
        "shaders/../../secret.txt",
        "shaders/../top.txt", // inside, but ".." is never part of a resource name
        "..",
        "shaders/..",
        "",
    };
    const std::string absolute = (base / "secret.txt").string();
    // The length of 21 is 7 for "top.txt", 1 for the zero byte and 13 for the rest. Cut at the
    // zero byte, the name would match a file that exists, so it must be refused whole.
    const std::string withNul("top.txt\0../secret.txt", 21);
    // The vector holds views only, so the two strings above must outlive the loop.
    std::vector<std::string_view> all(std::begin(names), std::end(names));
    all.push_back(absolute);
    all.push_back(withNul);
    for (std::string_view name : all) {
        SCOPED_TRACE(std::string(name));
        LogCapture log;
        EXPECT_FALSE(Host::Resources::Find(name));
        EXPECT_FALSE(Host::Resources::ReadText(name));
        EXPECT_FALSE(Host::Resources::ReadBytes(name));
        EXPECT_FALSE(Host::Resources::Exists(name));
        auto errors = log.Texts(Host::LogType::Error);
        ASSERT_EQ(errors.size(), 3u); // one for each of Find, ReadText, ReadBytes; none for Exists
        EXPECT_EQ(errors[0].rfind("Resources: refused \"", 0), 0u) << errors[0];
    }
    // The error spells out control bytes rather than cutting the name short.
    LogCapture log;
    // The result is ignored, as this call is made only for its log line.
    Host::Resources::Find(withNul);
    EXPECT_NE(log.lines.at(0).text.find("top.txt\\x00../secret.txt"), std::string::npos) << log.lines[0].text;
}

TEST_F(ResourcesTest, MissingResourceLogsOneErrorNamingIt) {
    struct Row {
        const char* name;
        const char* error;
    };
    // The last row goes through a file as if it were a folder, which counts as not found. The
    // second names a real folder, which exists but cannot be read as a resource.
    const Row rows[] = {
        {"shaders/Missing.frag", "not found in"},
        {"shaders", "is a folder, not a resource"},
        {"top.txt/inner", "not found in"},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.name);
        LogCapture log;
        EXPECT_FALSE(Host::Resources::ReadText(r.name));
        // Exists adds no message, so the single error counted below comes from ReadText.
        EXPECT_FALSE(Host::Resources::Exists(r.name));
        auto errors = log.Texts(Host::LogType::Error);
        ASSERT_EQ(errors.size(), 1u);
        EXPECT_NE(errors[0].find(std::string("\"") + r.name + "\""), std::string::npos) << errors[0];
        EXPECT_NE(errors[0].find(r.error), std::string::npos) << errors[0];
    }
}

TEST_F(ResourcesTest, ContentRootFromSettingEnvironmentOrExecutable) {
    const char* saved = std::getenv("ATOMROOM_CONTENT");
    // Copied into a string because the setenv and unsetenv calls below may invalidate the pointer
    // that getenv returned.
    const std::optional<std::string> previous = saved ? std::optional<std::string>(saved) : std::nullopt;
    fs::path other = base / "other";
    WriteFile(other / "only-here.txt", "other");

    setenv("ATOMROOM_CONTENT", other.c_str(), 1);
    Host::Resources::SetContentRoot(root); // the setting wins over the environment
    EXPECT_EQ(Host::Resources::ContentRoot(), root);
    Host::World::Reset(); // forgets the setting
    EXPECT_EQ(Host::Resources::ContentRoot(), other);
    EXPECT_EQ(Host::Resources::ReadText("only-here.txt"), "other");

    unsetenv("ATOMROOM_CONTENT");
    Host::World::Reset();
    // Tests run from inside the source tree, whose "content" folder is found from the executable up.
    fs::path found = Host::Resources::ContentRoot();
    EXPECT_EQ(found.filename(), "content");
    EXPECT_TRUE(fs::is_directory(found));
    // Compares the folders themselves, not their spelling, so links or a differently written
    // source path do not matter.
    EXPECT_TRUE(fs::equivalent(found, fs::path(ATOMROOM_SOURCE_DIR) / "content"));

    LogCapture log;
    Host::Resources::SetContentRoot(base / "absent");
    // A root that does not exist is still kept and returned. It does not fall back to another
    // source, and the mistake shows as one logged error.
    EXPECT_EQ(Host::Resources::ContentRoot(), base / "absent");
    EXPECT_EQ(log.Texts(Host::LogType::Error).size(), 1u); // said once, at resolution
    EXPECT_FALSE(Host::Resources::Find("top.txt"));

    // If the variable was unset at the start, nothing is left to restore, because the test has
    // already removed it.
    if (previous) setenv("ATOMROOM_CONTENT", previous->c_str(), 1);
}

TEST_F(ResourcesTest, ContentFolderAboveWalksUp) {
    fs::create_directories(base / "a" / "b" / "c");
    // A plain file with the right name must be passed over, so the search from c goes on past b
    // and stops at the folder in a.
    WriteFile(base / "a" / "b" / "content", "a file, not a folder");
    fs::create_directories(base / "a" / "content");
    EXPECT_EQ(Host::Resources::ContentFolderAbove(base / "a" / "b" / "c"), base / "a" / "content");
    // The empty last part leaves a trailing slash on the path, which must not change the result.
    EXPECT_EQ(Host::Resources::ContentFolderAbove(base / "a" / "b" / "c" / ""), base / "a" / "content");
    EXPECT_EQ(Host::Resources::ContentFolderAbove(base), root); // its own "content" child
}

} // namespace
