/*
 * Tests the on-screen logger and the overlay it draws through. A log call passes the threshold
 * check, is formatted with colour markup, and lands in a class-wide list either directly or
 * through the main-thread queue hook. A frame of the host loop then draws that list from the top
 * down and drops the oldest line while the text is taller than the screen. List, styles, line
 * height and threshold are static, so they are shared by all loggers and outlive each of them.
 */
#include "framework/log/ScreenLogger.h"

#include "LogTestSupport.h"
#include "framework/log/LogManager.h"
#include "framework/log/ScreenLoggerGUI.h"
#include "host/Loop.h"
#include "host/Scene.h"
#include "host/SceneFile.h"
#include "host/SceneObject.h"
#include "host/gui/ImGui.h"

#include <gtest/gtest.h>

#include <functional>
#include <mutex>
#include <thread>

using namespace Halcyra::Log;
using Host::Gui::CurrentRecorder;

namespace {
// Drawing happens inside a host frame, so one call gives one pass over the lines. What was drawn
// is read from CurrentRecorder afterwards.
void GuiPass() {
    Host::Loop::RunFrame(1.0f / 60.0f);
}
} // namespace

TEST(ScreenLogger, CreatesTheOverlayObjectAndItsStylesFromTheScreenSize) {
    struct Case {
        // The shorter side decides the size, which is why 1280x720 and 720x1280 both expect 11.
        // The rows fit that side divided by 64 and cut to a whole number: 720 gives 11.25, 1440
        // gives 22.5, and 50 gives less than one, hence 0.
        int width, height, fontSize;
    } cases[] = {{1280, 720, 11}, {720, 1280, 11}, {2560, 1440, 22}, {100, 50, 0}};
    for (const Case& c : cases) {
        Host::Gui::SetScreenSize(c.width, c.height);
        ScreenLogger logger;
        ASSERT_TRUE(logger.gui);
        EXPECT_EQ(logger.gui->sceneObject()->name(), "Debug Text");
        EXPECT_EQ(ScreenLoggerGUI::guiDebug.fontSize, c.fontSize) << c.width << "x" << c.height;
        EXPECT_FLOAT_EQ(ScreenLoggerGUI::logsGUILineHeight, c.fontSize * 1.25f);
    }
    // The styles now hold the values of the last case. The other levels are compared with a copy
    // of the debug style in which only the colour is changed, so any other difference fails.
    const auto& debug = ScreenLoggerGUI::guiDebug;
    EXPECT_EQ(debug.font, "CONSOLA");
    EXPECT_TRUE(debug.wordWrap);
    EXPECT_EQ(debug.textColor, (Host::Color{0.5f, 0.5f, 0.5f, 1}));
    struct Colour {
        const Host::Gui::GUIStyle& style;
        Host::Color color;
    } colours[] = {{ScreenLoggerGUI::guiInfo, {1, 1, 1, 1}},
                   {ScreenLoggerGUI::guiNote, {0, 0, 1, 1}},
                   {ScreenLoggerGUI::guiWTF, {1, 0, 1, 1}},
                   {ScreenLoggerGUI::guiWarning, {1, 0.9215686f, 0.0156863f, 1}},
                   {ScreenLoggerGUI::guiError, {1, 0, 0, 1}},
                   {ScreenLoggerGUI::guiFatal, {1, 0, 0, 1}}};
    for (const Colour& c : colours) {
        Host::Gui::GUIStyle expected = debug;
        expected.textColor = c.color;
        EXPECT_EQ(c.style, expected);
    }
}

TEST(ScreenLogger, LinesBeforeAnyOverlayKeepTheDefaultLineHeight) {
    EXPECT_FLOAT_EQ(ScreenLoggerGUI::logsGUILineHeight, 16);
}

TEST(ScreenLogger, EachLevelShowsItsMarkupAroundTheFormattedMessage) {
    struct Case {
        LogVerbosity level;
        const char* content;
    } cases[] = {
        {LogVerbosity::Debug, "<color=grey>Debug: value 5</color>"},
        {LogVerbosity::Info, "<color=white>Info: value 5</color>"},
        {LogVerbosity::Note, "<color=aqua>Note: value 5</color>"},
        {LogVerbosity::WTF, "<color=magenta>WTF (What's this for?): value 5</color>"},
        {LogVerbosity::Warning, "<color=yellow>Warning: value 5</color>"},
        {LogVerbosity::Error, "<color=red>Error: value 5</color>"},
        {LogVerbosity::Fatal, "<color=red>Fatal: value 5</color>"},
    };
    // The lowest threshold lets all seven levels through, so lines and cases match index by index.
    ScreenLogger::DesiredLogVerbosity = LogVerbosity::Debug;
    ScreenLogger logger;
    logger.LogDebug("value {0}", {5});
    logger.LogInfo("value {0}", {5});
    logger.LogNote("value {0}", {5});
    logger.LogWTF("value {0}", {5});
    logger.LogWarning("value {0}", {5});
    logger.LogError("value {0}", {5});
    logger.LogFatal("value {0}", {5}); // raises nothing
    const auto& lines = ScreenLoggerGUI::screenLogs;
    ASSERT_EQ(lines.size(), std::size(cases));
    for (size_t i = 0; i < lines.size(); ++i) {
        EXPECT_EQ(lines[i].verbosity, cases[i].level);
        EXPECT_EQ(lines[i].content, cases[i].content);
        EXPECT_EQ(lines[i].style, ScreenLoggerGUI::StyleFor(cases[i].level));
    }
    // A value outside the enum and None both fall back to the debug style.
    EXPECT_EQ(ScreenLoggerGUI::StyleFor(static_cast<LogVerbosity>(42)), ScreenLoggerGUI::guiDebug);
    EXPECT_EQ(ScreenLoggerGUI::StyleFor(LogVerbosity::None), ScreenLoggerGUI::guiDebug);
}

TEST(ScreenLogger, ThresholdIsCheckedBeforeAnything) {
    ScreenLogger::DesiredLogVerbosity = LogVerbosity::Error;
    ScreenLogger logger;
    logger.LogWarning("no", {});
    logger.LogError("yes", {});
    ASSERT_EQ(ScreenLoggerGUI::screenLogs.size(), 1u);
    EXPECT_EQ(ScreenLoggerGUI::screenLogs[0].content, "<color=red>Error: yes</color>");
}

TEST(ScreenLogger, LineHeightIsTheWrappedTextHeightPlusAQuarterLine) {
    Host::Gui::SetScreenSize(640, 480);
    ScreenLogger logger;
    std::string longText(500, 'x');
    logger.LogError(longText, {});
    const ScreenLog& line = ScreenLoggerGUI::screenLogs.at(0);
    float wrapped = ScreenLoggerGUI::guiError.CalcHeight(line.content, 640);
    EXPECT_GT(wrapped, ScreenLoggerGUI::guiError.CalcHeight("x", 640)); // it did wrap
    // The 7 is the font size at 640x480. The line height is then 7 * 1.25 = 8.75, so the entry is
    // 1.75 taller than its wrapped text, a quarter of the font size.
    EXPECT_FLOAT_EQ(line.height, wrapped + ScreenLoggerGUI::logsGUILineHeight - 7);
}

TEST(ScreenLogger, GuiPassDrawsLinesTopDownAndScrollsOneAwayPerPassUntilTheyFit) {
    Host::Gui::SetScreenSize(640, 320);
    ScreenLogger logger;
    for (int i = 0; i < 30; ++i)
        logger.LogError("line {0} " + std::string(400, 'w'), {i});
    auto& lines = ScreenLoggerGUI::screenLogs;
    float total = 0;
    for (auto& l : lines)
        total += l.height;
    // Guards the test's own setup: if the text nearly fitted, the scrolling below would hardly be
    // exercised.
    ASSERT_GT(total, 320.0f * 1.5f); // several passes are needed

    int passes = 0;
    while (true) {
        // The pass draws first and removes afterwards, so the labels have to be compared with the
        // list as it was before the pass.
        std::vector<ScreenLog> before = lines;
        GuiPass();
        ++passes;
        const auto& drawn = CurrentRecorder()->labels();
        ASSERT_EQ(drawn.size(), before.size());
        float y = 0;
        for (size_t i = 0; i < drawn.size(); ++i) {
            // Only y moves from label to label. Each rectangle keeps the full screen size and is
            // not cut to the height of its line.
            EXPECT_EQ(drawn[i].rect, (Host::Gui::Rect{0, y, 640, 320})) << i;
            EXPECT_EQ(drawn[i].text, before[i].content);
            y += before[i].height;
        }
        // After the loop y is the sum of all line heights, the same total that decides whether a
        // line has to go.
        if (y <= 320) {
            EXPECT_EQ(lines.size(), before.size()); // fits: nothing removed
            break;
        }
        ASSERT_EQ(lines.size(), before.size() - 1); // exactly the oldest goes
        EXPECT_EQ(lines.front().content, before[1].content);
        // Each pass that does not fit removes one of 30 lines, so 40 is out of reach unless
        // scrolling has stalled. Without this limit the loop might not end.
        ASSERT_LT(passes, 40);
    }
    EXPECT_GT(passes, 5);
    EXPECT_EQ(lines.back().content.find("<color=red>Error: line 29 "), 0u);
}

TEST(ScreenLogger, GuiPassWithNoLinesDrawsNothing) {
    ScreenLogger logger;
    GuiPass();
    GuiPass();
    EXPECT_TRUE(CurrentRecorder()->labels().empty());
}

TEST(ScreenLogger, LinesAfterTheOverlayWasDestroyedAreDropped) {
    ScreenLogger logger;
    Host::DestroyImmediate(logger.gui->sceneObject());
    // The logger's reference turns false once the overlay's object is destroyed, and lines logged
    // after that are dropped without an error.
    EXPECT_FALSE(logger.gui);
    logger.LogError("lost", {});
    EXPECT_TRUE(ScreenLoggerGUI::screenLogs.empty());
}

TEST(ScreenLogger, DisposeEmptiesTheLinesWhichOutliveTheOverlay) {
    {
        ScreenLogger logger;
        logger.LogError("kept", {});
        Host::DestroyImmediate(logger.gui->sceneObject());
    }
    EXPECT_EQ(ScreenLoggerGUI::screenLogs.size(), 1u); // class-wide list
    // A second logger can empty the list although the line came from the first, because the list
    // belongs to the class.
    ScreenLogger second;
    second.Dispose();
    EXPECT_TRUE(ScreenLoggerGUI::screenLogs.empty());
}

namespace {
// Stands in for the main-thread dispatcher: collects callbacks from any thread, runs them on demand.
class MainThreadQueue {
public:
    // The hook captures this object, so the destructor has to clear it; otherwise a later line
    // would be queued into a destroyed object.
    MainThreadQueue() {
        ScreenLogger::QueueOnMainThread = [this](std::function<void()> f) {
            std::lock_guard lock(m_mutex);
            m_queue.push_back(std::move(f));
        };
    }
    ~MainThreadQueue() { ScreenLogger::QueueOnMainThread = nullptr; }
    void Run() {
        std::vector<std::function<void()>> work;
        {
            std::lock_guard lock(m_mutex);
            // Take the whole batch under the lock but run it outside. A callback that logs again
            // can then queue more work without deadlocking on the mutex; that work waits for the
            // next Run.
            work.swap(m_queue);
        }
        for (auto& f : work)
            f();
    }

private:
    std::mutex m_mutex;
    std::vector<std::function<void()>> m_queue;
};
} // namespace

TEST(ScreenLogger, LinesFromOtherThreadsAppearOnlyAfterTheMainThreadRunsThem) {
    MainThreadQueue queue;
    ScreenLogger::DesiredLogVerbosity = LogVerbosity::Warning;
    LogManager::ActiveLogs.push_back(std::make_shared<ScreenLogger>());
    std::vector<std::thread> workers;
    for (int t = 0; t < 4; ++t)
        workers.emplace_back([t] {
            for (int i = 0; i < 25; ++i)
                LogManager::LogWarning("worker {0} line {1}", t, i);
            LogManager::LogInfo("below the threshold"); // dropped on the worker at once
        });
    for (auto& w : workers)
        w.join();
    EXPECT_TRUE(ScreenLoggerGUI::screenLogs.empty());
    queue.Run();
    ASSERT_EQ(ScreenLoggerGUI::screenLogs.size(), 100u);
    // Holds the next line number expected from each worker. The workers may interleave freely, but
    // the lines of any one of them must count 0, 1, 2 and so on up to 24.
    std::vector<int> next(4, 0);
    for (const auto& line : ScreenLoggerGUI::screenLogs) {
        int t = -1, i = -1;
        ASSERT_EQ(
            std::sscanf(line.content.c_str(), "<color=yellow>Warning: Halcyra: worker %d line %d", &t, &i),
            2);
        EXPECT_EQ(i, next[t]++) << "per-thread order";
    }
}

TEST(ScreenLogger, TheOverlayIsHiddenAndNeverSaved) {
    // This ordinary object shows that saving does write objects, so the missing overlay name below
    // cannot simply come from an empty save.
    Host::SceneObject::Create("Kept");
    ScreenLogger logger;
    ASSERT_TRUE(logger.gui);
    EXPECT_TRUE(Host::HasFlag(logger.gui->sceneObject()->hideFlags, Host::HideFlags::HideInHierarchy));
    std::string saved = Host::SceneFile::SaveText();
    EXPECT_NE(saved.find("\"Kept\""), std::string::npos);
    EXPECT_EQ(saved.find("Debug Text"), std::string::npos);
}
