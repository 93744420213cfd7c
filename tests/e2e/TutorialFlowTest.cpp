// The tutorial from the HUD's button: untouched it walks its four steps in 16 real seconds; started
// again, the advance button during the last step ends it at once.
#include "e2e/E2eApp.h"

#include "app/screens/TutorialManager.h"
#include "host/Time.h"
#include "host/ui/Canvas.h"
#include "services/localization/LocalizationManager.h"
#include "services/text/TextGraphic.h"

#include <gtest/gtest.h>

namespace {

using State = Halcyra::UI::UILayer::State;

// Each highlighted control is back under the main canvas: every step's end made its control the first
// child, so the four lead the canvas in reverse step order.
void ExpectControlsHome(const TutorialManager& tutorial) {
    const int steps = static_cast<int>(tutorial.tutorialItems.size());
    for (int step = 0; step < steps; ++step) {
        Host::Transform* target = tutorial.tutorialItems[step]->target.get();
        ASSERT_TRUE(target);
        ASSERT_TRUE(target->parent());
        EXPECT_EQ(target->parent()->sceneObject(), tutorial.mainCanvas->sceneObject())
            << target->sceneObject()->name();
        EXPECT_EQ(target->parent()->GetChild(steps - 1 - step), target) << target->sceneObject()->name();
    }
}

TEST(TutorialManagerFlow, FourStepsInSixteenSecondsUntouchedThenTheAdvanceButtonEndsStepThreeAtOnce) {
    E2e::App app("tutorial");
    ASSERT_TRUE(app.loaded());
    ASSERT_TRUE(app.LaunchToHud());
    TutorialManager* tutorial = TutorialManager::instance;
    ASSERT_TRUE(tutorial);
    ASSERT_EQ(tutorial->tutorialItems.size(), 4u);

    app.Tap("TutorialButton", 0);
    const float started = Host::Time::realtimeSinceStartup();
    ASSERT_TRUE(tutorial->ready);
    app.Frames(6);
    EXPECT_EQ(tutorial->focusLayer->state(), State::Pushed) << "the dimming is up";
    for (int step = 0; step < 4; ++step) {
        EXPECT_EQ(tutorial->currentTutorialItem, step);
        EXPECT_EQ(tutorial->tutorialText->text, Services::Localization::LocalizationManager::GetTranslation(
                                                    TutorialManager::STEP_TERMS[step]));
        Host::Transform* target = tutorial->tutorialItems[step]->target.get();
        EXPECT_EQ(target->parent(), tutorial->focusLayer->transform())
            << "step " << step << " lifts its control";
        app.Shot("step_" + std::to_string(step));
        // A step lasts its 4 s from the frame it began on, and changes on the first frame past them.
        app.Seconds(tutorial->changeTimeSeconds - 0.25f - Host::Time::realtimeSinceStartup());
        EXPECT_EQ(tutorial->currentTutorialItem, step) << "still on step " << step;
        app.Seconds(0.3125f);
    }
    EXPECT_FALSE(tutorial->ready) << "ended after its four steps";
    const float lasted = Host::Time::realtimeSinceStartup() - started;
    EXPECT_GE(lasted, 16);
    EXPECT_LE(lasted, 16 + 4 * 2 * E2e::App::kStep) << "16 s, give or take a frame or two a step";
    app.Frames(8);
    EXPECT_EQ(app.LayerState("TutorialLayer"), State::Popped);
    EXPECT_EQ(tutorial->focusLayer->state(), State::Popped);
    ExpectControlsHome(*tutorial);
    app.Shot("ended");

    app.Tap("TutorialButton", 0);
    ASSERT_TRUE(tutorial->ready) << "starts again from step 0";
    EXPECT_EQ(tutorial->currentTutorialItem, 0);
    ASSERT_TRUE(app.Until([&] { return tutorial->currentTutorialItem == 3; }, 13));
    app.Seconds(1);
    ASSERT_TRUE(tutorial->ready);
    app.Shot("step_3_again");
    const int ticks = E2e::App::HapticTicks();
    app.Tap("NextButton", 0);
    EXPECT_FALSE(tutorial->ready) << "the advance button during the last step ends it";
    EXPECT_EQ(E2e::App::HapticTicks(), ticks + 1);
    app.Frames(8);
    EXPECT_EQ(app.LayerState("TutorialLayer"), State::Popped);
    ExpectControlsHome(*tutorial);
    app.Shot("ended_by_button");
}

} // namespace
