// This file is built as if the build had switched Debug, Info and Fatal off.
#undef HALCYRA_LOG_DEBUG
#undef HALCYRA_LOG_INFO
#undef HALCYRA_LOG_FATAL
#ifndef HALCYRA_LOG_WARN
#define HALCYRA_LOG_WARN
#endif
#include "framework/log/LogManager.h"

#include "LogTestSupport.h"

#include <gtest/gtest.h>

using namespace Halcyra::Log;

namespace {
int evaluations = 0;
int Counted(int value) {
    ++evaluations;
    return value;
}
} // namespace

TEST(LogManagerSwitches, ADisabledLevelsCallVanishesWithItsArguments) {
    auto logger = std::make_shared<LogTest::RecordingLogger>();
    LogManager::ActiveLogs.push_back(logger);
    evaluations = 0;
    HLOG_DEBUG("debug {0}", Counted(1));
    HLOG_INFO("info {0}", Counted(2));
    HLOG_FATAL("fatal {0}", Counted(3)); // neither logs nor raises
    EXPECT_EQ(evaluations, 0);
    EXPECT_TRUE(logger->calls.empty());

    HLOG_WARNING("warning {0}", Counted(4));
    EXPECT_EQ(evaluations, 1);
    ASSERT_EQ(logger->calls.size(), 1u);
    EXPECT_EQ(logger->calls[0].formatted, "Halcyra: warning 4");
}
