// The time slider driven by touches through the input manager: the range from the rects, dragging
// with the canvas scale, the snap band and its tick, the value tooltip's dead zone, taps and double
// taps, and the preference it follows and stores.
#include "app/screens/ControlTimeSlider.h"

#include "app/scene/PreferenceManager.h"
#include "app/screens/ScreenTestSupport.h"
#include "host/Prefs.h"
#include "host/World.h"

#include <gtest/gtest.h>

namespace {

using State = Halcyra::UI::UILayer::State;
using Host::TouchPhase;
using ScreenTest::Screens;

// In canvas units: a track 350 tall at (300, 0), the meter bar along its bottom, and a thumb 50 tall
// hanging from the meter's top: the meter is 50 tall at value 0 and 350 at value 3, 150 at value 1.
// A popped value tooltip (duration 1 s) sits away from the track.
struct SliderScene {
    Screens screens;
    ControlTimeSlider* slider = nullptr;
    Host::RectTransform* meter = nullptr;
    TooltipLayer* tooltip = nullptr;
    Services::Text::TextGraphic* text = nullptr;
    float scale = 1;

    explicit SliderScene(float canvasScale = 1) : scale(canvasScale) {
        screens.scene.ui.canvasObject->GetComponent<Host::Canvas>()->scaleFactor = canvasScale;
        Host::SceneObject* track = screens.scene.ui.Panel("Track", {300, 0, 50, 350});
        Host::SceneObject* bar = screens.scene.ui.Panel("Meter", {0, 0, 0, 50}, track);
        meter = static_cast<Host::RectTransform*>(bar->transform());
        meter->setAnchorMax({1, 0});
        Host::SceneObject* thumb = screens.scene.ui.ImagePanel("Slider", {0, 0, 50, 50}, bar);
        auto* thumbRect = static_cast<Host::RectTransform*>(thumb->transform());
        thumbRect->setAnchorMin({0, 1});
        thumbRect->setAnchorMax({0, 1});
        thumbRect->setPivot({0, 1});
        slider = thumb->AddComponent<ControlTimeSlider>();

        Host::SceneObject* tip = screens.scene.ui.Panel("Tooltip", {0, 250, 100, 50});
        tooltip = tip->AddComponent<TooltipLayer>();
        Screens::SetStoredState(tooltip, State::Popped);
        tooltip->transition = TransitionTest::Make<Halcyra::UI::VidaTransitionMatchParent>(
            tip, screens.scene.manager, 0.25f, 0.25f);
        text =
            screens.scene.ui.Panel("Text", {0, 0, 100, 50}, tip)->AddComponent<Services::Text::TextGraphic>();
        slider->tooltipLayer = tooltip;
        slider->tooltipText = text;
        screens.Activate();
        // Well past start-up, so the first tap is not taken for the second of a pair.
        Screens::Frames(32);
    }

    // Screen pixels of the thumb's centre while the meter is `height` canvas units tall.
    Host::Vector2 Thumb(float height) const { return Host::Vector2(325, height - 25) * scale; }
    Host::Vector2 Thumb() const { return Thumb(slider->size); }
    float MeterHeight() const { return meter->rect().height; }
    bool TooltipShown() const {
        return tooltip->state() == State::Pushing || tooltip->state() == State::Pushed;
    }

    static void Touch(TouchPhase phase, Host::Vector2 at) {
        Host::Input::QueueTouch(0, phase, at);
        Screens::Frame();
    }
    // A finger down on the thumb, moved by each offset in turn (one frame each), and lifted there.
    void Drag(std::initializer_list<Host::Vector2> offsets) {
        Host::Vector2 origin = Thumb();
        Touch(TouchPhase::Began, origin);
        Host::Vector2 at = origin;
        for (Host::Vector2 offset : offsets)
            Touch(TouchPhase::Moved, at = origin + offset);
        Touch(TouchPhase::Ended, at);
    }
    void Tap() {
        Host::Vector2 at = Thumb();
        Touch(TouchPhase::Began, at);
        Touch(TouchPhase::Ended, at);
    }
};

TEST(ControlTimeSlider, TakesItsRangeFromTheRectsAndFollowsTheStoredFactor) {
    SliderScene s;
    EXPECT_EQ(s.slider->meterTransform.get(), s.meter);
    EXPECT_FLOAT_EQ(s.slider->min, 50);
    EXPECT_FLOAT_EQ(s.slider->max, 350);
    EXPECT_FLOAT_EQ(s.slider->value, 1);
    EXPECT_FLOAT_EQ(s.MeterHeight(), 150);
    EXPECT_FLOAT_EQ(Host::Time::timeScale, 1);

    PreferenceManager::SetTimeFactor(2.5f);
    EXPECT_FLOAT_EQ(s.slider->value, 2.5f);
    EXPECT_FLOAT_EQ(Host::Time::timeScale, 2.5f);
    EXPECT_FLOAT_EQ(s.MeterHeight(), 300);

    Host::DestroyImmediate(s.slider->sceneObject());
    EXPECT_TRUE(PreferenceManager::OnTimeFactorChanged.Empty()) << "unsubscribed at destruction";
}

TEST(ControlTimeSlider, DragsToTheEndsGiveExactlyThreeAndZeroAndZeroFreezesTheAnimationOnly) {
    SliderScene s;
    // Up and far off the slider to the left: the contact still drives it.
    s.Drag({{0, 60}, {-250, 1000}});
    EXPECT_EQ(s.slider->value, 3.0f);
    EXPECT_EQ(s.text->text, "3.0");
    EXPECT_EQ(Host::Time::timeScale, 3.0f);
    EXPECT_EQ(PreferenceManager::timeFactor, 3.0f);
    EXPECT_FLOAT_EQ(Host::Prefs::GetFloat(PreferenceManager::PREF_TIME_FACTOR), 3.0f);
    EXPECT_FLOAT_EQ(s.MeterHeight(), 350);

    Screens::Frames(10);
    s.Drag({{0, -60}, {0, -1000}});
    EXPECT_EQ(s.slider->value, 0.0f);
    EXPECT_EQ(s.text->text, "0.0");
    EXPECT_EQ(Host::Time::timeScale, 0.0f);
    EXPECT_EQ(PreferenceManager::timeFactor, 0.0f);
    EXPECT_FLOAT_EQ(s.MeterHeight(), 50);
    Screens::Frame();
    EXPECT_EQ(Host::Time::deltaTime, 0.0f) << "the scene's animation stands still";
    Screens::Frames(6);
    EXPECT_EQ(s.tooltip->state(), State::Popped) << "the tooltip still leaves on real time";
    // Pushed by itself at time scale 0, it still times out.
    s.tooltip->Push(true, false);
    Screens::Frames(30);
    EXPECT_EQ(s.tooltip->state(), State::Popped);
}

TEST(ControlTimeSlider, MovementIsMeasuredInCanvasUnits) {
    const struct {
        float canvasScale;
        float dragPixels;
    } rows[] = {{1, 150}, {2, 300}};
    for (const auto& row : rows) {
        SCOPED_TRACE(row.canvasScale);
        SliderScene s(row.canvasScale);
        s.Drag({{0, row.dragPixels / 2}, {0, row.dragPixels}});
        EXPECT_FLOAT_EQ(s.MeterHeight(), 300);
        EXPECT_FLOAT_EQ(s.slider->value, 2.5f);
        EXPECT_EQ(s.text->text, "2.5");
        Host::World::Reset();
    }
}

TEST(ControlTimeSlider, SnapsToOneWithOneTickForEachStayInTheBand) {
    SliderScene s;
    // The band 0.9 to 1.1 is the meter within 10 units of 150.
    const struct {
        float dy;
        float value;
        int ticks; // since the contact began
    } steps[] = {
        {5, 1, 0},       // starting at 1: no tick while it stays in the band
        {-9, 1, 0},      //
        {30, 1.3f, 0},   // out
        {2, 1, 1},       // back: one tick
        {8, 1, 1},       // still in: no second one
        {-11, 0.89f, 1}, // out below
        {-3, 1, 2},      // back again
    };
    int before = Screens::HapticTicks();
    Host::Vector2 origin = s.Thumb();
    SliderScene::Touch(TouchPhase::Began, origin);
    for (const auto& step : steps) {
        SCOPED_TRACE(step.dy);
        SliderScene::Touch(TouchPhase::Moved, origin + Host::Vector2(0, step.dy));
        EXPECT_NEAR(s.slider->value, step.value, 1e-5);
        EXPECT_EQ(Screens::HapticTicks() - before, step.ticks);
    }
    SliderScene::Touch(TouchPhase::Ended, origin + Host::Vector2(0, -3));
    EXPECT_EQ(PreferenceManager::timeFactor, 1.0f);
    EXPECT_EQ(s.text->text, "1.0");
}

TEST(ControlTimeSlider, TheValueTooltipShowsOnlyOnceTheContactLeavesTheDeadZone) {
    const struct {
        const char* name;
        Host::Vector2 move;
        bool shown;
    } rows[] = {
        {"10 px up", {0, 10}, false},
        {"16 px up", {0, 16}, false},
        {"11 px each way (15.6 px)", {11, 11}, false},
        {"12 px each way (17 px)", {12, 12}, true},
        {"17 px sideways", {17, 0}, true},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        SliderScene s;
        Host::Vector2 origin = s.Thumb();
        bool everShown = false;
        SliderScene::Touch(TouchPhase::Began, origin);
        for (int i = 1; i <= 4; ++i) {
            SliderScene::Touch(TouchPhase::Moved, origin + row.move * (i / 4.0f));
            everShown = everShown || s.TooltipShown();
        }
        EXPECT_EQ(everShown, row.shown);
        // Held there, a shown tooltip comes fully in and stays while the finger is down.
        for (int i = 0; i < 24; ++i)
            SliderScene::Touch(TouchPhase::Stationary, origin + row.move);
        EXPECT_EQ(s.tooltip->state(), row.shown ? State::Pushed : State::Popped);
        SliderScene::Touch(TouchPhase::Ended, origin + row.move);
        EXPECT_FALSE(s.TooltipShown()) << "the tooltip leaves when the contact ends";
        Host::World::Reset();
    }
}

TEST(ControlTimeSlider, ADoubleTapResetsToOneAndFlashesTheValue) {
    const struct {
        const char* name;
        int framesApart; // from the end of the first tap to the end of the second (1/16 s each)
        bool reset;
    } rows[] = {{"0.3 s apart", 5, true}, {"0.6 s apart", 10, false}};
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        SliderScene s;
        PreferenceManager::SetTimeFactor(2.4f);
        s.Tap();
        int ticks = Screens::HapticTicks();
        EXPECT_FALSE(s.TooltipShown()) << "a tap does not show the value";
        Screens::Frames(row.framesApart - 2);
        s.Tap();
        if (row.reset) {
            EXPECT_EQ(s.slider->value, 1.0f);
            EXPECT_EQ(PreferenceManager::timeFactor, 1.0f);
            EXPECT_EQ(Host::Time::timeScale, 1.0f);
            EXPECT_FLOAT_EQ(s.MeterHeight(), 150);
            EXPECT_EQ(s.slider->lastTap, 0.0f);
            EXPECT_EQ(s.text->text, "1.0");
            EXPECT_EQ(Screens::HapticTicks(), ticks + 1);
            EXPECT_EQ(s.tooltip->state(), State::Pushing);
            Screens::Frames(5);
            EXPECT_EQ(s.tooltip->state(), State::Popping) << "flashed: it leaves as soon as it is in";
        } else {
            EXPECT_NEAR(s.slider->value, 2.4f, 1e-5);
            EXPECT_NEAR(Host::Time::timeScale, 2.4f, 1e-5);
            EXPECT_FALSE(s.TooltipShown());
            EXPECT_EQ(Screens::HapticTicks(), ticks);
            EXPECT_GT(s.slider->lastTap, 0.0f) << "the second tap starts a new pair";
        }
        Host::World::Reset();
    }
}

TEST(ControlTimeSlider, QuickTapsAtOneAndSlowContactsChangeNothing) {
    SliderScene s;
    int ticks = Screens::HapticTicks();
    s.Tap();
    Screens::Frames(2);
    s.Tap();
    EXPECT_EQ(s.slider->value, 1.0f);
    EXPECT_EQ(Screens::HapticTicks(), ticks);
    EXPECT_FALSE(s.TooltipShown());

    // Two long presses (0.5 s each) at 2.4 are no taps.
    PreferenceManager::SetTimeFactor(2.4f);
    for (int press = 0; press < 2; ++press) {
        Host::Vector2 at = s.Thumb();
        SliderScene::Touch(TouchPhase::Began, at);
        for (int i = 0; i < 7; ++i)
            SliderScene::Touch(TouchPhase::Stationary, at);
        SliderScene::Touch(TouchPhase::Ended, at);
    }
    EXPECT_NEAR(s.slider->value, 2.4f, 1e-5);
}

TEST(ControlTimeSlider, AContactThatBeganElsewhereDoesNotMoveIt) {
    SliderScene s;
    Host::Vector2 below = s.Thumb() - Host::Vector2(0, 80);
    SliderScene::Touch(TouchPhase::Began, below);
    SliderScene::Touch(TouchPhase::Moved, s.Thumb());
    SliderScene::Touch(TouchPhase::Moved, s.Thumb() + Host::Vector2(0, 100));
    SliderScene::Touch(TouchPhase::Ended, s.Thumb() + Host::Vector2(0, 100));
    EXPECT_EQ(s.slider->value, 1.0f);
    EXPECT_FALSE(s.TooltipShown());
}

} // namespace
