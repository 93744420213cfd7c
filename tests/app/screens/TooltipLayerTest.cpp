/*
 * Drives a tooltip layer through push, showing and pop on a frame clock run by hand, and compares
 * the real times at which it changes state. The fixture builds a popped tooltip with a text
 * element and a 0.3 s transition; a test adjusts its fields, calls Activate, then pushes it and
 * runs frames with RunUntil or PopTime. After an ordinary push the showing time counts from the
 * end of the transition, not from its start. Other tests cover the localized text, the width that
 * follows it, and tooltips that displace each other because they share a place.
 */
#include "app/screens/TooltipLayer.h"

#include "app/scene/AppManager.h"
#include "host/Time.h"
#include "services/localization/LocalizationManager.h"
#include "ui/core/transitions/TransitionTestSupport.h"
#include "ui/core/transitions/VidaTransitionMatchParent.h"

#include <gtest/gtest.h>

namespace {

using Services::Localization::LocalizationManager;
using State = Halcyra::UI::UILayer::State;

// Frames of 1/16 s keep every time in these tests exact in binary.
constexpr float FRAME = 0.0625f;

// Writes _state directly, so a tooltip can start out popped without a pop transition having to
// run.
struct TestTooltip : TooltipLayer {
    void SetStoredState(State s) { _state = s; }
};

// A popped tooltip over the whole screen whose push and pop take 0.3 s each, with a text element.
struct TooltipLayerTest : ::testing::Test {
    TransitionTest::Scene scene;
    TestTooltip* tooltip = nullptr;
    Services::Text::TextGraphic* text = nullptr;

    // A second popped tooltip like the first, at `place`.
    TestTooltip* Another(const std::string& place) {
        Host::SceneObject* object = scene.ui.Panel("Tooltip " + place, {0, 0, 400, 100});
        auto* other = object->AddComponent<TestTooltip>();
        other->SetStoredState(State::Popped);
        other->transition =
            TransitionTest::Make<Halcyra::UI::VidaTransitionMatchParent>(object, scene.manager, 0.3f, 0.3f);
        other->place = place;
        return other;
    }

    void SetUp() override {
        // The table has to be loaded before the canvas is activated, as a tooltip with a term
        // shows its translation from then on.
        LocalizationManager::LoadTermTableText("Key,en,de\ntip_full,No more atoms,Keine weiteren Atome\n",
                                               "terms.csv");
        LocalizationManager::SetCurrentLanguage("en");
        Host::SceneObject* object = scene.ui.Panel("Tooltip", {0, 0, 400, 100});
        tooltip = object->AddComponent<TestTooltip>();
        tooltip->SetStoredState(State::Popped);
        // 0.3 s lies between frames: four frames give 0.25 s, so a transition ends on the fifth,
        // at 0.3125 s.
        tooltip->transition =
            TransitionTest::Make<Halcyra::UI::VidaTransitionMatchParent>(object, scene.manager, 0.3f, 0.3f);
        Host::SceneObject* label = scene.ui.Panel("Text", {0, 0, 400, 100}, object);
        text = label->AddComponent<Services::Text::TextGraphic>();
        text->text = "authored";
        tooltip->tooltipText = text;
    }
    // Activates the canvas with a frame of our own length, so every later time stays on the 1/16 grid.
    void Activate() {
        scene.ui.canvasObject->SetActive(true);
        Frame();
    }
    static double Now() { return Host::Time::virtualRealtime; }
    static void Frame() { Host::Loop::RunFrame(FRAME); }
    static void RunUntil(double seconds) {
        // Stops on the first frame at or past the time; a time already reached runs no frame.
        while (Now() < seconds)
            Frame();
    }
    // Runs frames until the tooltip starts to leave; the real time of that frame, or -1 after `limit`.
    double PopTime(double limit = 30) {
        // The limit is a reading of the clock, not a span: a test already at 10 s has 20 s left of
        // the default 30.
        while (Now() < limit) {
            Frame();
            if (tooltip->state() == State::Popping) return Now();
        }
        return -1;
    }
};

TEST_F(TooltipLayerTest, ShowsForItsDurationAfterThePushHasFinished) {
    Activate();
    RunUntil(10);
    tooltip->Push(true, false);
    RunUntil(10.3125); // the push ends on the fifth frame
    EXPECT_EQ(tooltip->state(), State::Pushed);
    EXPECT_TRUE(tooltip->isShowing);
    // 10.3125 s, when the push ended, plus the default duration of 1 s. At exactly 11.3125 the
    // tooltip still shows, so it leaves one frame later.
    EXPECT_FLOAT_EQ(tooltip->endSeconds, 11.3125f);
    EXPECT_DOUBLE_EQ(PopTime(), 11.375) << "the first frame after the end";
    EXPECT_FALSE(tooltip->isShowing);
}

TEST_F(TooltipLayerTest, APushWhileShowingOnlyExtendsTheShowingTime) {
    Activate();
    RunUntil(10);
    tooltip->Push(true, false);
    RunUntil(10.8125);
    std::vector<std::string> events;
    // Subscribed after the first push has finished, so only what the second push and the pop raise
    // is recorded.
    tooltip->transition->TransitionEvent += Host::Delegate<Halcyra::UI::LayerEvent>(
        [&](auto e) { events.push_back(TransitionTest::EventName(e)); });
    tooltip->Push(true, false);
    // With no transition to wait for, the duration counts from this push, 10.8125 + 1, and
    // replaces the earlier end at 11.3125.
    EXPECT_FLOAT_EQ(tooltip->endSeconds, 11.8125f);
    EXPECT_DOUBLE_EQ(PopTime(), 11.875);
    EXPECT_EQ(events, (std::vector<std::string>{"OnBeginTransitionOut"})) << "no second push transition";
}

TEST_F(TooltipLayerTest, ANegativeDurationNeverPopsItself) {
    tooltip->durationSeconds = -1;
    Activate();
    tooltip->Push(true, false);
    EXPECT_EQ(PopTime(120), -1);
    EXPECT_TRUE(tooltip->isShowing);
    tooltip->Pop(true);
    EXPECT_FALSE(tooltip->isShowing);
}

TEST_F(TooltipLayerTest, PushAndPopLeavesAsSoonAsThePushHasFinished) {
    Activate();
    RunUntil(2);
    tooltip->PushAndPop();
    EXPECT_TRUE(tooltip->popAfterPush);
    EXPECT_DOUBLE_EQ(PopTime(), 2.3125) << "popped in the frame the push ended";
    EXPECT_FALSE(tooltip->popAfterPush);
    EXPECT_FALSE(tooltip->isShowing);
    // The next push is an ordinary timed one.
    RunUntil(3);
    tooltip->Push(true, false);
    // 3 s + 0.3125 s of push + 1 s of showing = 4.3125 s, and the next frame pops it.
    EXPECT_DOUBLE_EQ(PopTime(), 4.375);
}

TEST_F(TooltipLayerTest, TimesRunOnRealTimeWhileTheAnimationIsStopped) {
    Host::Time::timeScale = 0;
    Activate();
    tooltip->Push(true, false);
    EXPECT_NE(PopTime(), -1);
}

TEST_F(TooltipLayerTest, ATermIsShownAndFollowsTheLanguageWithTheWidthOfTheText) {
    tooltip->tooltipTerm = "tip_full";
    Activate();
    EXPECT_EQ(text->text, "No more atoms");
    EXPECT_FLOAT_EQ(tooltip->rectTransform()->rect().width, text->preferredWidth() + 204);
    float englishWidth = tooltip->rectTransform()->rect().width;
    LocalizationManager::SetCurrentLanguage("de");
    AppManager::OnLocalize.Invoke();
    EXPECT_EQ(text->text, "Keine weiteren Atome");
    EXPECT_FLOAT_EQ(tooltip->rectTransform()->rect().width, text->preferredWidth() + 204);
    EXPECT_GT(tooltip->rectTransform()->rect().width, englishWidth);
    // The event is static and outlives the tooltip, so its one entry has to go when the tooltip
    // does.
    EXPECT_EQ(AppManager::OnLocalize.Count(), 1u);
    Host::DestroyImmediate(tooltip->sceneObject());
    EXPECT_TRUE(AppManager::OnLocalize.Empty()) << "unregistered at destruction";
}

TEST_F(TooltipLayerTest, WithoutATermTheAuthoredTextStays) {
    Activate();
    EXPECT_EQ(text->text, "authored");
    EXPECT_TRUE(AppManager::OnLocalize.Empty());
}

// Readouts that share a place never overprint: the newcomer hides the one showing there, at once.
TEST_F(TooltipLayerTest, APushHidesTheOtherTooltipsAtItsPlaceAtOnce) {
    tooltip->place = "above the add row";
    TestTooltip* next = Another("above the add row");
    TestTooltip* elsewhere = Another("beside the slider");
    Activate();
    tooltip->Push(true, false);
    elsewhere->Push(true, false);
    // Eight frames: both pushes are over but the 1 s showing time is not, so the pop below is the
    // newcomer's doing.
    RunUntil(Now() + 0.5);
    ASSERT_EQ(tooltip->state(), State::Pushed);

    next->Push(true, false);
    EXPECT_EQ(tooltip->state(), State::Popping);
    Frame();
    EXPECT_EQ(tooltip->state(), State::Popped) << "gone in one frame, not fading under the newcomer";
    EXPECT_EQ(elsewhere->state(), State::Pushed) << "another place is left alone";

    // One coming in with PushAndPop is hidden too, and stays hidden.
    next->Pop(false);
    Frame();
    tooltip->PushAndPop();
    Frame();
    next->Push(true, false);
    EXPECT_FALSE(tooltip->popAfterPush);
    // One second covers the 0.3 s transitions but ends before the 1.3125 s after which next would
    // pop by itself.
    RunUntil(Now() + 1);
    EXPECT_EQ(tooltip->state(), State::Popped);
    EXPECT_EQ(next->state(), State::Pushed);
}

} // namespace
