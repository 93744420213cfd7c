/*
 * Checks what FileLogger leaves on disk, how it treats its threshold, fatal errors and disposal,
 * and where its default file belongs. Each test runs in its own temporary directory, so relative
 * file names land there, and reads the result back line by line. A live logger is also registered
 * as a listener in the static Trace list, so tests look there to see whether it has been released.
 * The threshold is static and is set before the logger is built.
 */
#include "framework/log/FileLogger.h"

#include "LogTestSupport.h"
#include "framework/log/LogManager.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <regex>
#include <unistd.h>

using namespace Halcyra::Log;
namespace fs = std::filesystem;

namespace {
// Each case in a fresh working directory, where the engine's log file goes.
class FileLoggerTest : public ::testing::Test {
protected:
    // Process id and test name together keep parallel runs apart, and removing the directory first
    // clears what an earlier run with the same id may have left.
    void SetUp() override {
        m_old = fs::current_path();
        m_dir = fs::temp_directory_path() / ("halcyra-file-" + std::to_string(::getpid()) + "-" +
                                             ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(m_dir);
        fs::create_directories(m_dir);
        fs::current_path(m_dir);
    }
    void TearDown() override {
        // Drops the registered loggers before their directory is deleted, so that none held only
        // by this list outlives its test.
        LogManager::ActiveLogs.clear();
        // Leaves the directory before it is removed; a process whose working directory is gone
        // would fail in the next SetUp, which asks for the current path.
        fs::current_path(m_old);
        fs::remove_all(m_dir);
    }
    // A file that cannot be opened gives an empty list. The line break at the very end of a file
    // does not add an extra empty line.
    static std::vector<std::string> Lines(const fs::path& file) {
        std::ifstream in(file);
        std::vector<std::string> lines;
        for (std::string line; std::getline(in, line);)
            lines.push_back(line);
        return lines;
    }
    fs::path m_old, m_dir;
};
} // namespace

TEST_F(FileLoggerTest, FileLoggerDeletesAnExistingLogAndWritesOneStampedLinePerMessage) {
    // The temporary stream closes at the end of this statement, so the old log is complete on disk
    // before the logger is created.
    std::ofstream(FileLogger::DefaultFileName) << "old run\n";
    FileLogger::DesiredLogVerbosity = LogVerbosity::Info;
    LogManager::ActiveLogs.push_back(std::make_shared<FileLogger>());
    LogManager::LogDebug("not written");
    LogManager::LogInfo("engine {0} up", 2);
    LogManager::LogWarning("braces {{ok}}");
    LogManager::PrintHalcyraLogo();
    // The list holds the only reference, so clearing it destroys the logger before the file is
    // read.
    LogManager::ActiveLogs.clear();

    auto lines = Lines(FileLogger::DefaultFileName);
    // Two messages, then eight banner lines at indexes 2 to 9, then the empty line at index 10.
    // The debug message adds nothing because the threshold is Info.
    ASSERT_EQ(lines.size(), 2u + 8u + 1u); // the banner's own last newline leaves an empty line
    EXPECT_TRUE(
        std::regex_match(lines[0], std::regex(R"(\[\d\d:\d\d:\d\d\.\d\d\d\] Info: Halcyra: engine 2 up)")))
        << lines[0];
    EXPECT_TRUE(std::regex_match(lines[1], std::regex(R"(\[.{12}\] Warning: Halcyra: braces \{ok\})")))
        << lines[1];
    EXPECT_TRUE(std::regex_match(lines[2], std::regex(R"(\[.{12}\] Note:  )"))) << lines[2];
    EXPECT_EQ(lines[3].size(), 76u);
    EXPECT_EQ(lines[9], " ");
    EXPECT_EQ(lines[10], "");
}

TEST_F(FileLoggerTest, FileLoggerFatalWritesThenRaisesTheFormattedMessageAsReceived) {
    FileLogger::DesiredLogVerbosity = LogVerbosity::Error;
    FileLogger logger("run.log");
    try {
        // Called on the logger itself, not through LogManager, so the text carries no "Halcyra: "
        // before it.
        logger.LogFatal("lost {0}", {"frame"});
        FAIL() << "LogFatal returned";
    } catch (const LogFatalException& e) {
        EXPECT_STREQ(e.what(), "lost frame");
    }
    auto lines = Lines("run.log"); // on disk before the error left the logger
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_TRUE(lines[0].ends_with("] Fatal: lost frame")) << lines[0];
}

// Note and WTF rank below Warning and are dropped, while Warning itself passes: the threshold is
// inclusive.
TEST_F(FileLoggerTest, FileLoggerThresholdAppliesToEveryFileLogger) {
    FileLogger::DesiredLogVerbosity = LogVerbosity::Warning;
    FileLogger logger("t.log");
    logger.LogNote("no", {});
    logger.LogWTF("no", {});
    logger.LogWarning("yes", {});
    logger.LogError("yes", {});
    logger.Dispose();
    auto lines = Lines("t.log");
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_NE(lines[0].find("] Warning: yes"), std::string::npos);
    EXPECT_NE(lines[1].find("] Error: yes"), std::string::npos);
}

TEST_F(FileLoggerTest, FileLoggerDisposeClosesTheFileAndLeavesTheTraceFacility) {
    FileLogger::DesiredLogVerbosity = LogVerbosity::Debug;
    FileLogger logger("d.log");
    ASSERT_EQ(Trace::Listeners().size(), 1u);
    EXPECT_EQ(Trace::Listeners()[0]->name(), "Halcyra");
    logger.LogInfo("before", {});
    logger.Dispose();
    EXPECT_TRUE(Trace::Listeners().empty());
    // A call after disposal is accepted and writes nothing, which is why the file still holds one
    // line.
    logger.LogInfo("after", {});
    logger.Dispose(); // twice is harmless
    auto lines = Lines("d.log");
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_NE(lines[0].find("before"), std::string::npos);
}

TEST_F(FileLoggerTest, FileLoggerOnAFileItCannotCreateReportsOnceAndKeepsRunning) {
    LogTest::HostLogCapture console;
    FileLogger::DesiredLogVerbosity = LogVerbosity::Debug;
    // The parent folder does not exist and the logger does not create it, so opening fails inside
    // the constructor, which reports the path as one host error and does not throw.
    FileLogger logger("no-such-folder/HalcyraEngine.log");
    auto messages = console.messages();
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_EQ(messages[0].type, Host::LogType::Error);
    EXPECT_NE(messages[0].text.find("no-such-folder/HalcyraEngine.log"), std::string::npos)
        << messages[0].text;
    logger.LogError("nowhere to go", {});
    // Raising does not depend on having a file: callers count on LogFatal not returning.
    EXPECT_THROW(logger.LogFatal("still raises", {}), LogFatalException);
    EXPECT_TRUE(Trace::Listeners().empty());
    EXPECT_EQ(console.messages().size(), 1u);
}

// The engine's log goes to the user's state folder, never into the folder the program started in.
TEST_F(FileLoggerTest, TheDefaultLogFileIsInTheStateFolder) {
    const char* saved = std::getenv("XDG_STATE_HOME");
    // Copied before setenv runs, because changing the variable may invalidate the pointer that
    // getenv returned.
    std::string keep = saved ? saved : "";
    setenv("XDG_STATE_HOME", (m_dir / "state").c_str(), 1);
    EXPECT_EQ(FileLogger::DefaultPath(), m_dir / "state/atomroom/HalcyraEngine.log");
    if (saved)
        setenv("XDG_STATE_HOME", keep.c_str(), 1);
    else
        unsetenv("XDG_STATE_HOME");
}
