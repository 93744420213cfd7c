/*
 * Checks the order in which the host calls component hooks, and how the clocks advance, by running
 * frames by hand. Test components append "name.Hook" strings to the shared list calls, and a test
 * drains that list with Take() and compares it with the exact sequence it expects. Hooks fire from
 * two places: at once inside calls such as SetActive, SetParent or DestroyImmediate, and inside
 * Loop::RunFrame for Start, Update, LateUpdate and deferred destruction. A Take() whose result is
 * ignored drops the setup noise before the step under test.
 */
#include "host/Loop.h"
#include "host/Scene.h"
#include "host/Time.h"
#include "host/Transform.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace {

// One list for every object, so the order between different objects shows as well as the order
// within one.
std::vector<std::string> calls;

// Records every hook as "name.Hook".
struct Probe : Host::Component {
    std::string id;
    // Runs after "Update" is logged, so the hooks it triggers appear behind that entry. Empty
    // unless a test sets it.
    std::function<void(Probe*)> onUpdate;
    void Log(const char* hook) { calls.push_back(id + "." + hook); }
    void Awake() override { Log("Awake"); }
    void OnEnable() override { Log("OnEnable"); }
    void Start() override { Log("Start"); }
    void Update() override {
        Log("Update");
        if (onUpdate) onUpdate(this);
    }
    void LateUpdate() override { Log("LateUpdate"); }
    void OnDisable() override { Log("OnDisable"); }
    void OnDestroy() override { Log("OnDestroy"); }
    void OnApplicationPause(bool p) override { Log(p ? "Pause" : "Resume"); }
    void OnTransformParentChanged() override { Log("ParentChanged"); }
    void OnTransformChildrenChanged() override { Log("ChildrenChanged"); }
};

// Switches the object off, adds the probe, names it and puts the earlier active state back. On an
// active object the last step triggers Awake and OnEnable; on an inactive one both wait. Probes
// already on an active object would log an extra OnDisable and OnEnable from the switching.
Probe* AddProbe(Host::SceneObject* o, std::string id) {
    // Awake runs inside AddComponent, so the id must be known before: add to an inactive object.
    bool active = o->activeSelf();
    o->SetActive(false);
    auto* p = o->AddComponent<Probe>();
    p->id = std::move(id);
    o->SetActive(active);
    return p;
}

class Lifecycle : public ::testing::Test {
protected:
    void SetUp() override { calls.clear(); }
    // Hands over the log and leaves it empty, so each expectation covers only the calls since the
    // previous Take().
    std::vector<std::string> Take() { return std::exchange(calls, {}); }
};

using V = std::vector<std::string>;

// Awake and OnEnable come in pairs as each object is switched on, before any frame runs. Within
// the frame a phase finishes for both objects before the next begins, so b.Start precedes
// a.Update.
TEST_F(Lifecycle, FirstFrameOrder) {
    auto* a = Host::SceneObject::Create("a");
    AddProbe(a, "a");
    auto* b = Host::SceneObject::Create("b");
    AddProbe(b, "b");
    EXPECT_EQ(Take(), (V{"a.Awake", "a.OnEnable", "b.Awake", "b.OnEnable"}));
    Host::Loop::RunFrame(0.016f);
    EXPECT_EQ(Take(), (V{"a.Start", "b.Start", "a.Update", "b.Update", "a.LateUpdate", "b.LateUpdate"}));
}

TEST_F(Lifecycle, InactiveObjectAwakesOnFirstActivationParentFirst) {
    auto* parent = Host::SceneObject::Create("p");
    parent->SetActive(false);
    auto* child = Host::SceneObject::Create("c", parent);
    AddProbe(parent, "p");
    // AddProbe switches the child itself back on, but its parent is still inactive, so the child
    // stays inactive in the hierarchy and logs nothing.
    AddProbe(child, "c");
    Host::Loop::RunFrame(0.016f);
    EXPECT_EQ(Take(), V{});
    parent->SetActive(true);
    EXPECT_EQ(Take(), (V{"p.Awake", "p.OnEnable", "c.Awake", "c.OnEnable"}));
    parent->SetActive(false);
    EXPECT_EQ(Take(), (V{"p.OnDisable", "c.OnDisable"}));
    parent->SetActive(true);
    EXPECT_EQ(Take(), (V{"p.OnEnable", "c.OnEnable"})); // Awake only once
}

TEST_F(Lifecycle, DisabledComponentSkipsUpdateAndStartsWhenEnabled) {
    auto* o = Host::SceneObject::Create("o");
    auto* p = AddProbe(o, "p");
    // The probe was already awake and enabled, but no frame has run, so Start is still owed.
    // Enabling it later logs OnEnable at once, and the next frame runs Start just ahead of the
    // first Update.
    p->setEnabled(false);
    Take();
    Host::Loop::RunFrame(0.016f);
    EXPECT_EQ(Take(), V{});
    p->setEnabled(true);
    Host::Loop::RunFrame(0.016f);
    EXPECT_EQ(Take(), (V{"p.OnEnable", "p.Start", "p.Update", "p.LateUpdate"}));
}

TEST_F(Lifecycle, DestroyIsDeferredToTheEndOfTheFrame) {
    auto* o = Host::SceneObject::Create("o");
    auto* p = AddProbe(o, "p");
    Host::Ref<Host::SceneObject> ref(o);
    // Asks for destruction in the middle of the frame. LateUpdate still runs in that frame, then
    // OnDisable and OnDestroy follow before RunFrame returns, which is why the reference already
    // tests false afterwards.
    p->onUpdate = [](Probe* self) { Host::Destroy(self->sceneObject()); };
    Host::Loop::RunFrame(0.016f);
    EXPECT_FALSE(ref);
    EXPECT_EQ(Take(), (V{"p.Awake", "p.OnEnable", "p.Start", "p.Update", "p.LateUpdate", "p.OnDisable",
                         "p.OnDestroy"}));
}

TEST_F(Lifecycle, DestroyImmediateActsAtOnceAndRefsTestFalse) {
    auto* parent = Host::SceneObject::Create("p");
    auto* child = Host::SceneObject::Create("c", parent);
    AddProbe(parent, "p");
    auto* c = AddProbe(child, "c");
    Host::Ref<Probe> ref(c);
    Take();
    // No frame runs here, so everything logged comes from this call. The parent's component gets
    // both OnDisable and OnDestroy before the child's component gets either.
    Host::DestroyImmediate(parent);
    EXPECT_FALSE(ref);
    EXPECT_EQ(Take(), (V{"p.OnDisable", "p.OnDestroy", "c.OnDisable", "c.OnDestroy"}));
    EXPECT_TRUE(Host::Scene::Active().roots().empty());
}

// A child that its parent's OnDestroy moves elsewhere (a pooled particle returned) is not destroyed.
TEST_F(Lifecycle, ChildMovedOutDuringItsParentsDestructionSurvives) {
    struct Returner : Host::Component {
        Host::Transform* child = nullptr;
        Host::Transform* home = nullptr;
        // Runs while the parent is being destroyed, so the set of children changes in the middle
        // of the destruction. The host has to destroy those still attached after this hook, not
        // those it found at the start.
        void OnDestroy() override { child->SetParent(home, false); }
    };
    auto* home = Host::SceneObject::Create("home");
    auto* parent = Host::SceneObject::Create("p");
    auto* moved = Host::SceneObject::Create("m", parent);
    auto* stays = Host::SceneObject::Create("s", parent);
    AddProbe(moved, "m");
    AddProbe(stays, "s");
    // Added to an active object without AddProbe's detour: this class has no Awake that needs the
    // fields, so they can be filled in afterwards.
    auto* returner = parent->AddComponent<Returner>();
    returner->child = moved->transform();
    returner->home = home->transform();
    Host::Ref<Host::SceneObject> movedRef(moved), staysRef(stays);
    Take();
    Host::Destroy(parent);
    Host::Loop::RunFrame(0.016f);
    ASSERT_TRUE(movedRef);
    EXPECT_FALSE(staysRef);
    EXPECT_EQ(moved->parent(), home);
    auto log = Take();
    // Only the OnDestroy entries are counted, because the frame also logs Start, Update and
    // LateUpdate for both probes.
    EXPECT_EQ(std::count(log.begin(), log.end(), "m.OnDestroy"), 0);
    EXPECT_EQ(std::count(log.begin(), log.end(), "s.OnDestroy"), 1);
    moved->SetActive(false); // still a live object with live components
    EXPECT_EQ(Take(), (V{"m.OnDisable"}));
}

TEST_F(Lifecycle, ComponentAddedDuringUpdateStartsNextFrame) {
    auto* o = Host::SceneObject::Create("o");
    auto* p = AddProbe(o, "p");
    // The new object wakes inside p's Update, so n.Awake and n.OnEnable stand between p.Update and
    // p.LateUpdate. Its Start, Update and LateUpdate wait for the next frame. The hook clears
    // itself so that the second frame does not add another object.
    p->onUpdate = [](Probe* self) {
        self->onUpdate = nullptr;
        auto* n = Host::SceneObject::Create("n");
        AddProbe(n, "n");
    };
    Host::Loop::RunFrame(0.016f);
    EXPECT_EQ(Take(),
              (V{"p.Awake", "p.OnEnable", "p.Start", "p.Update", "n.Awake", "n.OnEnable", "p.LateUpdate"}));
    Host::Loop::RunFrame(0.016f);
    EXPECT_EQ(Take(), (V{"n.Start", "p.Update", "n.Update", "p.LateUpdate", "n.LateUpdate"}));
}

// Classes that take part in only some frame phases, reached in different ways.
struct OnlyLate : Host::Component {
    std::string id;
    void LateUpdate() override { calls.push_back(id + ".LateUpdate"); }
};
struct InheritsLate : OnlyLate {}; // its hook comes from its base
class KeepsHookProtected : public Host::Component {
public:
    std::string id;

protected:
    void Update() override { calls.push_back(id + ".Update"); }
};
struct HidesUpdate : Host::Component {
    static void Update(int) {} // hides the hook by name only: the loop still calls it (a no-op)
};

// The phases a class takes part in are a bit mask worked out from its type at compile time. An
// inherited or protected hook must still count: a missed bit would mean a hook that is silently
// not called.
static_assert(Host::FramePhasesOf<Host::Component>() == 0);
static_assert(Host::FramePhasesOf<OnlyLate>() == Host::Component::LateUpdatePhase);
static_assert(Host::FramePhasesOf<InheritsLate>() == Host::Component::LateUpdatePhase);
static_assert(Host::FramePhasesOf<KeepsHookProtected>() == Host::Component::UpdatePhase);
static_assert(Host::FramePhasesOf<HidesUpdate>() == Host::Component::UpdatePhase);
static_assert(Host::FramePhasesOf<Probe>() ==
              (Host::Component::UpdatePhase | Host::Component::LateUpdatePhase));

// Each phase calls the components that have it in registration order, however they were added, and
// deleting components between frames changes no one else's order.
TEST_F(Lifecycle, EachPhaseCallsItsComponentsInRegistrationOrder) {
    auto* o = Host::SceneObject::Create("o");
    o->SetActive(false);
    o->AddComponent<OnlyLate>()->id = "late";
    o->AddComponent<KeepsHookProtected>()->id = "guarded";
    auto* gone = o->AddComponent<InheritsLate>();
    gone->id = "gone";
    o->AddComponent<HidesUpdate>();
    auto unknown = std::make_unique<InheritsLate>(); // added as an instance: its class is not known
    unknown->id = "instance";
    o->AddComponentInstance(std::move(unknown));
    o->SetActive(true);
    AddProbe(Host::SceneObject::Create("p"), "p");
    Take();
    Host::Loop::RunFrame(0.016f);
    // Registration order is late, guarded, gone, HidesUpdate, instance, p. Update therefore gives
    // guarded then p, with the silent HidesUpdate between them, and LateUpdate gives late, gone,
    // instance, p. Only the probe logs Start.
    EXPECT_EQ(Take(), (V{"p.Start", "guarded.Update", "p.Update", "late.LateUpdate", "gone.LateUpdate",
                         "instance.LateUpdate", "p.LateUpdate"}));
    Host::DestroyImmediate(gone);
    Host::Loop::RunFrame(0.016f);
    EXPECT_EQ(Take(),
              (V{"guarded.Update", "p.Update", "late.LateUpdate", "instance.LateUpdate", "p.LateUpdate"}));
    // The five are late, guarded, HidesUpdate, instance and the probe; the destroyed one must no
    // longer be listed.
    EXPECT_EQ(Host::Scene::Active().Components().size(), 7u); // two transforms and five components
}

TEST_F(Lifecycle, ParentAndChildrenChangedAndPause) {
    auto* a = Host::SceneObject::Create("a");
    auto* b = Host::SceneObject::Create("b");
    AddProbe(a, "a");
    AddProbe(b, "b");
    Take();
    // The moved object hears of the change before its new parent does.
    b->transform()->SetParent(a->transform());
    EXPECT_EQ(Take(), (V{"b.ParentChanged", "a.ChildrenChanged"}));
    Host::Loop::SetPaused(true);
    Host::Loop::SetPaused(false);
    EXPECT_EQ(Take(), (V{"a.Pause", "b.Pause", "a.Resume", "b.Resume"}));
}

TEST_F(Lifecycle, ReparentingUnderInactiveParentDisables) {
    auto* hidden = Host::SceneObject::Create("hidden");
    hidden->SetActive(false);
    auto* o = Host::SceneObject::Create("o");
    AddProbe(o, "o");
    Take();
    // The move comes first and its effect on activity second, so ParentChanged is logged while the
    // probe has not yet had OnDisable.
    o->transform()->SetParent(hidden->transform());
    EXPECT_EQ(Take(), (V{"o.ParentChanged", "o.OnDisable"}));
    EXPECT_FALSE(o->activeInHierarchy());
}

TEST_F(Lifecycle, TemplatesGetNoCallsUntilAttached) {
    auto* t = Host::SceneObject::CreateDetached("template");
    AddProbe(t, "t");
    Host::Loop::RunFrame(0.016f);
    EXPECT_EQ(Take(), V{});
    EXPECT_EQ(Host::Templates::Find("template"), t);
    // A null parent makes the template a root of the active scene. It leaves the template list,
    // can be found in the scene, and wakes only now, after ParentChanged.
    t->transform()->SetParent(nullptr);
    EXPECT_EQ(Take(), (V{"t.ParentChanged", "t.Awake", "t.OnEnable"}));
    EXPECT_EQ(Host::Templates::Find("template"), nullptr);
    EXPECT_EQ(Host::Scene::Active().Find("template"), t);
}

TEST(Time, ScaledAndUnscaledClocksAndFixedSteps) {
    int steps = 0;
    Host::Loop::OnPhysicsStep += Host::Delegate<float>([&](float dt) {
        EXPECT_FLOAT_EQ(dt, 0.02f);
        ++steps;
    });
    Host::Time::timeScale = 0.5f;
    // Ten frames of 0.02 s give 0.2 s unscaled and, at half speed, 0.1 s scaled. That is 0.1 /
    // 0.02 = 5 fixed steps, but float rounding may leave the last one just short, so 4 is accepted
    // too. The step length itself stays 0.02 whatever the scale.
    Host::Loop::RunHeadless(10, 0.02f);
    EXPECT_EQ(Host::Time::frameCount, 10);
    EXPECT_NEAR(Host::Time::unscaledTime, 0.2f, 1e-5);
    EXPECT_NEAR(Host::Time::time, 0.1f, 1e-5);
    EXPECT_NEAR(Host::Time::deltaTime, 0.01f, 1e-6);
    EXPECT_NEAR(Host::Time::realtimeSinceStartup(), 0.2f, 1e-5);
    EXPECT_GE(steps, 4);
    EXPECT_LE(steps, 5);
    // With the scale at zero no scaled time builds up, so no physics step falls due, while the
    // unscaled clock goes on from 0.2 to 0.4.
    Host::Time::timeScale = 0;
    steps = 0;
    Host::Loop::RunHeadless(10, 0.02f);
    EXPECT_EQ(steps, 0);
    EXPECT_NEAR(Host::Time::unscaledTime, 0.4f, 1e-5);
}

} // namespace
