/*
 * Feeds touches, mouse, keys and text scripts into the input state and reads it back after stepped
 * frames. The direct tests queue events, run one frame and then assert, since the queries are
 * checked as they stand after that frame. The script tests call Play once and let the frames bring
 * in the events, with the first frame after Play counted as frame 0. Parse failures are checked
 * through the log as well as the empty result.
 */
#include "host/input/Input.h"
#include "host/Log.h"
#include "host/Loop.h"
#include "host/input/InputScript.h"

#include <gtest/gtest.h>

namespace {

using Host::Input;
using Host::TouchPhase;

// Gathers the text of error messages for as long as it lives. The handler is kept as a member so
// that the destructor can take off the one the constructor added, which matters because its lambda
// points back at this object.
struct ErrorCapture {
    std::vector<std::string> errors;
    Host::Delegate<const std::string&, const std::string&, Host::LogType> handler{
        [this](const std::string& text, const std::string&, Host::LogType type) {
            if (type == Host::LogType::Error) errors.push_back(text);
        }};
    ErrorCapture() { Host::Log::messageReceived += handler; }
    ~ErrorCapture() { Host::Log::messageReceived -= handler; }
};

TEST(Input, TouchPhasesAcrossFrames) {
    Input::QueueTouch(7, TouchPhase::Began, {10, 20});
    Host::Loop::RunFrame(0.016f);
    ASSERT_EQ(Input::touchCount(), 1);
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Began);
    // Nothing is queued for this frame, so a finger that is still down turns from Began to
    // Stationary.
    Host::Loop::RunFrame(0.016f);
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Stationary);
    Input::QueueTouch(7, TouchPhase::Moved, {15, 20});
    Host::Loop::RunFrame(0.016f);
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Moved);
    // The delta is the change since the last known position: 15 - 10 in x and 20 - 20 in y.
    EXPECT_EQ(Input::GetTouch(0).deltaPosition, Host::Vector2(5, 0));
    Input::QueueTouch(7, TouchPhase::Ended, {15, 20});
    Host::Loop::RunFrame(0.016f);
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Ended);
    // An ended touch is still listed in the frame that ends it and goes away in the next one.
    Host::Loop::RunFrame(0.016f);
    EXPECT_EQ(Input::touchCount(), 0);
}

TEST(Input, MouseButtonDownHeldUpAndKeys) {
    Input::QueueMouseMove({5, 5});
    Input::QueueMouseButton(0, true);
    Input::QueueKey(Host::KeyCode::Escape, true);
    Host::Loop::RunFrame(0.016f);
    EXPECT_TRUE(Input::GetMouseButtonDown(0));
    EXPECT_TRUE(Input::GetMouseButton(0));
    EXPECT_TRUE(Input::GetKeyDown(Host::KeyCode::Escape));
    // The down edge lasts a single frame, while the held state stays until a release is queued.
    Host::Loop::RunFrame(0.016f);
    EXPECT_FALSE(Input::GetMouseButtonDown(0));
    EXPECT_TRUE(Input::GetMouseButton(0));
    EXPECT_FALSE(Input::GetKeyDown(Host::KeyCode::Escape));
    EXPECT_TRUE(Input::GetKey(Host::KeyCode::Escape));
    Input::QueueMouseButton(0, false);
    Host::Loop::RunFrame(0.016f);
    EXPECT_TRUE(Input::GetMouseButtonUp(0));
    EXPECT_FALSE(Input::GetMouseButton(0));
    EXPECT_EQ(Input::mousePosition(), Host::Vector2(5, 5));
}

TEST(InputScript, ReplaysTapsAndKeysOnTheirFrames) {
    auto script = Host::InputScript::Parse("# a tap, then back\n1 tap 100 200\n4 key escape\n", "demo.txt");
    ASSERT_TRUE(script);
    script->Play();
    std::vector<std::string> seen;
    for (int frame = 0; frame < 7; ++frame) {
        Host::Loop::RunFrame(0.016f);
        std::string s = std::to_string(frame) + ":";
        if (Input::touchCount()) s += "t" + std::to_string(static_cast<int>(Input::GetTouch(0).phase));
        if (Input::GetKeyDown(Host::KeyCode::Escape)) s += "esc";
        seen.push_back(s);
    }
    // One tap line covers three frames: the touch shows up in frame 1 with phase number 0 and is
    // last seen in frame 3, so the list is empty again when the key comes in frame 4.
    EXPECT_EQ(seen, (std::vector<std::string>{"0:", "1:t0", "2:t2", "3:t3", "4:esc", "5:", "6:"}));
    EXPECT_FALSE(Host::InputScript::Playing());
}

TEST(InputScript, ReplaysTwoFingersAndTheWheelWithCtrl) {
    auto script = Host::InputScript::Parse("0 touch 0 began 100 100\n0 touch 1 began 200 100\n"
                                           "1 touch 1 moved 220 110\n1 key ctrl down\n1 scroll 0 1\n"
                                           "1 scroll 0 2\n2 touch 0 ended 100 100\n2 touch 1 ended 220 110\n",
                                           "two.txt");
    ASSERT_TRUE(script);
    script->Play();
    Host::Loop::RunFrame(0.016f);
    ASSERT_EQ(Input::touchCount(), 2);
    EXPECT_EQ(Input::mouseScrollDelta(), Host::Vector2(0, 0));
    Host::Loop::RunFrame(0.016f);
    ASSERT_EQ(Input::touchCount(), 2);
    // Finger 0 has no line for frame 1 and so rests, while finger 1 goes from (200, 100) to (220,
    // 110), a delta of (20, 10).
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Stationary);
    EXPECT_EQ(Input::GetTouch(1).phase, TouchPhase::Moved);
    EXPECT_EQ(Input::GetTouch(1).deltaPosition, Host::Vector2(20, 10));
    EXPECT_EQ(Input::mouseScrollDelta(), Host::Vector2(0, 3)) << "notches of one frame add up";
    EXPECT_TRUE(Input::GetKey(Host::KeyCode::LeftControl));
    Host::Loop::RunFrame(0.016f);
    EXPECT_EQ(Input::mouseScrollDelta(), Host::Vector2(0, 0)) << "the wheel counts for one frame";
    EXPECT_EQ(Input::GetTouch(1).phase, TouchPhase::Ended);
}

TEST(InputScript, BadLineIsRejectedWithItsLineNumber) {
    const std::pair<const char*, const char*> cases[] = {
        {"0 touch 1 began 1 2\nx touch", "s.txt:2: expected a frame number (0 or more)"},
        {"0 touch 1 flying 1 2", "s.txt:1: touch: expected began, moved, stationary, ended or canceled"},
        {"\n\n3 key nosuchkey", "s.txt:3: key: unknown key 'nosuchkey'"},
        {"5 tap 1 2\n2 tap 1 2", "s.txt:2: frames must not decrease"},
        {"0 mouse down 1", "s.txt:1: mouse: expected x and y"},
        {"0 tap 1 2 3", "s.txt:1: unexpected text '3'"},
        {"0 jump", "s.txt:1: unknown event kind 'jump'"},
        {"0 scroll 1", "s.txt:1: scroll: expected dx and dy (wheel notches)"},
    };
    for (auto [text, error] : cases) {
        // A fresh capture for each case keeps earlier messages out, and comparing whole vectors
        // demands exactly one error. Blank lines count towards the reported number, and a good
        // first line does not save a script with a bad second one.
        ErrorCapture capture;
        EXPECT_FALSE(Host::InputScript::Parse(text, "s.txt")) << text;
        EXPECT_EQ(capture.errors, std::vector<std::string>{error}) << text;
    }
}

} // namespace
