/*
 * Checks the frame-time statistics on hand-made lists whose results can be worked out on paper,
 * then the text report built from frames added one by one.
 */
#include "FrameReport.h"

#include <gtest/gtest.h>

namespace {

using AtomRoom::Summarise;

TEST(FrameReportTest, SummaryFindsTheMedianAndTheWorstFrame) {
    // 20 frames of 10 ms, one of 35 (over three medians) at frame 7 and one of 29 (not) at frame 15.
    std::vector<double> ms(20, 10.0);
    // Index 6 is reported as frame 7, because frames are numbered from 1.
    ms[6] = 35;
    ms[14] = 29;
    auto s = Summarise(ms);
    EXPECT_EQ(s.frames, 20u);
    EXPECT_DOUBLE_EQ(s.medianMs, 10);
    EXPECT_DOUBLE_EQ(s.worstMs, 35);
    EXPECT_EQ(s.worstFrame, 7u);
    EXPECT_EQ(s.overThreeMedians, 1u);
    // 18 frames of 10 plus 35 and 29 make 244, and 244 / 20 is 12.2.
    EXPECT_DOUBLE_EQ(s.meanMs, (18 * 10 + 35 + 29) / 20.0);
    // Sorted, the list ends 10, 29, 35; the 95th percentile of 20 values is expected to be the
    // last one.
    EXPECT_DOUBLE_EQ(s.p95Ms, 35);
}

TEST(FrameReportTest, EmptyAndSingleFrame) {
    EXPECT_EQ(Summarise({}).frames, 0u);
    auto one = Summarise({4.5});
    EXPECT_DOUBLE_EQ(one.medianMs, 4.5);
    EXPECT_DOUBLE_EQ(one.p99Ms, 4.5);
    EXPECT_EQ(one.worstFrame, 1u);
    EXPECT_EQ(one.overThreeMedians, 0u);
}

TEST(FrameReportTest, ReportNamesTheSlowestFramesAndTheMemory) {
    AtomRoom::FrameReport report;
    // With no frames added the report is empty text, with no headings or zeros.
    EXPECT_EQ(report.Text(), "");
    for (int i = 1; i <= 300; ++i)
        report.Add(i == 123 ? 50.0 : 2.0);
    std::string text = report.Text();
    EXPECT_NE(text.find("max 50.000 ms (frame 123)"), std::string::npos) << text;
    EXPECT_NE(text.find("slowest frames: 123 (50.0 ms)"), std::string::npos) << text;
    EXPECT_NE(text.find("resident memory: peak "), std::string::npos) << text;
    EXPECT_NE(text.find("from frame 200: "), std::string::npos) << text;
    auto memory = AtomRoom::ReadResidentMemory();
    EXPECT_GT(memory.now, 0u);
    EXPECT_GE(memory.peak, memory.now);
}

} // namespace
