/*
 * Checks the bridge that passes host log messages on to the framework's loggers. A recorder is
 * placed in LogManager::ActiveLogs, the hook subscribes to Host::Log::messageReceived, and tests
 * then write host messages or call HandleLog directly and inspect what the recorder received.
 * Because some loggers write to the host log themselves, several tests make sure that forwarding
 * never feeds itself. The subscription and the logger list are both global state.
 */
#include "framework/log/LogHook.h"

#include "LogTestSupport.h"
#include "framework/log/ConsoleLogger.h"
#include "framework/log/LogManager.h"

#include <gtest/gtest.h>

using namespace Halcyra::Log;
using LogTest::RecordingLogger;

namespace {
// Returns the recorder that was also registered, so a test can read its calls and change its
// behaviour after the hook is active.
std::shared_ptr<RecordingLogger> HookWithRecorder() {
    auto logger = std::make_shared<RecordingLogger>();
    LogManager::ActiveLogs.push_back(logger);
    LogHook::Subscribe();
    return logger;
}
} // namespace

// Five messages go in and three come out: asserts count as errors, while warnings and plain log
// lines are left out.
TEST(LogManagerLogHook, HostErrorsBecomeErrorsAndExceptionsBecomeFatalsOthersAreIgnored) {
    auto logger = HookWithRecorder();
    Host::Log::Write(Host::LogType::Error, "e1");
    Host::Log::Write(Host::LogType::Assert, "a1");
    Host::Log::Write(Host::LogType::Warning, "w1");
    Host::Log::Write(Host::LogType::Log, "l1");
    EXPECT_NO_THROW(Host::Log::Write(Host::LogType::Exception, "x1")); // the host's call returns normally
    ASSERT_EQ(logger->calls.size(), 3u);
    EXPECT_EQ(logger->calls[0].level, LogVerbosity::Error);
    EXPECT_EQ(logger->calls[0].formatted, "Halcyra: e1");
    EXPECT_EQ(logger->calls[1].level, LogVerbosity::Error);
    EXPECT_EQ(logger->calls[1].formatted, "Halcyra: a1");
    EXPECT_EQ(logger->calls[2].level, LogVerbosity::Fatal);
    EXPECT_EQ(logger->calls[2].formatted, "Halcyra: x1");
}

TEST(LogManagerLogHook, TextAndStackAreJoinedAndLoggedAsTheyStand) {
    auto logger = HookWithRecorder();
    // Text and stack are joined with no separator. The braces would be placeholders or escapes in
    // a format string, and {99} has no argument, so the joined text must not be formatted.
    LogHook::HandleLog("bad {0} {{x}} }{ {99}", "at Foo() {line 3}\n", Host::LogType::Error);
    ASSERT_EQ(logger->calls.size(), 1u);
    EXPECT_EQ(logger->calls[0].formatted, "Halcyra: bad {0} {{x}} }{ {99}at Foo() {line 3}\n");
}

TEST(LogManagerLogHook, SubscribingTwiceKeepsOneSubscription) {
    auto logger = HookWithRecorder();
    LogHook::Subscribe();
    // A second handler would forward each host error twice, so both the handler count and the
    // number of recorded calls are checked.
    EXPECT_EQ(Host::Log::messageReceived.Count(), 1u);
    Host::Log::Error("once");
    EXPECT_EQ(logger->calls.size(), 1u);
    LogHook::Unsubscribe();
    EXPECT_FALSE(LogHook::IsSubscribed());
    Host::Log::Error("not forwarded");
    EXPECT_EQ(logger->calls.size(), 1u);
}

TEST(LogManagerLogHook, ConsoleLinesDoNotComeBackThroughTheHook) {
    LogTest::HostLogCapture console;
    LogManager::ActiveLogs.push_back(std::make_shared<ConsoleLogger>());
    // The recorder comes after the console logger in the list, so a line echoed back by the
    // console would show up as an extra recorded call.
    auto recorder = HookWithRecorder();
    LogManager::LogError("framework {0}", 1);
    // The console wrote one host error line; the hook did not feed it back to the loggers.
    EXPECT_EQ(console.messages().size(), 1u);
    ASSERT_EQ(recorder->calls.size(), 1u);
    EXPECT_EQ(recorder->calls[0].formatted, "Halcyra: framework 1");

    // A host error goes to the console once more, through the hook, and stops there.
    Host::Log::Error("host {0} failure {");
    auto messages = console.messages();
    ASSERT_EQ(messages.size(), 2u);
    EXPECT_EQ(messages[1].text, "host {0} failure {"); // the host's own line; the console's copy
    ASSERT_EQ(recorder->calls.size(), 2u);             // is written inside the callback
    EXPECT_EQ(recorder->calls[1].formatted, "Halcyra: host {0} failure {");
}

namespace {
// Logs a host error from inside a logger, as a failing sink would.
class HostReportingLogger : public RecordingLogger {
public:
    void LogError(const std::string& m, const LogArgs& a) override {
        RecordingLogger::LogError(m, a);
        // With the hook subscribed, this raises a host error while another is still being
        // forwarded. If it were forwarded too, it would land here again and recurse without end.
        Host::Log::Error("sink failed on " + m);
    }
};
} // namespace

TEST(LogManagerLogHook, HostErrorsRaisedWhileForwardingAreNotForwardedAgain) {
    auto logger = std::make_shared<HostReportingLogger>();
    LogManager::ActiveLogs.push_back(logger);
    LogHook::Subscribe();
    LogHook::HandleLog("outer", "", Host::LogType::Error);
    // Only the outer error is recorded; the "sink failed on" message stays in the host log.
    ASSERT_EQ(logger->calls.size(), 1u);
    EXPECT_EQ(logger->calls[0].formatted, "Halcyra: outer");
}

TEST(LogManagerLogHook, ALoggerFailingInsideTheHookDoesNotEscapeIntoTheHost) {
    auto logger = HookWithRecorder();
    // Makes the recorder throw from its error call. The host raised the message and cannot be
    // expected to handle a logger's exception, so the hook has to stop it; the count of one shows
    // that the logger was really reached.
    logger->throwOnError = true;
    LogTest::HostLogCapture console;
    EXPECT_NO_THROW(Host::Log::Error("trigger"));
    EXPECT_EQ(logger->calls.size(), 1u);
}
