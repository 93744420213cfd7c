// The transition factor, the events and the steps of the base transition, driven by the manager's tick.
#include "ui/core/transitions/VidaTransitionBase.h"
#include "ui/core/transitions/TransitionTestSupport.h"

#include <gtest/gtest.h>

namespace {

using namespace TransitionTest;
using Halcyra::UI::VidaTransitionBase;

// Logs every event and step: "event:OnBeginTransitionIn", "beginIn:1", "in:0.250", "endIn:1.000".
struct Recorder : VidaTransitionBase {
    // Events and steps share this one list, so a comparison checks their relative order as well.
    // It is separate from the scene's log, which holds framework messages.
    std::vector<std::string> log;
    Recorder() {
        // Subscribing in the constructor records events from the first one on. The delegate
        // captures a plain pointer, so it does not keep the recorder alive, which the destruction
        // test depends on.
        TransitionEvent += Host::Delegate<LayerEvent>([this](LayerEvent e) { Log("event", EventName(e)); });
    }
    void Log(const std::string& what, const std::string& value) { log.push_back(what + ":" + value); }
    void Clear() { log.clear(); }

protected:
    // 1 means the direction starts from the far end, 0 that it takes over part-way.
    void OnBeginTransitionIn(bool fromFullOut) override { Log("beginIn", fromFullOut ? "1" : "0"); }
    // Num rounds to three decimals, so small float errors do not break the string comparisons.
    void OnTransitionIn(float lerp) override { Log("in", Num(lerp)); }
    void OnEndTransitionIn(float lerp) override { Log("endIn", Num(lerp)); }
    void OnBeginTransitionOut(bool fromFullIn) override { Log("beginOut", fromFullIn ? "1" : "0"); }
    void OnTransitionOut(float lerp) override { Log("out", Num(lerp)); }
    // The only override that also runs the base step. The entry is written first and so comes
    // ahead of anything the base step causes.
    void OnEndTransitionOut(float lerp) override {
        Log("endOut", Num(lerp));
        VidaTransitionBase::OnEndTransitionOut(lerp);
    }
};

struct TransitionBase : ::testing::Test {
    Scene scene;
    Host::SceneObject* panel = scene.ui.Panel("Panel", {0, 0, 200, 100});
    // Half a second each way, so a frame of 0.125 seconds moves the factor by 0.125 / 0.5 = 0.25.
    // Being declared last, the transition is destroyed before the scene whose manager ticks it.
    std::shared_ptr<Recorder> t = Make<Recorder>(panel, scene.manager, 0.5f, 0.5f);
    void SetUp() override { scene.ui.Activate(); }
};

TEST_F(TransitionBase, InitializeSetsFullInAndKeepsTheManager) {
    // Never initialised, so it shows the state that Initialize changes: factor 0 here against 1
    // for the fixture's transition.
    auto fresh = std::make_shared<Recorder>();
    EXPECT_EQ(fresh->transitionFactor, 0);
    EXPECT_EQ(fresh->layer(), nullptr);
    EXPECT_EQ(t->transitionFactor, 1);
    EXPECT_EQ(t->transitionManager(), scene.manager);
    EXPECT_EQ(t->layer(), nullptr) << "no layer on the owner";
    EXPECT_FALSE(t->running());
}

TEST_F(TransitionBase, InFromFullOutEndsOnTheTickAfterReachingOne) {
    t->SetFullOut();
    t->TransitionIn();
    EXPECT_EQ(t->log, (std::vector<std::string>{"event:OnBeginTransitionIn", "beginIn:1"}));
    EXPECT_FLOAT_EQ(t->duration(), 0.5f);
    t->Clear();
    std::vector<float> factors;
    // Four steps of 0.25 land exactly on 1.0. The way in ends only above 1, so the transition is
    // still running after this loop.
    for (int i = 0; i < 4; ++i) {
        Scene::Frame(0.125f);
        factors.push_back(t->transitionFactor);
    }
    EXPECT_EQ(factors, (std::vector<float>{0.25f, 0.5f, 0.75f, 1.0f}));
    EXPECT_EQ(t->log, (std::vector<std::string>{"in:0.250", "in:0.500", "in:0.750", "in:1.000"}))
        << "1.0 is not above 1: not ended yet";
    t->Clear();
    // The factor would become 1.25; it is held at 1 and the tick runs the end event and end step,
    // with no further "in" entry.
    Scene::Frame(0.125f);
    EXPECT_EQ(t->log, (std::vector<std::string>{"event:OnEndTransitionIn", "endIn:1.000"}));
    EXPECT_EQ(t->transitionFactor, 1);
    EXPECT_FALSE(t->running());
    t->Clear();
    Scene::Frame(0.125f);
    EXPECT_TRUE(t->log.empty()) << "an idle transition is not ticked";
}

TEST_F(TransitionBase, OutEndsOnTheTickThatReachesZero) {
    t->TransitionOut();
    EXPECT_EQ(t->log, (std::vector<std::string>{"event:OnBeginTransitionOut", "beginOut:1"}));
    t->Clear();
    // The factor goes 0.75, 0.5, 0.25, 0, and the step receives 1 minus it. Reaching 0 already
    // ends this direction, so the fourth tick logs the end in place of "out:1.000"; the way in
    // needs a fifth tick.
    for (int i = 0; i < 4; ++i)
        Scene::Frame(0.125f);
    EXPECT_EQ(t->log, (std::vector<std::string>{"out:0.250", "out:0.500", "out:0.750",
                                                "event:OnEndTransitionOut", "endOut:1.000"}));
    EXPECT_EQ(t->transitionFactor, 0);
    EXPECT_FALSE(t->running());
}

TEST_F(TransitionBase, TimeScaleZeroDoesNotSlowIt) {
    Host::Time::timeScale = 0;
    // The argument overrides the fixture's half second, so the quarter-second frames below take
    // 0.25 each.
    t->TransitionOut(1.0f);
    Scene::Frame(0.25f);
    EXPECT_FLOAT_EQ(t->transitionFactor, 0.75f);
    // On the scaled clock the next frame would count as 0.75 seconds and bring the factor to 0
    // instead of 0.5.
    Host::Time::timeScale = 3;
    Scene::Frame(0.25f);
    EXPECT_FLOAT_EQ(t->transitionFactor, 0.5f) << "the scaled clock plays no part";
}

TEST_F(TransitionBase, InterpolatorsEaseEachDirection) {
    t->inInterpolator = std::make_shared<Halcyra::AccelerateInterpolator>();
    t->outInterpolator = std::make_shared<Halcyra::DecelerateInterpolator>();
    t->TransitionOut(1.0f);
    t->Clear();
    Scene::Frame(0.5f);  // factor 0.5: out passes 1 - 0.5
    Scene::Frame(0.25f); // factor 0.25: decelerate(0.75)
    // Decelerate gives 1 - (1 - x)², so 0.5 becomes 0.75 and 0.75 becomes 0.9375, printed as
    // 0.938.
    EXPECT_EQ(t->log, (std::vector<std::string>{"out:0.750", "out:0.938"}));
    // Starts from the factor 0.25 left by the way out, not from 0, which is why one quarter-second
    // frame reaches 0.5.
    t->TransitionIn(1.0f);
    t->Clear();
    Scene::Frame(0.25f); // factor 0.5: accelerate(0.5)
    EXPECT_EQ(t->log, (std::vector<std::string>{"in:0.250"}));
}

TEST_F(TransitionBase, OutWhileInRunsTakesOverFromTheCurrentFactor) {
    t->SetFullOut();
    t->TransitionIn(1.0f);
    Scene::Frame(0.3f);
    EXPECT_FLOAT_EQ(t->transitionFactor, 0.3f);
    t->Clear();
    t->TransitionOut(1.0f);
    // The 0 says that the way out did not start from fully in, which lets a transition avoid
    // jumping to its start value.
    EXPECT_EQ(t->log, (std::vector<std::string>{"event:OnBeginTransitionOut", "beginOut:0"}));
    t->Clear();
    Scene::Frame(0.1f);
    EXPECT_NEAR(t->transitionFactor, 0.2f, 1e-6);
    // 0.2 - 0.25 falls below 0 and ends the way out. The duration covers the full range, so
    // starting at 0.3 takes only about 0.3 seconds.
    Scene::Frame(0.25f);
    EXPECT_EQ(t->log, (std::vector<std::string>{"out:0.800", "event:OnEndTransitionOut", "endOut:1.000"}))
        << "no OnEndTransitionIn for the abandoned direction";
}

TEST_F(TransitionBase, ZeroDurationOrFarEndStartEndsOnTheFirstTick) {
    t->TransitionIn(0.0f); // already fully in, and an infinite step
    t->Clear();
    Scene::Frame(1.0f / 60);
    EXPECT_EQ(t->log, (std::vector<std::string>{"event:OnEndTransitionIn", "endIn:1.000"}));
    t->SetFullOut();
    // From factor 0 the first step already goes below 0, so the direction ends at once despite its
    // five seconds.
    t->TransitionOut(5.0f);
    t->Clear();
    Scene::Frame(1.0f / 60);
    EXPECT_EQ(t->log, (std::vector<std::string>{"event:OnEndTransitionOut", "endOut:1.000"}));
}

TEST_F(TransitionBase, DirectionStartedFromTheEndEventKeepsRunning) {
    bool once = true;
    // The flag allows a single restart; without it every end would start the direction again.
    t->TransitionEvent += Host::Delegate<LayerEvent>([&](LayerEvent e) {
        if (e == LayerEvent::OnEndTransitionIn && once) {
            once = false;
            t->TransitionIn(0.5f); // pushed again from its own end, as a hook may do
        }
    });
    t->TransitionIn(0.5f);
    // The factor starts at 1, so this tick passes the end and the handler restarts the transition
    // in the middle of the end handling. The manager must still be ticking it afterwards.
    Scene::Frame(0.125f);
    EXPECT_TRUE(t->running()) << "the restarted in-direction was dropped";
    t->Clear();
    Scene::Frame(0.125f);
    EXPECT_EQ(t->log, (std::vector<std::string>{"event:OnEndTransitionIn", "endIn:1.000"}));
}

TEST_F(TransitionBase, WithoutManagerNothingStartsAndAnErrorIsLogged) {
    // Make does not call Initialize when the manager is null, so this transition has nothing to
    // tick it.
    auto loose = Make<Recorder>(panel, nullptr);
    loose->TransitionIn();
    EXPECT_TRUE(loose->log.empty());
    EXPECT_EQ(scene.Errors(), (std::vector<std::string>{
                                  "Halcyra: VidaTransitionBase.TransitionIn: the transition of Canvas/Panel "
                                  "has no transition manager"}));
}

TEST_F(TransitionBase, MissingInterpolatorIsReportedAndRunsLinearly) {
    // Built by hand because Make would supply both interpolators.
    auto bare = std::make_shared<Recorder>();
    bare->owner = static_cast<Host::RectTransform*>(panel->transform());
    bare->Initialize(scene.manager);
    // Both interpolators are missing, yet one message is expected. The assertion stops the test
    // before the first element is read from an empty list.
    ASSERT_EQ(scene.Errors().size(), 1u);
    EXPECT_EQ(scene.Errors()[0],
              "Halcyra: VidaTransitionBase.Initialize: the transition of Canvas/Panel lacks an "
              "interpolator; it runs linearly");
    bare->TransitionOut(1.0f);
    bare->Clear();
    Scene::Frame(0.25f);
    EXPECT_EQ(bare->log, (std::vector<std::string>{"out:0.250"}));
}

TEST_F(TransitionBase, DestroyedWhileRunningIsNoLongerTicked) {
    t->TransitionIn();
    EXPECT_EQ(scene.manager->Tick.Count(), 1u);
    // This was the last reference, so the destructor runs here and has to take the transition off
    // the manager's tick.
    t.reset();
    EXPECT_EQ(scene.manager->Tick.Count(), 0u);
    Scene::Frame(0.125f); // must not touch the freed transition
}

} // namespace
