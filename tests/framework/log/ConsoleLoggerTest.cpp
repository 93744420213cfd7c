/*
 * Checks the lines that ConsoleLogger sends to the host log: time stamp, level prefix, optional
 * stack and message, in that order. A HostLogCapture collects what reaches the host while the
 * tests call a logger directly or go through LogManager, which puts "Halcyra: " before the
 * message. The verbosity threshold is static, so a test that depends on it sets it before logging.
 */
#include "framework/log/ConsoleLogger.h"

#include "LogTestSupport.h"
#include "framework/log/LogManager.h"
#include "framework/log/LogTime.h"

#include <gtest/gtest.h>

#include <regex>

using namespace Halcyra::Log;
using namespace std::chrono_literals;

namespace {
// Matches a stamp of exactly 15 characters, trailing space included; the prefix check below relies
// on that length.
const std::regex kStamp(R"(^\[\d\d:\d\d:\d\d\.\d\d\d\] )");

// Turns a level value into the matching logger call so that a table can drive the levels. None has
// no method of its own and logs nothing.
void LogAt(ILogger& logger, LogVerbosity level, const std::string& message, const LogArgs& args = {}) {
    switch (level) {
    case LogVerbosity::Debug:
        logger.LogDebug(message, args);
        break;
    case LogVerbosity::Info:
        logger.LogInfo(message, args);
        break;
    case LogVerbosity::Note:
        logger.LogNote(message, args);
        break;
    case LogVerbosity::WTF:
        logger.LogWTF(message, args);
        break;
    case LogVerbosity::Warning:
        logger.LogWarning(message, args);
        break;
    case LogVerbosity::Error:
        logger.LogError(message, args);
        break;
    case LogVerbosity::Fatal:
        logger.LogFatal(message, args);
        break;
    case LogVerbosity::None:
        break;
    }
}
} // namespace

TEST(ConsoleLogger, TimeStampShowsHoursMinutesSecondsAndMillisecondsWithoutDays) {
    // 62500 ms is one minute and 2.5 seconds, hence 00:01:02.500. The last row passes 24 hours:
    // the whole day is dropped and 27 hours show as 03.
    struct Case {
        std::chrono::nanoseconds elapsed;
        const char* text;
    } cases[] = {
        {0ns, "[00:00:00.000] "},
        {62500ms, "[00:01:02.500] "},
        {999999us, "[00:00:00.999] "}, // truncated, as the time display does
        {23h + 59min + 59s + 999ms, "[23:59:59.999] "},
        {24h + 3h + 4min + 5s + 6ms, "[03:04:05.006] "},
    };
    for (const Case& c : cases)
        EXPECT_EQ(TimeStamp(c.elapsed), c.text) << c.elapsed.count();
}

TEST(ConsoleLogger, EachLevelGoesToItsChannelWithItsPrefix) {
    struct Case {
        LogVerbosity level;
        const char* prefix;
        Host::LogType channel;
    } cases[] = {
        {LogVerbosity::Debug, "Debug: ", Host::LogType::Log},
        {LogVerbosity::Info, "Info: ", Host::LogType::Log},
        {LogVerbosity::Note, "Note: ", Host::LogType::Log},
        {LogVerbosity::WTF, "WTF (What's this for?): ", Host::LogType::Log},
        {LogVerbosity::Warning, "Warning: ", Host::LogType::Warning},
        {LogVerbosity::Error, "Error: ", Host::LogType::Error},
        {LogVerbosity::Fatal, "Fatal: ", Host::LogType::Error},
    };
    // The lowest threshold in the table, so none of its rows is filtered out.
    ConsoleLogger::DesiredLogVerbosity = LogVerbosity::Debug;
    ConsoleLogger logger;
    for (const Case& c : cases) {
        // A new capture for each row keeps the count at one and lets messages[0] be the line just
        // logged.
        LogTest::HostLogCapture console;
        LogAt(logger, c.level, "value {0}", {42});
        auto messages = console.messages();
        ASSERT_EQ(messages.size(), 1u) << c.prefix;
        const std::string& text = messages[0].text;
        EXPECT_EQ(messages[0].type, c.channel) << c.prefix;
        EXPECT_TRUE(std::regex_search(text, kStamp)) << text;
        // Skips the 15-character stamp and compares as many characters as the expected prefix has.
        EXPECT_EQ(text.substr(15, std::string(c.prefix).size()), c.prefix) << text;
        EXPECT_TRUE(text.ends_with("value 42")) << text;
    }
}

TEST(ConsoleLogger, ThresholdDropsLowerLevels) {
    ConsoleLogger::DesiredLogVerbosity = LogVerbosity::Info;
    ConsoleLogger logger;
    LogTest::HostLogCapture console;
    logger.LogDebug("hidden", {});
    logger.LogWarning("shown", {});
    auto messages = console.messages();
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_EQ(messages[0].type, Host::LogType::Warning);
    EXPECT_TRUE(
        std::regex_match(messages[0].text, std::regex(R"(\[\d\d:\d\d:\d\d\.\d\d\d\] Warning: shown)")))
        << messages[0].text;

    // The existing logger must follow the new threshold without being rebuilt. Error ranks below
    // Fatal, so the count stays at the one warning captured earlier.
    ConsoleLogger::DesiredLogVerbosity = LogVerbosity::Fatal;
    logger.LogError("hidden too", {});
    EXPECT_EQ(console.messages().size(), 1u);
}

TEST(ConsoleLogger, TimeStampCountsFromTheLoggersStart) {
    ConsoleLogger logger;
    // Moves the start 62.5 seconds into the past instead of waiting. The check stops at the tenths
    // digit, which leaves up to 100 ms for the test itself to run.
    logger.StartTime -= 62500ms;
    LogTest::HostLogCapture console;
    logger.LogWarning("late", {});
    auto messages = console.messages();
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_TRUE(messages[0].text.starts_with("[00:01:02.5")) << messages[0].text;
}

namespace {
// Must stay out of line: inlined into the test, it might have no frame of its own, and the test
// looks for its name in the first stack line.
void __attribute__((noinline)) ReportFailureFromHere() {
    LogManager::LogError("failed {0}", "here");
}
} // namespace

TEST(ConsoleLogger, ErrorCarriesTheCallersStackBetweenPrefixAndMessage) {
    LogManager::ActiveLogs.push_back(std::make_shared<ConsoleLogger>());
    LogTest::HostLogCapture console;
    ReportFailureFromHere();
    auto messages = console.messages();
    ASSERT_EQ(messages.size(), 1u);
    const std::string& text = messages[0].text;
    size_t prefix = text.find("] Error: ");
    // Searches from the end because the message comes last, after a stack of unknown length.
    size_t message = text.rfind("Halcyra: failed here");
    ASSERT_NE(prefix, std::string::npos) << text;
    ASSERT_NE(message, std::string::npos) << text;
    EXPECT_TRUE(text.ends_with("Halcyra: failed here")) << text;
    // "] Error: " is 9 characters long, so the slice runs from just after the prefix up to the
    // message and holds only the stack.
    std::string stack = text.substr(prefix + 9, message - prefix - 9);
    // The innermost frame shown is the caller, not the logging code; file and line come with it.
    EXPECT_TRUE(stack.starts_with("   at ")) << stack;
    size_t firstLine = stack.find('\n');
    EXPECT_NE(stack.substr(0, firstLine).find("ReportFailureFromHere"), std::string::npos) << stack;
    EXPECT_NE(stack.substr(0, firstLine).find("ConsoleLoggerTest.cpp:line "), std::string::npos) << stack;
    EXPECT_EQ(stack.find("Halcyra::Log::"), std::string::npos) << stack;
    // The stack ends with a line break, so the message starts on a line of its own.
    EXPECT_EQ(stack.back(), '\n');
}

TEST(ConsoleLogger, LinesBelowErrorCarryNoStack) {
    ConsoleLogger logger;
    LogTest::HostLogCapture console;
    logger.LogWarning("plain", {});
    // at(0) throws if nothing was captured, so a dropped warning fails the test instead of passing
    // as a line without a stack.
    EXPECT_EQ(console.messages().at(0).text.find("   at "), std::string::npos);
}
