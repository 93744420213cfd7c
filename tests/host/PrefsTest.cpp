/*
 * Checks the preferences store against real files: what it loads, what Save writes, and what
 * survives damage, failed writes and a restart. Values live in memory after the first use reads
 * the file, and reach the disk only through Save. Most cases follow one path: set or write
 * something, Save, Relaunch to drop the memory, then read back. A LogCapture in scope counts the
 * errors and warnings, since reporting a problem once is part of the behaviour checked. The later
 * cases cover how the file's location is chosen from the environment and how an old file moves
 * there.
 */
#include "host/Prefs.h"

#include "LogCapture.h"
#include "host/World.h"
#include "support/WriteFile.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <fstream>
#include <limits>
#include <map>
#include <optional>
#include <random>
#include <sstream>
#include <sys/wait.h>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

// Reads in binary so that comparisons are exact to the byte. A file that cannot be opened gives an
// empty string, the same as an empty file.
std::string ReadFile(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

// Sorted, because a directory iterator gives its entries in no fixed order. Subfolders are listed
// by name but not entered.
std::vector<std::string> FolderEntries(const fs::path& dir) {
    std::vector<std::string> names;
    for (const auto& e : fs::directory_iterator(dir))
        names.push_back(e.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

// Each case gets its own folder and starts as a fresh process would.
class PrefsTest : public ::testing::Test {
protected:
    // The random folder name keeps runs at the same time apart, and SetPath keeps the cases away
    // from the user's own prefs.
    void SetUp() override {
        dir = fs::temp_directory_path() / ("atomroom-prefs-" + std::to_string(std::random_device{}()));
        fs::create_directories(dir);
        file = dir / "prefs.json";
        Host::Prefs::SetPath(file);
    }
    void TearDown() override { fs::remove_all(dir); }

    // What the next launch sees: memory gone, same file.
    void Relaunch() {
        Host::World::Reset();
        // Reset also forgets the path, so it must be set again; otherwise the next use would
        // resolve one from the environment.
        Host::Prefs::SetPath(file);
    }

    fs::path dir;
    fs::path file;
};

TEST_F(PrefsTest, RoundTripThroughFile) {
    Host::Prefs::SetInt("PREF_ELECTRON_DISPLAY", 1);
    Host::Prefs::SetInt("min", std::numeric_limits<int>::min());
    Host::Prefs::SetFloat("PREF_TIME_FACTOR", 0.1f);
    Host::Prefs::SetFloat("whole", 3.0f);
    Host::Prefs::SetFloat("tiny", 1e-38f);
    Host::Prefs::SetString("name", "Ünïcode \"quoted\" \\ {braces}");
    Host::Prefs::SetString("empty", "");
    ASSERT_TRUE(Host::Prefs::Save());
    // The float 0.1f widened to double prints as 0.10000000149011612. The file must hold the short
    // form, which still reads back as the same float.
    EXPECT_NE(ReadFile(file).find("\"PREF_TIME_FACTOR\": 0.1,"), std::string::npos) << ReadFile(file);

    Relaunch();
    EXPECT_EQ(Host::Prefs::GetInt("PREF_ELECTRON_DISPLAY"), 1);
    EXPECT_EQ(Host::Prefs::GetInt("min"), std::numeric_limits<int>::min());
    EXPECT_EQ(Host::Prefs::GetFloat("PREF_TIME_FACTOR"), 0.1f);
    EXPECT_EQ(Host::Prefs::GetFloat("whole"), 3.0f); // still a float, not an int
    // Lies below the smallest normal float, about 1.18e-38, so it also checks that subnormal
    // values survive the text form.
    EXPECT_EQ(Host::Prefs::GetFloat("tiny"), 1e-38f);
    EXPECT_EQ(Host::Prefs::GetString("name"), "Ünïcode \"quoted\" \\ {braces}");
    EXPECT_TRUE(Host::Prefs::HasKey("empty"));
    EXPECT_EQ(Host::Prefs::GetString("empty", "default"), "");
    EXPECT_EQ(FolderEntries(dir), std::vector<std::string>{"prefs.json"}); // no temporary left behind
}

TEST_F(PrefsTest, UnsavedChangesAreNotPersisted) {
    Host::Prefs::SetInt("a", 1);
    ASSERT_TRUE(Host::Prefs::Save());
    Host::Prefs::SetInt("a", 2);
    Host::Prefs::SetInt("b", 3);
    // Memory holds a = 2 and b = 3 at this point while the file still has only a = 1, and nothing
    // may write the difference on the way out.
    Relaunch();
    EXPECT_EQ(Host::Prefs::GetInt("a"), 1);
    EXPECT_FALSE(Host::Prefs::HasKey("b"));
}

TEST_F(PrefsTest, FileIsReadOnFirstUseAndKeptBySets) {
    WriteFile(file, R"({"kept": 5, "f": 2.5, "s": "text"})");
    Host::Prefs::SetInt("added", 6); // the first use loads the file before setting
    EXPECT_EQ(Host::Prefs::GetInt("kept"), 5);
    // Save writes the whole set of values. Had the first SetInt started from an empty store, this
    // would erase the three keys that were in the file.
    ASSERT_TRUE(Host::Prefs::Save());
    Relaunch();
    EXPECT_EQ(Host::Prefs::GetInt("kept"), 5);
    EXPECT_EQ(Host::Prefs::GetInt("added"), 6);
    EXPECT_EQ(Host::Prefs::GetFloat("f"), 2.5f);
    EXPECT_EQ(Host::Prefs::GetString("s"), "text");
}

TEST_F(PrefsTest, TypeMismatchGivesDefault) {
    WriteFile(file, R"({"i": 3, "f": 1.5, "s": "x"})");
    // Numbers are not converted between types: the stored integer 3 read as a float gives the
    // default 9.5, not 3.0.
    EXPECT_EQ(Host::Prefs::GetFloat("i", 9.5f), 9.5f);
    EXPECT_EQ(Host::Prefs::GetString("i", "d"), "d");
    EXPECT_EQ(Host::Prefs::GetInt("f", 7), 7);
    EXPECT_EQ(Host::Prefs::GetString("f", "d"), "d");
    EXPECT_EQ(Host::Prefs::GetInt("s", 7), 7);
    EXPECT_EQ(Host::Prefs::GetFloat("s", 9.5f), 9.5f);
    EXPECT_EQ(Host::Prefs::GetInt("missing", 4), 4);

    // Setting with another type replaces the value and its type.
    Host::Prefs::SetFloat("i", 0.5f);
    EXPECT_EQ(Host::Prefs::GetInt("i", -1), -1);
    EXPECT_EQ(Host::Prefs::GetFloat("i"), 0.5f);
    EXPECT_TRUE(Host::Prefs::HasKey("i"));
}

TEST_F(PrefsTest, DeleteKeyAndDeleteAll) {
    Host::Prefs::SetInt("a", 1);
    Host::Prefs::SetString("b", "2");
    ASSERT_TRUE(Host::Prefs::Save());
    Host::Prefs::DeleteKey("a");
    // Deleting a key that does not exist is allowed and changes nothing.
    Host::Prefs::DeleteKey("never there");
    EXPECT_FALSE(Host::Prefs::HasKey("a"));
    EXPECT_TRUE(Host::Prefs::HasKey("b"));
    Host::Prefs::DeleteAll();
    EXPECT_FALSE(Host::Prefs::HasKey("b"));
    ASSERT_TRUE(Host::Prefs::Save());
    Relaunch();
    EXPECT_FALSE(Host::Prefs::HasKey("a"));
    EXPECT_FALSE(Host::Prefs::HasKey("b"));
}

TEST_F(PrefsTest, NonFiniteFloatIsRefused) {
    Host::Prefs::SetFloat("f", 1.0f);
    LogCapture log;
    // JSON has no form for NaN or infinity. Each refused set logs one warning and leaves the store
    // as it was: "f" keeps 1.0 and "g" is not created.
    Host::Prefs::SetFloat("f", std::nanf(""));
    Host::Prefs::SetFloat("g", std::numeric_limits<float>::infinity());
    EXPECT_EQ(Host::Prefs::GetFloat("f"), 1.0f);
    EXPECT_FALSE(Host::Prefs::HasKey("g"));
    EXPECT_EQ(log.Texts(Host::LogType::Warning).size(), 2u);
    // What the prefs hold can always be saved and read back.
    ASSERT_TRUE(Host::Prefs::Save());
    Relaunch();
    EXPECT_EQ(Host::Prefs::GetFloat("f"), 1.0f);
}

TEST_F(PrefsTest, FailedWriteKeepsPreviousFile) {
    Host::Prefs::SetInt("a", 1);
    ASSERT_TRUE(Host::Prefs::Save());
    const std::string before = ReadFile(file);

    Host::Prefs::SetInt("a", 2);
    bool hookRan = false;
    // The hook is called when the temporary file is fully written but has not yet replaced the
    // real one. Returning false makes Save fail at that point, which must remove the temporary and
    // leave the old file as it was.
    Host::Prefs::SetWriteHook([&](const fs::path& temp) {
        hookRan = true;
        EXPECT_EQ(temp.parent_path(), dir); // same folder, so the rename cannot cross file systems
        EXPECT_NE(ReadFile(temp).find("\"a\": 2"), std::string::npos);
        EXPECT_EQ(ReadFile(file), before); // mid-write, the old file is untouched
        return false;
    });
    LogCapture log;
    EXPECT_FALSE(Host::Prefs::Save());
    EXPECT_TRUE(hookRan);
    EXPECT_EQ(ReadFile(file), before);
    EXPECT_EQ(FolderEntries(dir), std::vector<std::string>{"prefs.json"});
    auto errors = log.Texts(Host::LogType::Error);
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_NE(errors[0].find(file.string()), std::string::npos) << errors[0];
    EXPECT_EQ(Host::Prefs::GetInt("a"), 2); // memory keeps the new value for a later save

    Host::Prefs::SetWriteHook(nullptr);
    // No value is set between the failed save and this one, so the failure must not have made the
    // store treat a = 2 as already written.
    ASSERT_TRUE(Host::Prefs::Save());
    Relaunch();
    EXPECT_EQ(Host::Prefs::GetInt("a"), 2);
}

TEST_F(PrefsTest, UnwritableFolderFailsAndIsLogged) {
    // A plain file in the middle of the path stops folder creation even for root, which permission
    // bits would not.
    WriteFile(dir / "plain-file", "x");
    const fs::path blocked = dir / "plain-file" / "sub" / "prefs.json"; // its folder cannot be created
    Host::Prefs::SetPath(blocked);
    Host::Prefs::SetInt("a", 1);
    LogCapture log;
    EXPECT_FALSE(Host::Prefs::Save());
    auto errors = log.Texts(Host::LogType::Error);
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_NE(errors[0].find(blocked.string()), std::string::npos) << errors[0];
    EXPECT_EQ(Host::Prefs::GetInt("a"), 1);
}

TEST_F(PrefsTest, SaveCreatesMissingFolders) {
    const fs::path nested = dir / "a" / "b" / "prefs.json";
    Host::Prefs::SetPath(nested);
    Host::Prefs::SetInt("x", 1);
    ASSERT_TRUE(Host::Prefs::Save());
    EXPECT_TRUE(fs::is_regular_file(nested));
}

TEST_F(PrefsTest, CorruptFileIsLoggedOnceAndSetAside) {
    struct Row {
        const char* name;
        const char* contents;
        const char* problem; // part of the error text
    };
    const Row rows[] = {
        {"cut short", "{\n  \"a\": 1,\n", "line 3, column 1"},
        {"empty", "", "line 1, column 1"},
        {"not json", "\xff\xfe garbage", "byte 1"},
        {"array", "[1, 2]", "the top level is array"},
        {"number beyond double", "{\"a\": 1, \"b\": 1e3005}", "number overflow parsing '1e3005'"},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.name);
        Relaunch();
        // Frees the first name for the copy; with the previous row's copy still there, this one
        // would be saved under a numbered name.
        fs::remove(fs::path(file.string() + ".corrupt"));
        WriteFile(file, r.contents);
        LogCapture log;
        // This first read loads the file, reports the error and moves the file aside. The calls
        // after it work on an empty store and must not report again.
        EXPECT_EQ(Host::Prefs::GetInt("ok", 7), 7); // nothing from a corrupt file is used
        EXPECT_FALSE(Host::Prefs::HasKey("a"));
        Host::Prefs::SetInt("b", 2);
        auto errors = log.Texts(Host::LogType::Error);
        ASSERT_EQ(errors.size(), 1u);
        EXPECT_NE(errors[0].find(file.string()), std::string::npos) << errors[0];
        EXPECT_NE(errors[0].find(r.problem), std::string::npos) << errors[0];
        EXPECT_EQ(ReadFile(file.string() + ".corrupt"), r.contents);
        EXPECT_FALSE(fs::exists(file));

        ASSERT_TRUE(Host::Prefs::Save());
        Relaunch();
        EXPECT_EQ(Host::Prefs::GetInt("b"), 2);
        // Still the one error from the first load: the newly saved file reads back without
        // another.
        EXPECT_EQ(log.Texts(Host::LogType::Error).size(), 1u);
    }
}

TEST_F(PrefsTest, ValuesOfOtherTypesAreReportedAndKept) {
    WriteFile(file, R"({"ok": 1, "f": 0.5, "s": "x", "flag": true, "big": 3000000000, "nested": {"b": [1]},
                        "none": null, "huge": 1e300})");
    LogCapture log;
    // The first read loads the whole file and puts every value it cannot represent into a single
    // warning. 3000000000 is above the int limit of 2147483647, and 1e300 is above the float limit
    // of about 3.4e38. HasKey still answers true for such a key, while the getters give the
    // default.
    EXPECT_EQ(Host::Prefs::GetInt("ok"), 1);
    EXPECT_EQ(Host::Prefs::GetFloat("f"), 0.5f);
    EXPECT_EQ(Host::Prefs::GetString("s"), "x");
    EXPECT_EQ(Host::Prefs::GetInt("big", 7), 7);
    EXPECT_TRUE(Host::Prefs::HasKey("flag"));
    EXPECT_TRUE(log.Errors().empty());
    auto warnings = log.Warnings();
    ASSERT_EQ(warnings.size(), 1u);
    for (const char* key :
         {"\"flag\" (a boolean)", "\"big\" (an integer beyond 32 bits)", "\"nested\" (a object)",
          "\"none\" (a null)", "\"huge\" (a number beyond the float range)"})
        EXPECT_NE(warnings[0].find(key), std::string::npos) << key << " in " << warnings[0];
    EXPECT_FALSE(fs::exists(file.string() + ".corrupt"));

    Host::Prefs::SetInt("flag", 3); // a set replaces the unread value
    Host::Prefs::SetInt("n", 2);
    ASSERT_TRUE(Host::Prefs::Save());
    Relaunch();
    EXPECT_EQ(Host::Prefs::GetInt("flag"), 3);
    EXPECT_EQ(Host::Prefs::GetInt("n"), 2);
    // The unread values must go back into the file with their content intact, though the layout
    // may differ: 1e300 comes back as 1e+300. "flag" is not looked for, as it was replaced by 3.
    const std::string saved = ReadFile(file);
    for (const char* kept : {"\"big\": 3000000000", "\"b\": [", "\"none\": null", "\"huge\": 1e+300"})
        EXPECT_NE(saved.find(kept), std::string::npos) << kept << " in " << saved;
}

TEST_F(PrefsTest, EveryCorruptFileKeepsItsOwnCopy) {
    const std::string names[] = {".corrupt", ".corrupt-2", ".corrupt-3", ".corrupt-4", ".corrupt-5"};
    // Runs 0 to 4 fill the five names in order. Run 5 finds them taken and replaces the oldest
    // copy, "{ broken 0", and run 6 replaces "{ broken 1". From run 5 on the test does not fix
    // which name is used, so it finds the copy by its text.
    for (int run = 0; run < 7; ++run) {
        Relaunch();
        WriteFile(file, "{ broken " + std::to_string(run));
        LogCapture log;
        EXPECT_FALSE(Host::Prefs::HasKey("a"));
        const std::string text = "{ broken " + std::to_string(run);
        if (run < 5) {
            EXPECT_EQ(ReadFile(file.string() + names[run]), text);
        }
        // Distinct times, so "the oldest" is well defined.
        for (const auto& n : names)
            if (fs::exists(file.string() + n) && ReadFile(file.string() + n) == text)
                fs::last_write_time(file.string() + n,
                                    fs::file_time_type::clock::now() + std::chrono::seconds(run));
    }
    // Five copies at most: the two oldest made room for the two newest.
    std::vector<std::string> kept;
    for (const auto& n : names)
        kept.push_back(ReadFile(file.string() + n));
    // Sorted because the newest texts sit in reused names, so name order is no longer age order.
    std::sort(kept.begin(), kept.end());
    EXPECT_EQ(kept, (std::vector<std::string>{"{ broken 2", "{ broken 3", "{ broken 4", "{ broken 5",
                                              "{ broken 6"}));
    // Just the five copies: prefs.json itself was moved aside by the last load.
    EXPECT_EQ(FolderEntries(dir).size(), 5u);
}

TEST_F(PrefsTest, SaveWritesThroughASymbolicLink) {
    fs::create_directories(dir / "real");
    const fs::path target = dir / "real" / "prefs.json";
    WriteFile(target, R"({"a": 1})");
    fs::create_symlink(fs::path("real") / "prefs.json", file); // relative to the link's folder
    EXPECT_EQ(Host::Prefs::GetInt("a"), 1);
    Host::Prefs::SetInt("a", 2);
    // Renaming a temporary over the link would replace the link with a plain file and leave the
    // target old. Save has to follow the link and write in the target's folder, and must leave no
    // temporary there either.
    ASSERT_TRUE(Host::Prefs::Save());
    EXPECT_TRUE(fs::is_symlink(file));
    EXPECT_NE(ReadFile(target).find("\"a\": 2"), std::string::npos);
    EXPECT_EQ(FolderEntries(dir / "real"), std::vector<std::string>{"prefs.json"});
}

TEST_F(PrefsTest, TemporariesOfEndedRunsAreRemovedAtStart) {
    // Gets the id of a process that has certainly ended. The child leaves with _exit so that it
    // runs none of the test program's exit handlers, and waitpid reaps it, since an unreaped child
    // still counts as an existing process.
    pid_t ended = fork();
    if (ended == 0) _exit(0);
    ASSERT_GT(ended, 0);
    waitpid(ended, nullptr, 0);
    const std::string stale = "prefs.json.tmp-" + std::to_string(ended) + "-0-1";
    // The parent process outlives this test, so its id stands for another running writer whose
    // temporary must be kept.
    const std::string live = "prefs.json.tmp-" + std::to_string(getppid()) + "-0-1";
    const std::string mine = "prefs.json.tmp-" + std::to_string(getpid()) + "-0-1";
    for (const auto& name : {stale, live, mine, std::string("other.json.tmp-1-0-1")})
        WriteFile(dir / name, "{}");
    WriteFile(file, R"({"a": 1})");
    // The path was set before these files existed, so the cleanup happens on this first read. Only
    // the temporary of the ended process goes; the one that belongs to other.json stays because
    // its name does not match this prefs file.
    EXPECT_EQ(Host::Prefs::GetInt("a"), 1);
    std::vector<std::string> expected = {"other.json.tmp-1-0-1", "prefs.json", live, mine};
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(FolderEntries(dir), expected);
}

// Sets environment variables for one test and puts them back after it.
class Environment {
public:
    // Restores the variables first and resets the world last, so that no path resolved from the
    // test's values is kept for later tests.
    ~Environment() {
        for (auto& [name, value] : m_saved)
            if (value)
                setenv(name.c_str(), value->c_str(), 1);
            else
                unsetenv(name.c_str());
        Host::World::Reset();
    }
    void Set(const char* name, const char* value) {
        // Only the first Set of a name saves the old value. XDG_CONFIG_HOME is set three times in
        // one test, and saving again would record the test's own value as the original.
        if (!m_saved.count(name)) {
            const char* v = std::getenv(name);
            m_saved[name] = v ? std::optional<std::string>(v) : std::nullopt;
        }
        if (value)
            setenv(name, value, 1);
        else
            unsetenv(name);
    }

private:
    // An empty optional means the variable was not set at all, which differs from being set to an
    // empty string.
    std::map<std::string, std::optional<std::string>> m_saved;
};

// From strongest to weakest: a path given to SetPath, ATOMROOM_PREFS, an absolute XDG_CONFIG_HOME,
// then .config under HOME. Each step adds a stronger source and resets the world so that the path
// is resolved anew.
TEST(PrefsPath, ResolutionOrder) {
    Environment env;
    env.Set("HOME", "/home/someone");
    env.Set("ATOMROOM_PREFS", nullptr);
    env.Set("XDG_CONFIG_HOME", nullptr);
    // Points at a folder that does not exist, so no old prefs file can be found there and affect
    // the result.
    env.Set("XDG_DATA_HOME", "/nonexistent-data");
    Host::World::Reset();
    EXPECT_EQ(Host::Prefs::Path(), fs::path("/home/someone/.config/atomroom/prefs.json"));

    // The XDG base directory rules say that relative paths are to be ignored, so the result stays
    // the one under HOME.
    env.Set("XDG_CONFIG_HOME", "relative/ignored");
    Host::World::Reset();
    EXPECT_EQ(Host::Prefs::Path(), fs::path("/home/someone/.config/atomroom/prefs.json"));

    env.Set("XDG_CONFIG_HOME", "/config");
    Host::World::Reset();
    EXPECT_EQ(Host::Prefs::Path(), fs::path("/config/atomroom/prefs.json"));

    env.Set("ATOMROOM_PREFS", "/elsewhere/p.json");
    Host::World::Reset();
    EXPECT_EQ(Host::Prefs::Path(), fs::path("/elsewhere/p.json"));

    Host::Prefs::SetPath("/set/by/call.json");
    EXPECT_EQ(Host::Prefs::Path(), fs::path("/set/by/call.json"));
    Host::World::Reset(); // forgets the set path
    EXPECT_EQ(Host::Prefs::Path(), fs::path("/elsewhere/p.json"));
}

// A prefs file of an older version (under the data home) moves to the config home once, values and
// all; a file already in the new place is never overwritten, and a failed move keeps the old file in use.
TEST_F(PrefsTest, AnOldPrefsFileMovesToTheConfigFolderOnce) {
    Environment env;
    // This variable outranks the config folder, so a value from the caller's environment would
    // bypass the move.
    env.Set("ATOMROOM_PREFS", nullptr);
    env.Set("XDG_DATA_HOME", (dir / "data").c_str());
    env.Set("XDG_CONFIG_HOME", (dir / "config").c_str());
    const fs::path old = dir / "data/atomroom/prefs.json", moved = dir / "config/atomroom/prefs.json";
    fs::create_directories(old.parent_path());
    WriteFile(old, "{\"PREF_TIME_FACTOR\": 2.5, \"camera_permission\": \"granted\"}\n");

    // Stays in scope over all three starts below, so its counts are totals: one log line for the
    // move and one warning for the move that failed.
    LogCapture log;
    // Also drops the path that SetUp set, so the location now comes from the variables above.
    Host::World::Reset();
    EXPECT_EQ(Host::Prefs::Path(), moved);
    EXPECT_EQ(Host::Prefs::GetFloat("PREF_TIME_FACTOR"), 2.5f);
    EXPECT_EQ(Host::Prefs::GetString("camera_permission"), "granted");
    EXPECT_FALSE(fs::exists(old));
    EXPECT_EQ(log.Texts(Host::LogType::Log).size(), 1u);

    // Both present (an old copy came back): the new file wins and the old one is left alone.
    WriteFile(old, "{\"PREF_TIME_FACTOR\": 0.5}\n");
    Host::World::Reset();
    EXPECT_EQ(Host::Prefs::GetFloat("PREF_TIME_FACTOR"), 2.5f);
    EXPECT_TRUE(fs::exists(old));

    // The config folder cannot be made (a file is in the way): the old file stays and is used.
    fs::remove_all(dir / "config");
    // The moved file went with the folder, so the old file with 0.5 is the only one left, and this
    // plain file keeps the folder from being created again.
    WriteFile(dir / "config", "not a folder");
    Host::World::Reset();
    EXPECT_EQ(Host::Prefs::Path(), old);
    EXPECT_EQ(Host::Prefs::GetFloat("PREF_TIME_FACTOR"), 0.5f);
    EXPECT_EQ(log.Texts(Host::LogType::Warning).size(), 1u);
}

} // namespace
