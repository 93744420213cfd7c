// The tutorial: four timed steps, the advance button, relabelling mid-step and where the lifted
// controls end up.
#include "app/screens/TutorialManager.h"

#include "app/screens/ScreenTestSupport.h"
#include "services/localization/LocalizationManager.h"
#include "ui/core/sequences/Filter.h"

#include <gtest/gtest.h>

namespace {

using Services::Localization::LocalizationManager;
using Services::Text::TextAnchor;
using State = Halcyra::UI::UILayer::State;

// The HUD as the main scene lays it out: four controls on the canvas, the tutorial layer holding the
// bubble, the focus layer holding the advance button (wired to Next(true) on release).
struct TutorialManagerTest : ::testing::Test {
    ScreenTest::Screens screens;
    std::vector<Host::SceneObject*> controls;
    TutorialManager* tutorial = nullptr;
    Halcyra::UI::UILayer* focus = nullptr;
    Halcyra::UI::VidaButton* advance = nullptr;
    Host::Image* readout = nullptr;
    Services::Text::TextGraphic* text = nullptr;
    // The centre of the advance panel at {700, 0, 100, 100}, well away from the controls, which
    // span x 0 to 380.
    static constexpr Host::Vector2 kAdvance{750, 50};

    // Creates the objects, fills in the tutorial's references and items, wires the button and only
    // then activates the scene. An ASSERT that fails here ends the set-up, and the test body is
    // not run.
    void SetUp() override {
        LocalizationManager::SetCurrentLanguage("en");
        const char* names[] = {"Add", "Speed", "Model", "Remove All"};
        for (int i = 0; i < 4; ++i)
            controls.push_back(screens.scene.ui.ImagePanel(names[i], {100.0f * i, 500, 80, 80}));
        // Both layers start popped; StartTutorial is what pushes them.
        tutorial = screens.Layer<TutorialManager>("Tutorial", State::Popped);
        focus = screens.Layer<Halcyra::UI::UILayer>("Focus", State::Popped);
        advance = screens.scene.ui.ImagePanel("Advance", {700, 0, 100, 100}, focus->sceneObject())
                      ->AddComponent<Halcyra::UI::VidaButton>();
        Host::SceneObject* bubble =
            screens.scene.ui.ImagePanel("Readout", {0, 0, 300, 80}, tutorial->sceneObject());
        readout = bubble->GetComponent<Host::Image>();
        text = screens.scene.ui.Panel("Text", {0, 0, 300, 80}, bubble)
                   ->AddComponent<Services::Text::TextGraphic>();
        // Hidden until StartTutorial switches it on; the end of the tutorial switches it off
        // again.
        bubble->SetActive(false);

        tutorial->mainCanvas =
            Host::Ref<Host::Canvas>(screens.scene.ui.canvasObject->GetComponent<Host::Canvas>());
        tutorial->focusLayer = Host::Ref<Halcyra::UI::UILayer>(focus);
        tutorial->advanceTutorialButton = Host::Ref<Halcyra::UI::VidaButton>(advance);
        tutorial->tutorialReadout = Host::Ref<Host::Image>(readout);
        tutorial->tutorialText = Host::Ref<Services::Text::TextGraphic>(text);
        const TextAnchor anchors[] = {TextAnchor::MiddleLeft, TextAnchor::MiddleRight, TextAnchor::UpperLeft,
                                      TextAnchor::MiddleLeft};
        // Each control is both what gets lifted and what the bubble hangs on, so the bubble moves
        // along with it.
        for (int i = 0; i < 4; ++i) {
            auto step = std::make_shared<TutorialManager::TutorialItems>();
            step->target = Host::Ref<Host::RectTransform>(Rect(controls[i]));
            step->anchorTarget = step->target;
            step->anchor = anchors[i];
            step->sprite = std::make_shared<Host::Sprite>();
            step->sprite->name = std::string("bubble-") + std::to_string(i);
            tutorial->tutorialItems.push_back(step);
        }

        // Does the button's wiring in code: a release, Phase::Ended, calls Next(true) on the
        // tutorial. The method is looked up by name and parameter count, and the assertion stops
        // the set-up if the lookup yields nothing.
        auto next = std::make_shared<Halcyra::Sequences::Filter>();
        next->target = Host::Ref<Host::Object>(tutorial->sceneObject());
        next->member = Halcyra::Sequences::MemberDescriptor::Method<TutorialManager>("Next", 1);
        ASSERT_TRUE(next->member);
        next->SetArguments({Host::Reflect::Value(true)});
        next->phase = Halcyra::Sequences::Filter::Phase::Ended;
        next->OnEnable();
        advance->sequence.filters.push_back(next);

        screens.Activate();
        advance->SetSelectable(false); // only the tutorial makes it selectable
    }

    static Host::RectTransform* Rect(Host::SceneObject* object) {
        return static_cast<Host::RectTransform*>(object->transform());
    }
    Host::RectTransform* Bubble() const { return Rect(readout->sceneObject()); }
    // Runs frames until the step changes or the tutorial ends; the frames it took.
    int FramesUntilNextStep(int limit = 200) {
        // The last step has no successor to switch to, so its end shows as ready turning false. An
        // untouched step takes 65 frames; the limit of 200 turns a stuck tutorial into a -1
        // instead of an endless loop.
        int step = tutorial->currentTutorialItem;
        for (int i = 1; i <= limit; ++i) {
            screens.Frame();
            if (!tutorial->ready || tutorial->currentTutorialItem != step) return i;
        }
        return -1;
    }
};

TEST_F(TutorialManagerTest, UntouchedItRunsItsFourStepsAndEndsSixteenRealSecondsAfterItStarts) {
    Host::Time::timeScale = 0; // the animation paused: real time still runs
    tutorial->StartTutorial();
    EXPECT_TRUE(tutorial->ready);
    EXPECT_EQ(tutorial->state(), State::Pushing);
    EXPECT_EQ(focus->state(), State::Pushing);
    EXPECT_TRUE(advance->selectableInHierarchy());
    EXPECT_TRUE(readout->sceneObject()->activeSelf());
    EXPECT_FALSE(readout->canvasRenderer()->cull);

    // The anchor is a point on the control, the pivot the point of the bubble laid on it. For
    // MiddleLeft, {0, 0.5} and {1, 0.5} put the bubble's right edge at the control's left edge.
    // The third item's UpperLeft gives the same placement as MiddleRight.
    const struct {
        Host::Vector2 anchor;
        Host::Vector2 pivot;
    } placements[] = {
        {{0, 0.5f}, {1, 0.5f}}, {{1, 0.5f}, {0, 0.5f}}, {{1, 0.5f}, {0, 0.5f}}, {{0, 0.5f}, {1, 0.5f}}};
    int frames = 0;
    for (int step = 0; step < 4; ++step) {
        SCOPED_TRACE(step);
        ASSERT_EQ(tutorial->currentTutorialItem, step);
        Host::Transform* target = controls[step]->transform();
        EXPECT_EQ(target->parent(), focus->transform()) << "lifted into the focus layer";
        EXPECT_EQ(target->GetSiblingIndex(), focus->transform()->childCount() - 2) << "above the dimming";
        EXPECT_EQ(advance->transform()->GetSiblingIndex(), focus->transform()->childCount() - 1)
            << "the advance button above the lifted control";
        EXPECT_EQ(text->text, LocalizationManager::GetTranslation(TutorialManager::STEP_TERMS[step]));
        EXPECT_EQ(readout->sprite, tutorial->tutorialItems[step]->sprite);
        EXPECT_EQ(Bubble()->parent(), target);
        EXPECT_EQ(Bubble()->anchorMin(), placements[step].anchor);
        // Equal anchors keep the bubble's size independent of the control's, which leaves its
        // width to the text.
        EXPECT_EQ(Bubble()->anchorMax(), placements[step].anchor);
        EXPECT_EQ(Bubble()->pivot(), placements[step].pivot);
        EXPECT_EQ(Bubble()->anchoredPosition(), Host::Vector2(0, 0));
        EXPECT_FLOAT_EQ(Bubble()->rect().width, text->preferredWidth() + 204);
        int took = FramesUntilNextStep();
        EXPECT_EQ(took, 65) << "4 real seconds a step, moving on in the first frame past them";
        frames += took;
    }
    EXPECT_FALSE(tutorial->ready);
    // 64 frames make exactly 4 s, which is not yet past the time, so each step overruns by one
    // frame: 4 * 65 = 260 frames, 16.25 s rather than 16.
    EXPECT_FLOAT_EQ(frames * ScreenTest::kStep, 16.25f);

    EXPECT_EQ(focus->state(), State::Popping);
    EXPECT_EQ(tutorial->state(), State::Popping);
    EXPECT_FALSE(advance->selectable());
    // The bubble hung on the last control; left there, it would have gone back to the canvas with
    // it.
    EXPECT_EQ(Bubble()->parent(), tutorial->transform());
    EXPECT_FALSE(readout->sceneObject()->activeSelf());
    // Each control went back to the canvas as its first child when its step ended.
    Host::Transform* canvas = screens.scene.ui.canvasObject->transform();
    // A control put in front moves the earlier ones back by one, so the order ends up reversed:
    // Add, returned first, is at 3 and Remove All at 0.
    for (int step = 0; step < 4; ++step) {
        EXPECT_EQ(controls[step]->transform()->parent(), canvas);
        EXPECT_EQ(controls[step]->transform()->GetSiblingIndex(), 3 - step);
    }
    // Six frames, 0.375 s, are enough for both layers to finish popping.
    screens.Frames(6);
    EXPECT_EQ(tutorial->state(), State::Popped);
    EXPECT_EQ(focus->state(), State::Popped);
}

TEST_F(TutorialManagerTest, TheAdvanceButtonMovesOnAtOnceAndEndsTheTutorialDuringTheLastStep) {
    tutorial->StartTutorial();
    // Moves the clock 0.625 s into the first step, so that a restarted timer differs from the one
    // set at the start.
    screens.Frames(10);
    int ticks = screens.HapticTicks();
    // Three presses lead from step 0 to step 3, the last one, with one haptic tick each.
    for (int step = 1; step <= 3; ++step) {
        screens.Tap(kAdvance);
        EXPECT_EQ(tutorial->currentTutorialItem, step);
        EXPECT_FLOAT_EQ(tutorial->changeTimeSeconds, Host::Time::realtimeSinceStartup() + 4)
            << "the timer restarts at the press";
    }
    EXPECT_EQ(screens.HapticTicks(), ticks + 3);
    EXPECT_TRUE(tutorial->ready);

    // The fourth press is written out as touch and release in separate frames, since Next is wired
    // to the release.
    Host::Input::QueueTouch(0, Host::TouchPhase::Began, kAdvance);
    screens.Frame();
    Host::Input::QueueTouch(0, Host::TouchPhase::Ended, kAdvance);
    screens.Frame();
    EXPECT_FALSE(tutorial->ready) << "released during the last step: the tutorial ends at once";
    EXPECT_EQ(tutorial->state(), State::Popping);
    EXPECT_EQ(screens.HapticTicks(), ticks + 4);
    EXPECT_EQ(controls[3]->transform()->parent(), screens.scene.ui.canvasObject->transform());
    EXPECT_EQ(controls[3]->transform()->GetSiblingIndex(), 0);

    screens.Tap(kAdvance);
    EXPECT_EQ(screens.HapticTicks(), ticks + 4) << "not selectable once the tutorial is over";
}

TEST_F(TutorialManagerTest, ALanguageChangeDuringAStepRelabelsItAndKeepsItsTimer) {
    tutorial->StartTutorial();
    // Two direct calls reach step 2, whose term and control are checked below.
    tutorial->Next(false);
    tutorial->Next(false);
    // Lets 0.1875 s pass after the timer was set: a relabel that restarted it would give a later
    // change time.
    screens.Frames(3);
    ASSERT_EQ(tutorial->currentTutorialItem, 2);
    float change = tutorial->changeTimeSeconds;

    for (const char* language : {"de", "ar"}) {
        SCOPED_TRACE(language);
        LocalizationManager::SetCurrentLanguage(language);
        AppManager::OnLocalize.Invoke(); // what the root does on its return to the foreground
        EXPECT_EQ(tutorial->currentTutorialItem, 2);
        EXPECT_EQ(tutorial->changeTimeSeconds, change);
        std::string expected = LocalizationManager::GetTranslation("tut_3_change_atomic_model", true);
        EXPECT_EQ(text->text, expected);
        // Needed because the comparison above would also hold if both sides came out as the bare
        // term.
        EXPECT_NE(text->text, "tut_3_change_atomic_model") << "the term is in the table";
        EXPECT_EQ(text->visualOrder, std::string(language) == "ar") << "Arabic comes in display order";
        EXPECT_FLOAT_EQ(Bubble()->rect().width, text->preferredWidth() + 204);
        EXPECT_EQ(controls[2]->transform()->parent(), focus->transform());
    }
}

TEST_F(TutorialManagerTest, StartingAgainRestartsFromTheFirstStepAndADestroyedTutorialUnregisters) {
    EXPECT_EQ(TutorialManager::instance, tutorial);
    tutorial->StartTutorial();
    tutorial->Next(false);
    tutorial->StartTutorial(); // the control of the step shown goes back first: none is left stranded
    EXPECT_EQ(tutorial->currentTutorialItem, 0);
    EXPECT_EQ(controls[0]->transform()->parent(), focus->transform());
    EXPECT_EQ(controls[1]->transform()->parent(), screens.scene.ui.canvasObject->transform());

    // The instance pointer and OnLocalize are static and outlive the object, so destruction has to
    // clear both or later callers would reach a dead tutorial. The fixture's own tutorial pointer
    // must not be used after this line.
    Host::DestroyImmediate(tutorial->sceneObject());
    EXPECT_EQ(TutorialManager::instance, nullptr);
    EXPECT_TRUE(AppManager::OnLocalize.Empty());
}

} // namespace
