/*
 * Checks the compile-time switches that decide which log macros take effect in this build. The
 * first test compares the seven switch macros with the build's verbosity number. The second shows
 * that an enabled macro evaluates its argument once and hands one prefixed, formatted line to a
 * logger in the shared ActiveLogs list.
 */
#include "framework/log/LogManager.h"

#include "LogTestSupport.h"

#include <gtest/gtest.h>

using namespace Halcyra::Log;

// Each level's switch is on exactly when the level is at or above the build's global verbosity.
TEST(LogManagerSwitches, BuildDefinesTheSwitchesAtOrAboveTheGlobalVerbosity) {
    constexpr int global = HALCYRA_GLOBAL_VERBOSITY_LEVEL;
    const bool defined[] = {
#ifdef HALCYRA_LOG_DEBUG
        true,
#else
        false,
#endif
#ifdef HALCYRA_LOG_INFO
        true,
#else
        false,
#endif
#ifdef HALCYRA_LOG_NOTE
        true,
#else
        false,
#endif
#ifdef HALCYRA_LOG_WTF
        true,
#else
        false,
#endif
#ifdef HALCYRA_LOG_WARN
        true,
#else
        false,
#endif
#ifdef HALCYRA_LOG_ERROR
        true,
#else
        false,
#endif
#ifdef HALCYRA_LOG_FATAL
        true,
#else
        false,
#endif
    };
    // Array slot 0 holds level 1, so with a global level of 5 slots 0 to 3 must be false and 4 to
    // 6 true.
    for (int level = 1; level <= 7; ++level)
        EXPECT_EQ(defined[level - 1], level >= global) << ToString(static_cast<LogVerbosity>(level));
}

TEST(LogManagerSwitches, AnEnabledLevelEvaluatesItsArgumentsOnce) {
#ifdef HALCYRA_LOG_ERROR
    auto logger = std::make_shared<LogTest::RecordingLogger>();
    LogManager::ActiveLogs.push_back(logger);
    int evaluations = 0;
    HLOG_ERROR("error {0}", ++evaluations);
    EXPECT_EQ(evaluations, 1);
    ASSERT_EQ(logger->calls.size(), 1u);
    EXPECT_EQ(logger->calls[0].formatted, "Halcyra: error 1");
#else
    GTEST_SKIP() << "Error is compiled out in this build";
#endif
}
