// The model toggle and the time slider as a user plays with them: quantum and back; the slider dragged to the
// top and to the bottom, where the animation stands still while tooltips keep timing out; a double tap back
// to normal speed.
#include "e2e/E2eApp.h"

#include "app/scene/AtomComputer.h"
#include "app/scene/AtomController.h"
#include "app/scene/AtomManager.h"
#include "app/scene/PreferenceManager.h"
#include "app/screens/AtomicModelLayer.h"
#include "app/screens/ControlTimeSlider.h"
#include "app/screens/TooltipLayer.h"
#include "host/Time.h"
#include "services/text/TextGraphic.h"

#include <gtest/gtest.h>

namespace {

using State = Halcyra::UI::UILayer::State;

TEST(AtomicModelLayerFlow, TheToggleSwitchesToQuantumAndBackNamingEachModel) {
    E2e::App app("model_toggle");
    ASSERT_TRUE(app.loaded());
    ASSERT_TRUE(app.LaunchToHud());
    auto* toggle = app.Get<AtomicModelLayer>("AtomicModelToggle");
    ASSERT_TRUE(toggle);
    // The first tap below is read as a switch to quantum, which holds only when the flow starts
    // from Bohr.
    ASSERT_EQ(PreferenceManager::electronDisplay, ElectronDisplay::Bohr);
    app.PlaceAtom(11);
    // PlaceAtom reports a failure but still returns here, so the count is checked before the first
    // atom is indexed.
    ASSERT_EQ(E2e::AtomCount(), 1);
    Host::Ref<AtomController> sodium = AtomManager::GetAtoms()[0];
    EXPECT_EQ(sodium->orbitalObjects.size(), 3u) << "sodium's three Bohr rings";
    EXPECT_FALSE(sodium->electronCloudObject);

    // Read after the atom is placed, so ticks from the launch or the picker do not count towards
    // the toggle's one.
    const int ticks = E2e::App::HapticTicks();
    app.Tap("AtomicModelToggle", 4);
    EXPECT_EQ(PreferenceManager::electronDisplay, ElectronDisplay::Quantum);
    EXPECT_TRUE(app.Showing("QuantumTooltip"));
    EXPECT_FALSE(app.Showing("BohrTooltip"));
    EXPECT_EQ(toggle->image->sprite, toggle->bottomSprite);
    EXPECT_EQ(E2e::App::HapticTicks(), ticks + 1);
    EXPECT_TRUE(sodium->orbitalObjects.empty()) << "the rings give way to the cloud";
    EXPECT_TRUE(sodium->electronCloudObject);
    app.Shot("quantum");

    app.Tap("AtomicModelToggle", 4);
    EXPECT_EQ(PreferenceManager::electronDisplay, ElectronDisplay::Bohr);
    EXPECT_TRUE(app.Showing("BohrTooltip")) << "the Bohr tooltip is the one shown last";
    EXPECT_FALSE(app.Showing("QuantumTooltip"));
    EXPECT_EQ(toggle->image->sprite, toggle->topSprite);
    EXPECT_EQ(sodium->orbitalObjects.size(), 3u);
    EXPECT_FALSE(sodium->electronCloudObject);
    app.Shot("bohr");
}

TEST(ControlTimeSliderFlow, DragToThreeAndToZeroFreezesTheAnimationTooltipsStillTimeOutDoubleTapBackToOne) {
    E2e::App app("time_slider");
    ASSERT_TRUE(app.loaded());
    ASSERT_TRUE(app.LaunchToHud());
    auto* slider = Host::Scene::Active().FindObjectOfType<ControlTimeSlider>();
    ASSERT_TRUE(slider);
    ASSERT_FLOAT_EQ(Host::Time::timeScale, 1);
    const Host::Vector2 thumb = *E2e::App::ScreenPoint(slider->sceneObject());

    // Up far past the top of the track, the value tooltip showing while the finger moves.
    app.Drag(thumb, thumb + Host::Vector2(0, 600), 6, 0);
    // Six moves carry the finger 600 pixels up, far more than the track needs, so the value has to
    // stop at its upper limit of 3. With no settling frames these checks see the state just after
    // the finger lifts, which is why the tooltip's leaving is checked only eight frames later.
    EXPECT_FLOAT_EQ(slider->value, 3);
    EXPECT_FLOAT_EQ(Host::Time::timeScale, 3);
    EXPECT_FLOAT_EQ(PreferenceManager::timeFactor, 3) << "stored when the finger lifts";
    EXPECT_EQ(slider->tooltipText->text, "3.0");
    app.Shot("three");
    app.Frames(8);
    EXPECT_FALSE(app.Showing("TimeTooltip")) << "the value tooltip leaves with the finger";

    // The point is worked out again before each gesture, so the finger goes down where the
    // slider's object is now and not where it was before the last drag.
    const Host::Vector2 top = *E2e::App::ScreenPoint(slider->sceneObject());
    app.Drag(top, top - Host::Vector2(0, 900), 6, 0);
    EXPECT_FLOAT_EQ(slider->value, 0);
    EXPECT_FLOAT_EQ(Host::Time::timeScale, 0);
    EXPECT_EQ(slider->tooltipText->text, "0.0");
    // Kept for the rest of the flow: the clock must still equal it exactly after half a second and
    // after the tooltip's time-out, and pass it only once the speed is back at 1.
    const float animation = Host::Time::time;
    app.Seconds(0.5f);
    EXPECT_EQ(Host::Time::time, animation) << "the animation clock stands still";
    app.Shot("zero");

    // Tooltips run on real time: the model's tooltip leaves on its own while everything else stands.
    app.Tap("AtomicModelToggle", 4);
    ASSERT_TRUE(app.Showing("QuantumTooltip"));
    // Until counts frames of real time, so its 3 s limit runs out even while the animation clock
    // is frozen.
    EXPECT_TRUE(app.Until([&] { return app.LayerState("QuantumTooltip") == State::Popped; }, 3))
        << "timed out with the time scale at 0";
    EXPECT_EQ(Host::Time::time, animation);

    const Host::Vector2 bottom = *E2e::App::ScreenPoint(slider->sceneObject());
    const int ticks = E2e::App::HapticTicks();
    // Each tap takes three frames: down, up and one to settle. The second press therefore starts
    // 3/16 s after the first, close enough to be taken as a double tap; longer settling would pull
    // the two apart.
    app.TapAt(bottom, 1);
    app.TapAt(bottom, 1);
    EXPECT_FLOAT_EQ(slider->value, 1) << "a double tap resets the speed";
    EXPECT_FLOAT_EQ(Host::Time::timeScale, 1);
    EXPECT_FLOAT_EQ(PreferenceManager::timeFactor, 1);
    EXPECT_EQ(slider->tooltipText->text, "1.0");
    // Two taps but a single tick: the feedback belongs to the reset, not to each touch.
    EXPECT_EQ(E2e::App::HapticTicks(), ticks + 1);
    EXPECT_TRUE(app.Showing("TimeTooltip")) << "the reset flashes the value";
    app.Shot("double_tap");
    app.Seconds(1);
    EXPECT_FALSE(app.Showing("TimeTooltip"));
    EXPECT_GT(Host::Time::time, animation) << "the animation runs again";
}

} // namespace
