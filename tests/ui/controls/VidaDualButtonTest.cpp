/*
 * Drives a dual button with scripted fingers and checks which of press, hold and hold release it
 * raises, and when. A scripted step becomes at most one touch call followed by a frame; a
 * recording filter on the button's sequence then fills the scene's log and list of times. Frame
 * times are exact binary fractions, so a duration equal to the threshold can be told from one just
 * over it, and times can be compared with plain equality.
 */
#include "ui/controls/VidaDualButton.h"

#include "host/World.h"
#include "ui/controls/ControlTestSupport.h"

#include <gtest/gtest.h>

namespace {

using namespace ControlTest;
using Halcyra::UI::UIElement;
using Halcyra::UI::VidaDualButton;
using Host::TouchPhase;

// Frames of 0.125 s (exact in binary) with the animation paused: the button times on unscaled time.
struct DualScene : ControlScene<VidaDualButton> {
    EventLog log;
    std::vector<float> times;
    DualScene() {
        // The filter keeps a pointer to this object's own vector, so the scene must not be copied
        // or moved once built.
        Record<RecordingDualFilter>(control->dualSequence, log).times = &times;
        Host::Time::timeScale = 0;
    }
};

// One finger's script, a step per frame: where it is and what it does.
struct Step {
    TouchPhase phase;
    Host::Vector2 at;
};
constexpr Step Hold(Host::Vector2 at) {
    return {TouchPhase::Stationary, at};
}

// A resting finger sends no touch call; only the frame passes, which is how a hold ages between
// two reported positions.
void Play(const std::vector<Step>& steps) {
    for (const Step& step : steps) {
        if (step.phase != TouchPhase::Stationary) Touch(0, step.phase, step.at);
        Frames();
    }
    // Spare frames let a late or repeated event reach the log, where it would fail the comparison.
    Frames(2);
}

// A hold must exceed the threshold, not just reach it: in the second case the last resting frame
// is at 0.625, exactly 0.5 s after the press, and raises nothing, while one more frame, at 0.75,
// brings OnHeld. Leaving the rect ends a hold at once, so coming back and releasing inside counts
// as a press even 0.875 s after the start. Cancelling acts like a release.
TEST(VidaDualButton, TellsAShortPressFromAHold) {
    const struct {
        const char* name;
        std::vector<Step> steps;
        EventLog events;
        std::vector<float> times; // unscaled time of each event; the press begins at 0.125
    } cases[] = {
        {"released after 0.25 s inside",
         {{TouchPhase::Began, kInside}, Hold(kInside), {TouchPhase::Ended, kInside}},
         {"OnPressed"},
         {0.375f}},
        {"reported after exactly the threshold, then released: still a press",
         {{TouchPhase::Began, kInside},
          Hold(kInside),
          Hold(kInside),
          Hold(kInside),
          Hold(kInside),
          {TouchPhase::Ended, kInside}},
         {"OnPressed"},
         {0.75f}},
        {"held 0.875 s then released inside",
         {{TouchPhase::Began, kInside},
          Hold(kInside),
          Hold(kInside),
          Hold(kInside),
          Hold(kInside),
          Hold(kInside),
          Hold(kInside),
          {TouchPhase::Ended, kInside}},
         {"OnHeld", "OnHeldReleased"},
         {0.75f, 1.0f}},
        {"held, slid out, released outside",
         {{TouchPhase::Began, kInside},
          Hold(kInside),
          Hold(kInside),
          Hold(kInside),
          Hold(kInside),
          Hold(kInside),
          {TouchPhase::Moved, kOutside},
          Hold(kOutside),
          {TouchPhase::Ended, kOutside}},
         {"OnHeld", "OnHeldReleased"},
         {0.75f, 0.875f}},
        {"held, slid out, released back inside",
         {{TouchPhase::Began, kInside},
          Hold(kInside),
          Hold(kInside),
          Hold(kInside),
          Hold(kInside),
          Hold(kInside),
          {TouchPhase::Moved, kOutside},
          {TouchPhase::Ended, kInside}},
         {"OnHeld", "OnHeldReleased", "OnPressed"},
         {0.75f, 0.875f, 1.0f}},
        {"slid out before the threshold, released outside",
         {{TouchPhase::Began, kInside},
          {TouchPhase::Moved, kOutside},
          Hold(kOutside),
          Hold(kOutside),
          Hold(kOutside),
          Hold(kOutside),
          {TouchPhase::Ended, kOutside}},
         {},
         {}},
        {"cancelled short press",
         {{TouchPhase::Began, kInside}, {TouchPhase::Canceled, kInside}},
         {"OnPressed"},
         {0.25f}},
        {"cancelled hold",
         {{TouchPhase::Began, kInside},
          Hold(kInside),
          Hold(kInside),
          Hold(kInside),
          Hold(kInside),
          Hold(kInside),
          {TouchPhase::Canceled, kInside}},
         {"OnHeld", "OnHeldReleased"},
         {0.75f, 0.875f}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        DualScene s;
        s.Start();
        Play(c.steps);
        EXPECT_EQ(s.log, c.events);
        EXPECT_EQ(s.times, c.times);
        EXPECT_FALSE(s.control->held());
        // The expected times are absolute, so every case needs the clock and the world back at
        // their starting point.
        Host::World::Reset();
    }
}

TEST(VidaDualButton, ANewPressTakesOverTracking) {
    DualScene s;
    s.Start();
    Touch(0, TouchPhase::Began, kInside);
    Frames(3);
    Touch(1, TouchPhase::Began, kInside2); // the second finger is now the tracked one
    Frames();
    // The fourth frame is at 4 x 0.125 = 0.5, the second finger's press; the first finger's was at
    // 0.125.
    EXPECT_EQ(s.control->start(), 0.5f);
    Frames(2);
    Touch(0, TouchPhase::Ended, kInside); // 0.875 s down, but no longer tracked: nothing
    Frames();
    EXPECT_TRUE(s.log.empty());
    Touch(1, TouchPhase::Ended, kInside2); // 0.5 s down: a press
    Frames();
    EXPECT_EQ(s.log, (EventLog{"OnPressed"}));
    const int tracked = s.control->interactionID();
    Frames(2);
    EXPECT_EQ(s.control->interactionID(), tracked) << "the tracked id is kept after release";
}

TEST(VidaDualButton, ChildContactsRaiseEventsMarkedAsSuchAndOthersOnlyEndAHold) {
    DualScene s;
    s.scene.Panel("Icon", {10, 10, 30, 30}, s.object)->AddComponent<UIElement>();
    auto* cover = s.scene.Panel("Cover", {150, 150, 100, 100})->AddComponent<UIElement>(); // drawn above
    s.Start();
    Touch(0, TouchPhase::Began, {120, 120});
    // Six frames are the fewest that raise the hold: the press lands in the first, and the sixth
    // comes 5 x 0.125 = 0.625 s later, the first one past 0.5 s.
    Frames(6);
    Touch(0, TouchPhase::Ended, {120, 120});
    Frames(2);
    EXPECT_EQ(s.log, (EventLog{"OnHeld child", "OnHeldReleased child"}));

    // A press on the cover inside the button's rect is tracked but is not the button's own: its hold
    // is marked held without an event, and ends in the first call it is not reported inside.
    s.log.clear();
    Touch(0, TouchPhase::Began, {170, 170});
    Frames(6);
    EXPECT_TRUE(s.control->held());
    Touch(0, TouchPhase::Moved, kOutside);
    Frames();
    EXPECT_EQ(s.log, (EventLog{"OnHeldReleased"})) << "the closing release is raised regardless";
    Touch(0, TouchPhase::Ended, kOutside);
    Frames(2);
    EXPECT_EQ(s.log.size(), 1u);
    (void)cover;
}

TEST(VidaDualButton, AHoldWorksWhileTheAnimationIsPausedAndATimeScaleDoesNotStretchIt) {
    for (float scale : {0.0f, 3.0f}) {
        SCOPED_TRACE(scale);
        DualScene s;
        s.control->threshold = 0.3f;
        s.Start();
        // Set here because the scene's constructor puts it to 0. At scale 3 the first 0.25 s would
        // count as 0.75 s of scaled time and pass the 0.3 s threshold early; at scale 0 a hold on
        // scaled time would never come.
        Host::Time::timeScale = scale;
        Touch(0, TouchPhase::Began, kInside);
        Frames();
        Frames(2); // 0.25 s: not yet
        EXPECT_TRUE(s.log.empty());
        Frames(); // 0.375 s
        EXPECT_EQ(s.log, (EventLog{"OnHeld"}));
        Host::World::Reset();
    }
}

} // namespace
