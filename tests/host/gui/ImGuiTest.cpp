/*
 * Checks how the GUI layer measures text, which labels its recorder holds and what screen size it
 * reports. The recorder and the size are reached through free functions rather than objects built
 * here, and the last test leaves the size at 800 by 600.
 */
#include "host/gui/ImGui.h"

#include "host/Time.h"

#include <gtest/gtest.h>

using namespace Host::Gui;

TEST(ImGuiRecorder, MeasuresWrappedMonospacedLines) {
    GUIStyle style;
    style.fontSize = 10; // 6 px a character, 12 px a line
    style.wordWrap = true;
    struct Case {
        const char* text;
        float width;
        float height;
    } cases[] = {
        {"", 60, 12},
        {"0123456789", 60, 12},              // exactly ten columns
        {"01234 56789", 60, 24},             // wraps at the space
        {"0123456789ab", 60, 24},            // a long word is broken
        {"ab 0123456789abcdefghij", 60, 36}, // new line, then broken
        {"one\ntwo", 600, 24},
        {"<color=red>0123456789</color>", 60, 12}, // markup takes no room
    };
    for (const Case& c : cases)
        EXPECT_FLOAT_EQ(style.CalcHeight(c.text, c.width), c.height) << c.text;
    // Without wrapping only newlines add lines: these 16 characters need 96 px, yet count as one
    // 12 px line in a box of 60.
    style.wordWrap = false;
    EXPECT_FLOAT_EQ(style.CalcHeight("01234 56789 0123", 60), 12);
    style.richText = false;
    EXPECT_FLOAT_EQ(style.CalcHeight("a\nb", 60), 24);
}

TEST(ImGuiRecorder, KeepsTheLabelsOfTheLatestPass) {
    Recorder* recorder = CurrentRecorder();
    ASSERT_NE(recorder, nullptr);
    GUIStyle style;
    Label({0, 0, 10, 10}, "a", style);
    Label({0, 10, 10, 10}, "b", style);
    ASSERT_EQ(recorder->labels().size(), 2u);
    EXPECT_EQ(recorder->labels()[1].text, "b");
    EXPECT_EQ(recorder->labels()[1].rect, (Rect{0, 10, 10, 10}));
    // A new frame number makes the next Label drop "a" and "b" first, while BeginPass empties the
    // list within the same frame.
    Host::Time::frameCount++;
    Label({0, 0, 10, 10}, "c", style);
    ASSERT_EQ(recorder->labels().size(), 1u);
    BeginPass();
    EXPECT_TRUE(recorder->labels().empty());
}

TEST(ImGuiRecorder, ScreenSizeIsSetByTheDriver) {
    EXPECT_EQ(ScreenWidth(), 1280);
    EXPECT_EQ(ScreenHeight(), 720);
    SetScreenSize(800, 600);
    EXPECT_EQ(ScreenWidth(), 800);
    EXPECT_EQ(ScreenHeight(), 600);
}
