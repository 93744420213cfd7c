/*
 * Exercises the logging front end, from its entry points through the shared ActiveLogs list to
 * recording, console, file and screen loggers. A call adds the prefix, then visits the loggers in
 * list order, and an exception from one of them ends the walk. The tests therefore depend on the
 * order in which they push loggers. Those that write a log file run in a folder of their own, and
 * the last one drives three loggers and the host hook from four threads.
 */
#include "framework/log/LogManager.h"

#include "LogTestSupport.h"
#include "framework/log/ConsoleLogger.h"
#include "framework/log/FileLogger.h"
#include "framework/log/LogHook.h"
#include "framework/log/ScreenLogger.h"
#include "framework/log/ScreenLoggerGUI.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <mutex>
#include <sstream>
#include <thread>
#include <unistd.h>

using namespace Halcyra::Log;
using LogTest::Call;
using LogTest::RecordingLogger;

namespace {

// The list and the caller share ownership, so a test can still read the recorded calls after the
// front end has dropped its loggers. Recorders are called in the order in which they were added.
std::shared_ptr<RecordingLogger> AddRecorder() {
    auto logger = std::make_shared<RecordingLogger>();
    LogManager::ActiveLogs.push_back(logger);
    return logger;
}

// Runs each test in a fresh folder, the file logger's working directory.
class LogManagerFiles : public ::testing::Test {
protected:
    void SetUp() override {
        m_old = std::filesystem::current_path();
        // The process id and the test name together keep test processes running side by side, and
        // tests within one process, out of each other's folders.
        m_dir = std::filesystem::temp_directory_path() /
                ("halcyra-log-" + std::to_string(::getpid()) + "-" +
                 ::testing::UnitTest::GetInstance()->current_test_info()->name());
        // A folder left by an aborted run with the same process id would otherwise leave its old
        // log lines to be read here.
        std::filesystem::remove_all(m_dir);
        std::filesystem::create_directories(m_dir);
        std::filesystem::current_path(m_dir);
    }
    void TearDown() override {
        LogManager::ActiveLogs.clear(); // closes the file before the folder goes
        // Step out of the folder before deleting it, since some platforms refuse to remove the
        // working directory of a running process.
        std::filesystem::current_path(m_old);
        std::filesystem::remove_all(m_dir);
    }
    std::filesystem::path m_old, m_dir;
};

} // namespace

TEST(LogManager, EachEntryPointReachesTheSameOperationOfEveryLoggerInOrderWithThePrefix) {
    auto first = AddRecorder();
    auto second = AddRecorder();
    LogManager::LogDebug("d {0}", 1);
    LogManager::LogInfo("i {0}", "two");
    LogManager::LogNote("n");
    // Adjacent placeholders join without a separator, so 3 and 4.5 come out as "34.5".
    LogManager::LogWTF("w {0}{1}", 3, 4.5);
    LogManager::LogWarning("warn {0}", true);
    // The 3 after the comma is a minimum width with right alignment: 7 becomes two spaces and "7",
    // and the bar shows where the field ends.
    LogManager::LogError("e {0,3}|", 7);
    EXPECT_THROW(LogManager::LogFatal("f"), LogFatalException);

    std::vector<std::pair<LogVerbosity, std::string>> expected = {
        {LogVerbosity::Debug, "Halcyra: d 1"},
        {LogVerbosity::Info, "Halcyra: i two"},
        {LogVerbosity::Note, "Halcyra: n"},
        {LogVerbosity::WTF, "Halcyra: w 34.5"},
        {LogVerbosity::Warning, "Halcyra: warn True"},
        {LogVerbosity::Error, "Halcyra: e   7|"},
        {LogVerbosity::Fatal, "Halcyra: f"}};
    for (auto* logger : {first.get(), second.get()}) {
        ASSERT_EQ(logger->calls.size(), expected.size());
        for (size_t i = 0; i < expected.size(); ++i) {
            EXPECT_EQ(logger->calls[i].level, expected[i].first) << i;
            EXPECT_EQ(logger->calls[i].formatted, expected[i].second) << i;
        }
    }
    // The message is handed on unformatted, with its arguments beside it.
    EXPECT_EQ(first->calls[0].message, "Halcyra: d {0}");
}

// The logger and the exception get different texts from the same call. Both have the placeholders
// filled in, but only the logger's copy starts with "Halcyra: ".
TEST(LogManager, FatalRaisesTheFormattedMessageWithoutThePrefix) {
    auto logger = AddRecorder();
    try {
        LogManager::LogFatal("boom {0} at {1}", 7, "core");
        FAIL() << "LogFatal returned";
    } catch (const LogFatalException& e) {
        EXPECT_STREQ(e.what(), "boom 7 at core");
    }
    ASSERT_EQ(logger->calls.size(), 1u);
    EXPECT_EQ(logger->calls[0].formatted, "Halcyra: boom 7 at core");
}

TEST(LogManager, FatalWithNoLoggersStillRaises) {
    EXPECT_THROW(LogManager::LogFatal("alone"), LogFatalException);
}

TEST(LogManager, AnErrorInOneLoggerStopsTheFanOutAndReachesTheCaller) {
    auto first = AddRecorder();
    auto failing = AddRecorder();
    auto last = AddRecorder();
    failing->throwOnError = true;
    EXPECT_THROW(LogManager::LogError("x"), std::runtime_error);
    EXPECT_EQ(first->calls.size(), 1u);
    // The recorder stores the call before it throws, so the failing logger counts one call while
    // the one after it counts none.
    EXPECT_EQ(failing->calls.size(), 1u);
    EXPECT_TRUE(last->calls.empty());
}

TEST(LogManager, BadFormatTextsAreLoggedAsTheyStand) {
    auto logger = AddRecorder();
    // None of these texts has arguments, so even the well-formed "{0}" points past the end.
    // Formatting must return the text unchanged instead of throwing, because a log call should not
    // fail over its own wording.
    const char* texts[] = {"index {3} beyond", "{0}", "stray } brace", "open { brace", "{x}", "{0,}", "{-1}",
                           "{0:abc{}"};
    for (const char* text : texts)
        LogManager::LogError(text);
    // The fallback covers the whole text: {0} has a matching argument, yet it stays unfilled
    // because {1} has none.
    LogManager::LogError("one {0} two {1}", "a"); // an index beyond the arguments given
    ASSERT_EQ(logger->calls.size(), std::size(texts) + 1);
    for (size_t i = 0; i < std::size(texts); ++i)
        EXPECT_EQ(logger->calls[i].formatted, std::string("Halcyra: ") + texts[i]);
    EXPECT_EQ(logger->calls.back().formatted, "Halcyra: one {0} two {1}");
}

TEST(LogManager, BannerIsEightLinesOfTheGivenShape) {
    std::istringstream in(LogManager::HalcyraLogo);
    std::vector<std::string> lines;
    // getline yields no extra empty line after the final newline, so eight lines means eight
    // newlines, the last of which is checked separately below.
    for (std::string line; std::getline(in, line);)
        lines.push_back(line);
    ASSERT_EQ(lines.size(), 8u);
    EXPECT_EQ(LogManager::HalcyraLogo.back(), '\n');
    EXPECT_EQ(lines.front(), " ");
    EXPECT_EQ(lines.back(), " ");
    // Indexes 1 to 6 are the drawn rows between the two one-space lines. Each must be 76
    // characters wide, start with a space and contain something other than spaces.
    for (size_t i = 1; i < 7; ++i) {
        EXPECT_EQ(lines[i].size(), 76u) << i;
        EXPECT_EQ(lines[i][0], ' ') << i;
        EXPECT_NE(lines[i].find_first_not_of(' '), std::string::npos) << i;
    }
    // The banner is handed on as a format text: it must format to itself.
    EXPECT_EQ(FormatLogMessage(LogManager::HalcyraLogo, {}), LogManager::HalcyraLogo);
}

TEST(LogManager, BannerGoesToLogNoteWithoutPrefixAndLifecycleCallsFanOut) {
    auto a = AddRecorder();
    auto b = AddRecorder();
    LogManager::PrintHalcyraLogo();
    LogManager::EnsureDependencies();
    LogManager::Dispose();
    for (auto* logger : {a.get(), b.get()}) {
        ASSERT_EQ(logger->calls.size(), 1u);
        EXPECT_EQ(logger->calls[0].level, LogVerbosity::Note);
        EXPECT_EQ(logger->calls[0].message, LogManager::HalcyraLogo);
        EXPECT_EQ(logger->ensureCalls, 1);
        EXPECT_EQ(logger->disposeCalls, 1);
    }
}

// The banner is logged as a Note, which the console's default threshold lets through and the
// overlay's does not.
TEST(LogManager, WithDefaultThresholdsTheBannerShowsOnTheConsoleOnly) {
    LogTest::HostLogCapture console;
    LogManager::ActiveLogs.push_back(std::make_shared<ConsoleLogger>());
    LogManager::ActiveLogs.push_back(std::make_shared<ScreenLogger>());
    LogManager::PrintHalcyraLogo();
    auto messages = console.messages();
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_EQ(messages[0].type, Host::LogType::Log);
    EXPECT_NE(messages[0].text.find("Note: " + LogManager::HalcyraLogo), std::string::npos);
    EXPECT_TRUE(ScreenLoggerGUI::screenLogs.empty());
}

TEST(LogManager, WithDefaultThresholdsErrorAndFatalReachTheOverlayAndWarningDoesNot) {
    LogManager::ActiveLogs.push_back(std::make_shared<ConsoleLogger>());
    LogManager::ActiveLogs.push_back(std::make_shared<ScreenLogger>());
    LogManager::LogWarning("careful");
    LogManager::LogError("broken {0}", 1);
    EXPECT_THROW(LogManager::LogFatal("dead"), LogFatalException);
    // Three calls leave two overlay lines, because the warning falls below the overlay's default
    // threshold. The fatal line is there because the front end raises only after the loggers have
    // run.
    ASSERT_EQ(ScreenLoggerGUI::screenLogs.size(), 2u);
    EXPECT_EQ(ScreenLoggerGUI::screenLogs[0].content, "<color=red>Error: Halcyra: broken 1</color>");
    EXPECT_EQ(ScreenLoggerGUI::screenLogs[1].content, "<color=red>Fatal: Halcyra: dead</color>");
}

// The loggers run as console, file, screen. The file logger writes its line and then raises, so
// the overlay is never reached and the front end's own exception is never created. The prefix in
// the caught text shows which of the two was raised.
TEST_F(LogManagerFiles, FatalWithTheFileLoggerRaisesItsErrorAndTheScreenShowsNothing) {
    FileLogger::DesiredLogVerbosity = LogVerbosity::Info;
    LogTest::HostLogCapture console;
    LogManager::ActiveLogs.push_back(std::make_shared<ConsoleLogger>());
    LogManager::ActiveLogs.push_back(std::make_shared<FileLogger>(FileLogger::DefaultFileName));
    LogManager::ActiveLogs.push_back(std::make_shared<ScreenLogger>());
    try {
        LogManager::LogFatal("disk {0}", "gone");
        FAIL() << "LogFatal returned";
    } catch (const LogFatalException& e) {
        EXPECT_STREQ(e.what(), "Halcyra: disk gone"); // the file logger's, not the front end's
    }
    EXPECT_TRUE(ScreenLoggerGUI::screenLogs.empty());
    auto messages = console.messages();
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_EQ(messages[0].type, Host::LogType::Error);
    // Dropping the last reference to the file logger closes the file, so its line can be read back
    // below.
    LogManager::ActiveLogs.clear();
    std::ifstream file(FileLogger::DefaultFileName);
    std::string line;
    ASSERT_TRUE(std::getline(file, line));
    EXPECT_TRUE(line.ends_with("] Fatal: Halcyra: disk gone")) << line;
}

TEST_F(LogManagerFiles, LoggersAndTheHookTakeLinesFromSeveralThreadsAtOnce) {
    FileLogger::DesiredLogVerbosity = LogVerbosity::Info;
    ScreenLogger::DesiredLogVerbosity = LogVerbosity::Error;
    std::mutex queueMutex;
    std::vector<std::function<void()>> queued;
    // The workers call this concurrently, so the vector needs the mutex. The overlay work is only
    // collected here and runs later on the test's own thread.
    ScreenLogger::QueueOnMainThread = [&](std::function<void()> f) {
        std::lock_guard lock(queueMutex);
        queued.push_back(std::move(f));
    };
    LogTest::HostLogCapture console;
    LogManager::ActiveLogs.push_back(std::make_shared<ConsoleLogger>());
    LogManager::ActiveLogs.push_back(std::make_shared<FileLogger>(FileLogger::DefaultFileName));
    LogManager::ActiveLogs.push_back(std::make_shared<ScreenLogger>());
    LogHook::Subscribe();
    std::vector<std::thread> workers;
    for (int t = 0; t < 4; ++t)
        workers.emplace_back([t] {
            for (int i = 0; i < 20; ++i) {
                LogManager::LogInfo("info {0}/{1}", t, i);
                // For worker 0 the text is "host {0}", which looks like a placeholder. It must
                // pass through the hook as it stands, without a format error.
                Host::Log::Error("host {" + std::to_string(t) + "}"); // forwarded once as Error
            }
        });
    for (auto& w : workers)
        w.join();
    // The hook captures locals of this test by reference, so it has to be cleared before they go
    // out of scope.
    ScreenLogger::QueueOnMainThread = nullptr;
    // All workers have been joined by now, so the queue can be read without the lock.
    for (auto& f : queued)
        f();
    LogManager::ActiveLogs.clear();

    // Console: 80 info lines and 80 host errors (the console's copies are written inside the callback).
    EXPECT_EQ(console.messages().size(), 160u);
    std::ifstream file(FileLogger::DefaultFileName);
    int infos = 0, errors = 0;
    for (std::string line; std::getline(file, line);) {
        infos += line.find("] Info: Halcyra: info ") != std::string::npos;
        errors += line.find("] Error: Halcyra: host {") != std::string::npos;
    }
    // Four threads with 20 rounds each give 80 lines of each kind. A lost, torn or doubly
    // forwarded line would change a count.
    EXPECT_EQ(infos, 80);
    EXPECT_EQ(errors, 80);
    // Only the 80 errors pass the overlay's Error threshold; the info lines do not.
    EXPECT_EQ(ScreenLoggerGUI::screenLogs.size(), 80u);
}
