/*
 * Checks when a switch changes state and what its sequence hears about it. A contact that begins
 * on a functional switch inverts the state at once, and every later phase of that contact reports
 * the new state without changing it. Most tests read a log written by a recording filter; two swap
 * in filters that call a target, to see which of them the switch lets through.
 */
#include "ui/controls/VidaSwitch.h"

#include "ui/controls/ControlTestSupport.h"
#include "ui/core/sequences/SequenceTestSupport.h"

#include <gtest/gtest.h>

namespace {

using namespace ControlTest;
using Halcyra::Sequences::SwitchFilter;
using Halcyra::UI::UIElement;
using Halcyra::UI::VidaSwitch;
using Host::TouchPhase;

struct SwitchScene : ControlScene<VidaSwitch> {
    EventLog log;
    SwitchScene() { Record<RecordingSwitchFilter>(control->switchSequence, log); }
    // One full press and release; the extra frame at the end gives a repeated event the chance to
    // show up in the log.
    void Tap(Host::Vector2 at = kInside) {
        Touch(0, TouchPhase::Began, at);
        Frames();
        Touch(0, TouchPhase::Ended, at);
        Frames(2);
    }
};

TEST(VidaSwitch, EachPressInvertsTheStateAtItsBeginning) {
    SwitchScene s;
    s.Start();
    EXPECT_TRUE(s.control->isChecked()) << "starts checked by default";
    s.Tap();
    EXPECT_FALSE(s.control->isChecked());
    EXPECT_EQ(s.log, (EventLog{"Began unchecked", "Ended unchecked"}));
    s.log.clear();
    // The switch is unchecked by now, so this press checks it. The resting frame, the move and the
    // release must all report the same state, since only the beginning inverts it.
    Touch(0, TouchPhase::Began, kInside);
    Frames();
    Frames();
    Touch(0, TouchPhase::Moved, kInside2);
    Frames();
    Touch(0, TouchPhase::Ended, kInside2);
    Frames(2);
    EXPECT_EQ(s.log, (EventLog{"Began checked", "Stationary checked", "Moved checked", "Ended checked"}));
}

TEST(VidaSwitch, StartsWithItsStoredState) {
    SwitchScene s;
    // Written before the start, which is when the stored state is taken over.
    s.control->startsChecked = false;
    s.Start();
    EXPECT_FALSE(s.control->isChecked());
    s.Tap();
    EXPECT_TRUE(s.control->isChecked());
}

TEST(VidaSwitch, SwitchedOffATapLeavesTheStateButStillReachesTheSequence) {
    SwitchScene s;
    s.Start();
    s.control->SetFunctional(false);
    s.Tap();
    EXPECT_TRUE(s.control->isChecked());
    EXPECT_EQ(s.log, (EventLog{"Began checked", "Ended checked"}));

    // Filters authored for a switched-off switch fire then; those for a working one do not.
    auto* target = SequenceTest::MakeTarget();
    auto on = SequenceTest::MakeFilter<SwitchFilter>(target->sceneObject(), "Say", 1, {std::string("on")});
    auto off = SequenceTest::MakeFilter<SwitchFilter>(target->sceneObject(), "Say", 1, {std::string("off")});
    // Both filters listen for the same event and differ only in the functional flag, so that flag
    // alone decides which one speaks.
    on->switchEvent = off->switchEvent = SwitchFilter::SwitchEvent::OnStateChanged;
    off->functional = false;
    // This replaces the recording filter, so from here on the target's log is the one to read, not
    // the scene's.
    s.control->switchSequence.filters = {on, off};
    s.Tap();
    EXPECT_EQ(target->log, "Say(off);");
    s.control->SetFunctional(true);
    target->log.clear();
    s.Tap();
    EXPECT_EQ(target->log, "Say(on);");
    // The two taps while switched off changed nothing, so the state is still the initial checked
    // one and this single working tap unchecks it.
    EXPECT_FALSE(s.control->isChecked());
}

TEST(VidaSwitch, OnlyContactsThatConcernItToggleIt) {
    SwitchScene s;
    s.scene.Panel("Knob", {10, 10, 30, 30}, s.object)->AddComponent<UIElement>();
    s.Start();
    s.Tap({120, 120}); // on the knob, a child
    EXPECT_FALSE(s.control->isChecked());
    EXPECT_EQ(s.log, (EventLog{"Began child unchecked", "Ended child unchecked"}));
    s.log.clear();
    Touch(0, TouchPhase::Began, kOutside); // begins elsewhere and slides in
    Frames();
    // Sliding in does not count: the contact would have to begin on the switch, so neither the
    // move nor the release is reported.
    Touch(0, TouchPhase::Moved, kInside);
    Frames();
    Touch(0, TouchPhase::Ended, kInside);
    Frames(2);
    EXPECT_FALSE(s.control->isChecked());
    EXPECT_TRUE(s.log.empty());
}

TEST(VidaSwitch, SetCheckedSetsTheStateAndRaisesItOnRequestWithPhaseAny) {
    SwitchScene s;
    s.Start();
    // The second argument asks for the event; without it the state changes silently.
    s.control->SetChecked(false, false);
    EXPECT_FALSE(s.control->isChecked());
    EXPECT_TRUE(s.log.empty());
    s.control->SetChecked(true, true);
    s.control->SetChecked(true, true); // no comparison with the previous state: raised again
    EXPECT_EQ(s.log, (EventLog{"Any checked", "Any checked"}));

    // Phase Any passes the phase rule of every switch filter.
    auto* target = SequenceTest::MakeTarget();
    auto ended = SequenceTest::MakeFilter<SwitchFilter>(target->sceneObject(), "Hit");
    // An Ended filter would normally wait for a release, and no finger is involved here, so a hit
    // can only come from phase Any.
    ended->phase = Phase::Ended;
    s.control->switchSequence.filters = {ended};
    s.control->SetChecked(true, true);
    EXPECT_EQ(target->log, "Hit;");
}

TEST(VidaSwitch, FunctionalGraphicsFollowTheFunctionalState) {
    ControlScene<VidaSwitch> s;
    auto* own = s.object->GetComponent<Host::Image>();
    // The graphics and their colour are set before the start. Switching off turns them grey, and
    // switching on must bring back this colour rather than whatever the image had before.
    s.control->functionalGraphics = {own};
    s.control->functionalColor = {0, 1, 0, 1};
    s.Start();
    s.control->SetFunctional(false);
    EXPECT_EQ(own->color, (Host::Color{0.5f, 0.5f, 0.5f, 1}));
    s.control->SetFunctional(true);
    EXPECT_EQ(own->color, (Host::Color{0, 1, 0, 1}));
}

} // namespace
