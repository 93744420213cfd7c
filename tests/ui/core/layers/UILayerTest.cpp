// Layers: their four states, hooks in order, back-stack entries, the start-up table and deselection.
#include "ui/core/layers/UILayer.h"
#include "framework/navigation/Backstack.h"
#include "host/World.h"
#include "host/input/Input.h"
#include "ui/core/sequences/LayerFilter.h"
#include "ui/core/transitions/TransitionTestSupport.h"
#include "ui/core/transitions/VidaTransitionMatchParent.h"

#include <gtest/gtest.h>

namespace {

using namespace TransitionTest;
using Halcyra::Backstack;
using Halcyra::UI::UIInteractable;
using Halcyra::UI::UILayer;
using Halcyra::UI::VidaTransitionMatchParent;
using State = UILayer::State;

// There is no default case, so a compiler that warns about unhandled enumerators points here when
// a state is added. The names end up in the expected hook logs, so renaming one breaks those
// comparisons.
const char* StateName(State s) {
    switch (s) {
    case State::Pushed:
        return "Pushed";
    case State::Popped:
        return "Popped";
    case State::Pushing:
        return "Pushing";
    case State::Popping:
        return "Popping";
    }
    return "?";
}

// Logs each hook with the state and culled flag it sees: "OnPush:Pushing", "OnAfterPop:Popping:drawn".
struct HookLayer : UILayer {
    std::vector<std::string> log;
    // Runs inside the hook, after the entry is logged, so a test can look at other objects at that
    // exact moment. It may stay empty.
    std::function<void(const std::string&)> onHook;
    // Sets the field alone, with no hooks or transition. It must be called before the layer wakes,
    // because start-up is what reads the stored state.
    void SetStoredState(State s) { _state = s; }

protected:
    void Hook(const std::string& name) {
        log.push_back(name + ":" + StateName(state()) + (culledInHierarchy() ? ":culled" : ":drawn"));
        if (onHook) onHook(name);
    }
    void OnPush() override { Hook("OnPush"); }
    void OnAfterPush() override { Hook("OnAfterPush"); }
    void OnPop() override { Hook("OnPop"); }
    void OnAfterPop() override { Hook("OnAfterPop"); }
};

// Tests build their layers first and then call scene.ui.Activate(), which wakes them and runs the
// first frame. Layers made after that call miss the one-time start-up activation.
struct UILayerFixture : ::testing::Test {
    Scene scene;
    // A full-screen layer whose transition takes 0.5 s each way.
    HookLayer* MakeLayer(const std::string& name, State stored = State::Pushed,
                         Host::SceneObject* parent = nullptr) {
        auto* object = scene.ui.Panel(name, {0, 0, 800, 600}, parent);
        auto* layer = object->AddComponent<HookLayer>();
        layer->SetStoredState(stored);
        layer->transition = Make<VidaTransitionMatchParent>(object, scene.manager, 0.5f, 0.5f);
        return layer;
    }
    // An eighth of a second moves a 0.5 s transition by 0.25. These are exact binary fractions, so
    // the factors gather no rounding error. Four ticks complete a transition and a fifth reports
    // its end.
    static void Tick() { Scene::Frame(0.125f); }
    static void Ticks(int n) {
        for (int i = 0; i < n; ++i)
            Tick();
    }
};

using UILayerTest = UILayerFixture;

TEST_F(UILayerTest, PushWithoutTransitionOnAPoppedLayer) {
    HookLayer* layer = MakeLayer("Layer", State::Popped);
    scene.ui.Activate();
    ASSERT_EQ(layer->state(), State::Popped);
    // The first argument asks for the animated transition, the second for a back-stack entry. Even
    // without animation just the first half happens inside the call: the state becomes Pushing and
    // OnPush runs, while OnAfterPush waits for the next tick.
    layer->Push(false, false);
    EXPECT_EQ(layer->log, (std::vector<std::string>{"OnPush:Pushing:drawn"}));
    EXPECT_FALSE(layer->culledInHierarchy()) << "drawn from the call on";
    EXPECT_TRUE(layer->selectableInHierarchy());
    layer->log.clear();
    Tick();
    EXPECT_EQ(layer->log, (std::vector<std::string>{"OnAfterPush:Pushed:drawn"}));
    EXPECT_EQ(layer->state(), State::Pushed);
}

TEST_F(UILayerTest, PopWithoutTransitionOnAPushedLayer) {
    HookLayer* layer = MakeLayer("Layer");
    scene.ui.Activate();
    layer->Pop(false);
    EXPECT_EQ(layer->log, (std::vector<std::string>{"OnPop:Popping:drawn"}));
    // Input is cut off as soon as the pop begins, although the layer is still drawn until the
    // transition has ended.
    EXPECT_FALSE(layer->selectableInHierarchy());
    Tick();
    EXPECT_EQ(layer->log, (std::vector<std::string>{"OnPop:Popping:drawn", "OnAfterPop:Popping:drawn"}))
        << "during OnAfterPop the layer still reports Popping and is drawn";
    // Unlike OnAfterPush, which already sees Pushed, OnAfterPop runs before the state changes and
    // the layer is culled. Code in that hook must not expect to find Popped.
    EXPECT_EQ(layer->state(), State::Popped);
    EXPECT_TRUE(layer->culledInHierarchy());
}

TEST_F(UILayerTest, PushingBecomesPushedWhenTheTransitionEnds) {
    HookLayer* layer = MakeLayer("Layer", State::Popped);
    scene.ui.Activate();
    layer->Push(true, false);
    std::vector<std::string> states;
    for (int i = 0; i < 5; ++i) {
        Tick();
        states.push_back(StateName(layer->state()));
    }
    // The factor after each tick is 0.25, 0.5, 0.75 and 1. The fourth tick fills it but the state
    // stays Pushing; the fifth finds nothing left to do and ends the transition.
    EXPECT_EQ(states, (std::vector<std::string>{"Pushing", "Pushing", "Pushing", "Pushing", "Pushed"}));
    EXPECT_EQ(layer->log, (std::vector<std::string>{"OnPush:Pushing:drawn", "OnAfterPush:Pushed:drawn"}));
}

TEST_F(UILayerTest, PopDuringPushTakesOverWithoutEndingThePush) {
    HookLayer* layer = MakeLayer("Layer", State::Popped);
    scene.ui.Activate();
    layer->Push(true, false);
    Ticks(2); // factor 0.5
    // The pop starts from the current factor instead of jumping to fully in, so one tick later it
    // is 0.5 - 0.25 = 0.25.
    layer->Pop(true);
    EXPECT_EQ(layer->state(), State::Popping);
    EXPECT_FALSE(layer->selectableInHierarchy());
    Ticks(1);
    EXPECT_FLOAT_EQ(layer->transition->transitionFactor, 0.25f);
    Ticks(2);
    // OnAfterPush is missing on purpose: a push that is interrupted never reports its end. Code
    // that pairs OnPush with OnAfterPush has to allow for this.
    EXPECT_EQ(layer->log, (std::vector<std::string>{"OnPush:Pushing:drawn", "OnPop:Popping:drawn",
                                                    "OnAfterPop:Popping:drawn"}));
    EXPECT_EQ(layer->state(), State::Popped);
    EXPECT_TRUE(layer->culledInHierarchy());
}

TEST_F(UILayerTest, PushingAPushedLayerRunsTheHooksAgain) {
    HookLayer* layer = MakeLayer("Layer");
    scene.ui.Activate();
    // The layer is already fully in, so the transition has no distance to cover and ends on the
    // next tick. Both hooks still run for each call.
    layer->Push(true, true);
    Tick();
    layer->Push(true, true);
    Tick();
    EXPECT_EQ(layer->log, (std::vector<std::string>{"OnPush:Pushing:drawn", "OnAfterPush:Pushed:drawn",
                                                    "OnPush:Pushing:drawn", "OnAfterPush:Pushed:drawn"}));
    // Remove returns true if the identifier had an entry, which shows that the pushes did register
    // the layer.
    EXPECT_TRUE(Backstack::Remove(layer->BackstackIdentifier()));
}

TEST_F(UILayerTest, PushMovesTheLayerAboveItsSiblings) {
    HookLayer* a = MakeLayer("A");
    HookLayer* b = MakeLayer("B");
    scene.ui.Activate();
    ASSERT_EQ(b->transform()->GetSiblingIndex(), 1);
    // The order under the canvas goes from A, B to B, A. The move happens in the call itself,
    // without waiting for a tick.
    a->Push(false, false);
    EXPECT_EQ(a->transform()->GetSiblingIndex(), 1);
    EXPECT_EQ(b->transform()->GetSiblingIndex(), 0);
}

// ---- back stack ---------------------------------------------------------------------------------------

TEST_F(UILayerTest, BackStackEntryIsTheIdAndPopRemovesIt) {
    HookLayer* layer = MakeLayer("Layer", State::Popped);
    scene.ui.Activate();
    EXPECT_EQ(layer->BackstackIdentifier(), std::to_string(layer->id()));
    Backstack::Push(
        "Other", [] {}, false);
    layer->Push(true, true);
    // Popping the layer directly also has to take its entry off the back stack, or a later back
    // key would be spent on a layer that is already closing.
    layer->Pop(true);
    EXPECT_FALSE(Backstack::Remove(layer->BackstackIdentifier())) << "Pop removed the entry";
    EXPECT_EQ(Backstack::Pop(), "Other") << "the stale copy of the layer's identifier is skipped";
    layer->Pop(true); // no entry: harmless
    EXPECT_EQ(layer->state(), State::Popping);
}

TEST_F(UILayerTest, BackKeyPopsTheNewestLayerThroughTheBackStack) {
    HookLayer* first = MakeLayer("First", State::Popped);
    HookLayer* second = MakeLayer("Second", State::Popped);
    scene.ui.Activate();
    Backstack::Push(
        "Bottom", [] {}, false);
    Backstack::SetAutoDetectBackButton(true);
    first->Push(true, true);
    second->Push(true, true);
    // Lets both push transitions finish, so that the states checked after the key press come from
    // the key alone.
    Ticks(5);
    bool entryGoneInOnPop = false;
    second->onHook = [&](const std::string& hook) {
        // Remove is used as a probe: it returns false when the entry is already gone. The back
        // stack must therefore drop the entry before it runs the callback that pops the layer.
        if (hook == "OnPop") entryGoneInOnPop = !Backstack::Remove(second->BackstackIdentifier());
    };
    // The press is queued before the tick that reads it and the release after, so the key goes
    // down once and closes one layer, not both.
    Host::Input::QueueKey(Host::KeyCode::Escape, true);
    Tick();
    Host::Input::QueueKey(Host::KeyCode::Escape, false);
    EXPECT_EQ(second->state(), State::Popping);
    EXPECT_EQ(first->state(), State::Pushed);
    EXPECT_TRUE(entryGoneInOnPop);
    Ticks(5);
    EXPECT_EQ(second->state(), State::Popped);
    EXPECT_TRUE(second->culledInHierarchy());
    // Calling Pop by hand takes the same path as the key: it returns the identifier and runs the
    // callback, which starts closing the first layer.
    EXPECT_EQ(Backstack::Pop(), first->BackstackIdentifier());
    EXPECT_EQ(first->state(), State::Popping);
}

TEST_F(UILayerTest, BackStackCallbackOfADestroyedLayerDoesNothing) {
    HookLayer* layer = MakeLayer("Layer", State::Popped);
    scene.ui.Activate();
    Backstack::Push(
        "Bottom", [] {}, false);
    layer->Push(true, true);
    // Copied now because the layer cannot be asked once it is destroyed.
    std::string id = layer->BackstackIdentifier();
    Host::DestroyImmediate(layer->sceneObject());
    // The entry outlives the layer, so Pop still returns its identifier. The callback has to
    // notice that the layer is gone instead of calling into it.
    EXPECT_EQ(Backstack::Pop(), id);
}

// ---- start-up -----------------------------------------------------------------------------------------

TEST(UILayerStartUp, StoredStateDecidesTheStart) {
    // Each row pairs a stored state with what the first frame of 1/60 s leaves behind. The settled
    // states run no hooks. Popping starts from fully in and loses (1/60) / 0.5, about 0.033, so it
    // is still under way at about 0.967.
    const struct {
        State stored;
        std::vector<std::string> hooks; // after the first frame
        State after;
        bool culled, selectable;
        float factor;
    } cases[] = {
        {State::Pushed, {}, State::Pushed, false, true, 1},
        {State::Popped, {}, State::Popped, true, false, 0},
        // Fully in already, so the in-transition ends on its first tick, in the same frame.
        {State::Pushing, {"OnPush:Pushing:drawn", "OnAfterPush:Pushed:drawn"}, State::Pushed, false, true, 1},
        {State::Popping, {"OnPop:Popping:drawn"}, State::Popping, false, false, 1 - (1.0f / 60) / 0.5f},
    };
    for (auto& c : cases) {
        // All four rows run in one test body, so each builds its own scene and the world is reset
        // at the end of the row. Otherwise objects and back-stack entries could carry over into
        // the next row.
        Scene fresh;
        auto* object = fresh.ui.Panel("Layer", {0, 0, 800, 600});
        auto* layer = object->AddComponent<HookLayer>();
        layer->SetStoredState(c.stored);
        layer->transition = Make<VidaTransitionMatchParent>(object, fresh.manager, 0.5f, 0.5f);
        fresh.ui.Activate();
        SCOPED_TRACE(StateName(c.stored));
        EXPECT_EQ(layer->log, c.hooks);
        EXPECT_EQ(layer->state(), c.after);
        EXPECT_EQ(layer->culledInHierarchy(), c.culled);
        EXPECT_EQ(layer->selectableInHierarchy(), c.selectable);
        EXPECT_FLOAT_EQ(layer->transition->transitionFactor, c.factor);
        EXPECT_FALSE(Backstack::Remove(layer->BackstackIdentifier())) << "no back-stack entry at start";
        Host::World::Reset();
    }
}

TEST_F(UILayerTest, FirstFrameActivatesLayersAuthoredInactive) {
    HookLayer* hidden = MakeLayer("Hidden", State::Popped);
    hidden->sceneObject()->SetActive(false);
    scene.ui.Activate();
    // Layers may be authored inactive to keep them out of the way. Start-up switches them on, and
    // culling is then what hides a popped one.
    EXPECT_TRUE(hidden->sceneObject()->activeSelf());
    EXPECT_TRUE(hidden->started());
    EXPECT_TRUE(hidden->culledInHierarchy());
    EXPECT_TRUE(hidden->log.empty());

    HookLayer* later = MakeLayer("Later");
    later->sceneObject()->SetActive(false);
    Tick();
    EXPECT_FALSE(later->sceneObject()->activeSelf()) << "only once, after the first scene";
}

TEST_F(UILayerTest, TransitionMadeAfterStartUpGetsTheManagerAtAwake) {
    auto* object = scene.ui.Panel("Layer", {0, 0, 800, 600});
    auto* layer = object->AddComponent<HookLayer>();
    // No manager is given here, unlike in MakeLayer. Waking the layer must supply it and link the
    // transition back to the layer, or the push below would never advance.
    layer->transition = Make<VidaTransitionMatchParent>(object, nullptr, 0.5f, 0.5f);
    layer->SetStoredState(State::Popped);
    scene.ui.Activate();
    EXPECT_EQ(layer->transition->transitionManager(), scene.manager);
    EXPECT_EQ(layer->transition->layer(), layer);
    layer->Push(true, false);
    Ticks(5);
    EXPECT_EQ(layer->state(), State::Pushed);
}

// ---- failures and destruction -------------------------------------------------------------------------

TEST_F(UILayerTest, WithoutTransitionErrorsAreLoggedAndNothingHappens) {
    auto* object = scene.ui.Panel("Bare", {0, 0, 800, 600});
    auto* layer = object->AddComponent<HookLayer>();
    scene.ui.Activate();
    layer->Push(true, true);
    layer->Pop(true);
    // The missing transition is reported on waking and again by each call. Push and Pop then give
    // up early: the state hooks do not run and no back-stack entry is left, although Push asked
    // for one.
    EXPECT_EQ(scene.Errors(),
              (std::vector<std::string>{"Halcyra: UILayer.Awake: layer Canvas/Bare has no transition",
                                        "Halcyra: UILayer.Push: layer Canvas/Bare has no transition",
                                        "Halcyra: UILayer.Pop: layer Canvas/Bare has no transition"}));
    EXPECT_TRUE(layer->log.empty());
    EXPECT_FALSE(Backstack::Remove(layer->BackstackIdentifier()));
}

TEST_F(UILayerTest, DestroyingTheLayerDestroysItsTransition) {
    HookLayer* layer = MakeLayer("Layer", State::Popped);
    scene.ui.Activate();
    layer->Push(true, false);
    // This extra reference keeps the transition alive after its layer is gone, so its state can
    // still be examined.
    std::shared_ptr<Halcyra::UI::VidaTransitionBase> kept = layer->transition;
    ASSERT_TRUE(kept->running());
    Host::DestroyImmediate(layer->sceneObject());
    EXPECT_FALSE(kept->running());
    EXPECT_TRUE(kept->TransitionEvent.Empty());
    // A handler left on the manager's Tick would be called on every later frame for a layer that
    // no longer exists. The extra ticks below would bring that out.
    EXPECT_EQ(scene.manager->Tick.Count(), 0u);
    Ticks(5);
}

// ---- layer sequence -----------------------------------------------------------------------------------

TEST_F(UILayerTest, LayerSequenceRunsOnEachEventBeforeTheLayerReacts) {
    HookLayer* menu = MakeLayer("Menu", State::Popped);
    HookLayer* detail = MakeLayer("Detail", State::Popped);
    auto pushDetail = std::make_shared<Halcyra::Sequences::LayerFilter>();
    pushDetail->target = detail->sceneObject();
    // The method is chosen by its name and its number of parameters. With the two false arguments
    // the filter calls detail->Push(false, false) when menu begins its way in.
    pushDetail->member = Halcyra::Sequences::MemberDescriptor::Method<UILayer>("Push", 2);
    pushDetail->SetArguments({Host::Reflect::Value(false), Host::Reflect::Value(false)});
    pushDetail->layerEvent = LayerEvent::OnBeginTransitionIn;
    pushDetail->OnEnable();
    menu->layerSequence.filters = {pushDetail};
    std::string detailSeenInOnPush;
    menu->onHook = [&](const std::string& hook) {
        // Detail's state is read while menu's OnPush is running. If the layer's hook came before
        // the sequence, this would record Popped.
        if (hook == "OnPush") detailSeenInOnPush = StateName(detail->state());
    };
    scene.ui.Activate();

    menu->Push(true, false);
    EXPECT_EQ(detailSeenInOnPush, "Pushing") << "the filter ran before the layer's own hook";
    EXPECT_EQ(detail->log, (std::vector<std::string>{"OnPush:Pushing:drawn"}));
    menu->Pop(true);
    Ticks(5);
    // The two entries are OnPush and OnAfterPush of the single push. Menu's pop raises further
    // events, and a filter that answered those too would add more entries.
    EXPECT_EQ(detail->log.size(), 2u) << "the filter fires on its one event only";
}

// ---- deselection --------------------------------------------------------------------------------------

TEST_F(UILayerTest, PopWhenDeselectedClosesOnATapOnItsBareArea) {
    HookLayer* layer = MakeLayer("Layer");
    layer->popWhenDeselected = true;
    auto* button = scene.ui.Panel("Button", {100, 100, 100, 100}, layer->sceneObject());
    // Makes the button a tap target in its own right. A tap at (150, 150) falls inside its area
    // and goes to it, while (500, 400) hits nothing but the layer.
    button->AddComponent<UIInteractable>();
    scene.ui.Activate();

    UITestScene::Tap({150, 150}); // the button is the target, not the layer
    EXPECT_EQ(layer->state(), State::Pushed);
    UITestScene::Tap({500, 400});
    // The tap selects the layer and then leaves it deselected, which starts an animated pop. Its
    // 0.5 s are not over yet, so OnPop has run but OnAfterPop has not.
    EXPECT_EQ(layer->state(), State::Popping);
    EXPECT_EQ(layer->log, (std::vector<std::string>{"OnPop:Popping:drawn"}));
}

TEST_F(UILayerTest, DeselectionWithoutTheFlagKeepsTheLayer) {
    HookLayer* layer = MakeLayer("Layer");
    scene.ui.Activate();
    UITestScene::Tap({500, 400});
    EXPECT_EQ(layer->state(), State::Pushed);
    // The layer did not stay selected, so it is still open because popWhenDeselected is off by
    // default, not because it kept the selection.
    EXPECT_FALSE(layer->selected());
}

} // namespace
