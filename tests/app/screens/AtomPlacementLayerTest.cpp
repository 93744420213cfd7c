/*
 * Drives a placement prompt with queued touches and checks when a contact dismisses it. The
 * fixture starts the prompt popped, and PushFully brings it in before the tests that need it fully
 * shown. Each touch is queued first and takes effect in the next frame, so the tests can look at
 * the state on the very frame a contact begins. The prompt's state tells where it is in its
 * transition, while the pop counter shows that one dismissal did not start twice.
 */
#include "app/screens/AtomPlacementLayer.h"

#include "host/input/Input.h"
#include "ui/core/transitions/TransitionTestSupport.h"
#include "ui/core/transitions/VidaTransitionMatchParent.h"

#include <gtest/gtest.h>

namespace {

using State = Halcyra::UI::UILayer::State;
using Host::TouchPhase;

// Counts the starts of its pop.
struct TestPrompt : AtomPlacementLayer {
    int pops = 0;
    // Writes the state directly, so the prompt begins popped without running a pop, and pops stays
    // at 0.
    void SetStoredState(State s) { _state = s; }

protected:
    void OnPop() override {
        // The base runs first, so the layer's own pop handling still takes place.
        AtomPlacementLayer::OnPop();
        ++pops;
    }
};

// A popped prompt in the lower half of the screen that stays until dismissed, and a panel element above
// it elsewhere on the screen.
struct AtomPlacementLayerTest : ::testing::Test {
    TransitionTest::Scene scene;
    TestPrompt* prompt = nullptr;

    void SetUp() override {
        Host::SceneObject* object = scene.ui.Panel("Prompt", {0, 0, 800, 100});
        prompt = object->AddComponent<TestPrompt>();
        prompt->SetStoredState(State::Popped);
        prompt->durationSeconds = -1;
        prompt->transition =
            TransitionTest::Make<Halcyra::UI::VidaTransitionMatchParent>(object, scene.manager, 0.25f, 0.25f);
        // Covers y 400 to 600, so a tap at (400, 500) lands on an element that is not the prompt.
        scene.ui.Panel("Other", {0, 400, 800, 200})->AddComponent<Halcyra::UI::UIInteractable>();
        scene.ui.Activate();
    }
    // At 1/16 s a frame, the 0.25 s transition takes four frames; the loops of six leave a margin.
    static void Frame() { Host::Loop::RunFrame(0.0625f); }
    void PushFully() {
        prompt->Push(true, false);
        for (int i = 0; i < 6; ++i)
            Frame();
        ASSERT_EQ(prompt->state(), State::Pushed);
    }
};

TEST_F(AtomPlacementLayerTest, ATapAnywhereDismissesThePushedPrompt) {
    // In turn: on the prompt, on the other panel, and in the empty space between them.
    for (Host::Vector2 at : {Host::Vector2{400, 50}, Host::Vector2{400, 500}, Host::Vector2{400, 300}}) {
        SCOPED_TRACE(at.y);
        PushFully();
        Host::Input::QueueTouch(0, TouchPhase::Began, at);
        Frame();
        EXPECT_EQ(prompt->state(), State::Popping) << "on the frame the touch began";
        Host::Input::QueueTouch(0, TouchPhase::Ended, at);
        for (int i = 0; i < 6; ++i)
            Frame();
        EXPECT_EQ(prompt->state(), State::Popped);
    }
    // One pop per tap, so lifting the finger did not start another.
    EXPECT_EQ(prompt->pops, 3);
}

TEST_F(AtomPlacementLayerTest, OnlyContactsThatBeginWhileItIsPushedDismissIt) {
    prompt->Push(true, false);
    Host::Input::QueueTouch(0, TouchPhase::Began, {400, 300}); // while still pushing
    Frame();
    EXPECT_EQ(prompt->state(), State::Pushing);
    for (int i = 0; i < 6; ++i) {
        // The finger stays down and moves while the push finishes, so the prompt becomes pushed
        // under a contact that is already old.
        Host::Input::QueueTouch(0, TouchPhase::Moved, {400.0f + 10 * i, 300});
        Frame();
    }
    EXPECT_EQ(prompt->state(), State::Pushed) << "the finger that is dragging does not dismiss it";
    Host::Input::QueueTouch(1, TouchPhase::Began, {100, 500});
    Frame();
    EXPECT_EQ(prompt->state(), State::Popping) << "a second finger that begins does";
    EXPECT_EQ(prompt->pops, 1);
}

TEST_F(AtomPlacementLayerTest, SeveralFingersBeginningTogetherPopItOnce) {
    PushFully();
    // One finger is on the prompt and one on the other panel, both in the same frame.
    Host::Input::QueueTouch(0, TouchPhase::Began, {100, 50});
    Host::Input::QueueTouch(1, TouchPhase::Began, {700, 500});
    Frame();
    EXPECT_EQ(prompt->state(), State::Popping);
    EXPECT_EQ(prompt->pops, 1);
}

TEST_F(AtomPlacementLayerTest, APoppedPromptIgnoresTaps) {
    UITestScene::Tap({400, 50});
    EXPECT_EQ(prompt->state(), State::Popped);
    EXPECT_EQ(prompt->pops, 0);
}

} // namespace
