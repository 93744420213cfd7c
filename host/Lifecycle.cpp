/*
 * Turns changes in an object's state into Awake, OnEnable, Start, OnDisable and OnDestroy calls,
 * each guarded by a flag on the component so that it is not delivered twice in a row. Wake
 * registers a component in its scene's lists and Enable queues it for RunStarts; ForEachRunning
 * then calls only components that have started and are enabled. User code run by these calls may
 * add, disable or delete anything, so walks use weak references and flags change before the call
 * they guard. Deleted components leave null entries behind, which Compact removes.
 */
#include "host/Lifecycle.h"

#include "host/Component.h"
#include "host/Scene.h"
#include "host/SceneObject.h"
#include "host/Transform.h"
#include "host/World.h"

#include <bit>

namespace Host {

namespace {
// A component was deleted since the lists were last compacted (dead entries are skipped until then).
bool componentDied = false;
WorldReset resetDied{"Host.Lifecycle", [] { componentDied = false; }};

// Components and children may be added or destroyed by the calls made while walking them.
std::vector<Ref<Component>> ComponentsOf(const SceneObject* o) {
    // A snapshot of weak references: entries deleted during the walk turn null, and later
    // additions are not visited.
    std::vector<Ref<Component>> out;
    out.reserve(o->components().size());
    for (auto& c : o->components())
        out.emplace_back(c.get());
    return out;
}
std::vector<Ref<SceneObject>> ChildrenOf(const SceneObject* o) {
    std::vector<Ref<SceneObject>> out;
    out.reserve(o->children().size());
    for (auto& c : o->children())
        out.emplace_back(c.get());
    return out;
}
} // namespace

void Lifecycle::Wake(Component* c) {
    SceneObject* o = c->m_object;
    if (!o->scene() || !o->activeInHierarchy() || c->m_destroyed) return;
    if (!c->m_awoken) {
        // Set before Awake runs, so an activation caused by Awake itself cannot run it again.
        c->m_awoken = true;
        Scene* scene = o->scene();
        scene->m_components.emplace_back(c);
        // One bit per phase: a mask of binary 0101 enters the component in lists 0 and 2. A class
        // that overrides no frame method costs the frame walks nothing.
        for (int phase = 0; phase < 4; ++phase)
            if (c->m_framePhases & (1u << phase)) scene->m_phaseComponents[phase].emplace_back(c);
        // Awake may delete its own component; the reference tells so before Enable touches it.
        Ref<Component> alive(c);
        c->Awake();
        if (!alive) return;
    }
    Enable(c);
}

void Lifecycle::Enable(Component* c) {
    SceneObject* o = c->m_object;
    if (c->m_enabledCalled || !c->m_enabled || !c->m_awoken || c->m_destroyed || !o->activeInHierarchy())
        return;
    c->m_enabledCalled = true;
    // Disabling and re-enabling before the first Start queues the component twice; RunStarts skips
    // the second entry because m_started is set by then.
    if (!c->m_started && o->scene()) o->scene()->m_pendingStart.emplace_back(c);
    c->OnEnable();
}

void Lifecycle::Disable(Component* c) {
    if (!c->m_enabledCalled) return;
    c->m_enabledCalled = false;
    c->OnDisable();
}

void Lifecycle::ActivateTree(SceneObject* o) {
    Ref<SceneObject> self(o);
    for (auto& c : ComponentsOf(o)) {
        // Checked before each component, since an earlier call may have deleted or deactivated
        // this object. The order matters: o may be read only while self holds.
        if (!self || !o->activeInHierarchy()) return;
        if (c) Wake(c.get());
    }
    for (auto& child : ChildrenOf(o)) {
        if (!self || !o->activeInHierarchy()) return;
        if (child && child->activeSelf()) ActivateTree(child.get());
    }
}

void Lifecycle::DeactivateTree(SceneObject* o) {
    Ref<SceneObject> self(o);
    for (auto& c : ComponentsOf(o))
        if (c) Disable(c.get());
    for (auto& child : ChildrenOf(o))
        if (self && child && child->activeSelf()) DeactivateTree(child.get());
}

void Lifecycle::DestroyComponent(Component* c) {
    if (c->m_destroyed) return;
    Disable(c);
    // Set after OnDisable and before OnDestroy. From here on Wake and Enable refuse the component,
    // so OnDestroy cannot bring it back to life, and a second destroy returns at the top.
    c->m_destroyed = true;
    // A component that never had Awake gets no OnDestroy either.
    if (c->m_awoken) c->OnDestroy();
}

void Lifecycle::DestroyTree(SceneObject* o) {
    o->m_pendingDestroy = true;
    for (auto& c : ComponentsOf(o))
        if (c) DestroyComponent(c.get());
    // A child moved out during its parent's OnDestroy (a pooled particle going home) survives.
    for (auto& child : ChildrenOf(o))
        if (child && child->parent() == o) DestroyTree(child.get());
}

void Lifecycle::SetScene(SceneObject* o, Scene* scene) {
    o->m_scene = scene;
    for (auto& child : o->m_children)
        SetScene(child.get(), scene);
}

void Lifecycle::ForEachRunning(Scene& scene, Component::FramePhase phase, void (*call)(Component*)) {
    // The phase is a single bit, and its position is the list index: binary 0100 gives 2. Zero
    // gives 32 and is turned away by the next line.
    int index = std::countr_zero(static_cast<unsigned>(phase));
    if (index >= 4) return;
    const std::vector<Ref<Component>>& list = scene.m_phaseComponents[index];
    // The count is taken up front, so components registered by the calls wait for the next walk.
    // Access is by index because such an addition may reallocate the vector.
    size_t count = list.size();
    for (size_t i = 0; i < count && i < list.size(); ++i) {
        Component* c = list[i].get();
        if (c && c->m_started && c->m_enabledCalled) call(c);
    }
}

void Lifecycle::RunStarts(Scene& scene) {
    // A Start that enables further components fills the queue again, and they start in the same
    // frame. The limit ends a chain that keeps creating new ones; what is left after 16 rounds
    // waits for the next RunStarts.
    for (int round = 0; round < 16 && !scene.m_pendingStart.empty(); ++round) {
        // Taken out of the scene first, because Start may append to the queue during the walk.
        auto pending = std::move(scene.m_pendingStart);
        scene.m_pendingStart.clear();
        for (auto& ref : pending) {
            Component* c = ref.get();
            // A component disabled while waiting is dropped here; Enable queues it again later, as
            // it has not started.
            if (!c || c->m_started || !c->m_enabledCalled) continue;
            c->m_started = true;
            c->Start();
        }
    }
}

void Lifecycle::SendPause(Scene& scene, bool paused) {
    size_t count = scene.m_components.size();
    for (size_t i = 0; i < count && i < scene.m_components.size(); ++i) {
        Component* c = scene.m_components[i].get();
        if (c && !c->m_destroyed && c->m_object->activeInHierarchy()) c->OnApplicationPause(paused);
    }
}

void Lifecycle::ComponentGone() {
    componentDied = true;
}

void Lifecycle::Compact(Scene& scene) {
    // Erasing shifts the entries, so this must not run inside a walk over these lists. The loop
    // calls it after the frame's destroys.
    if (!componentDied) return;
    componentDied = false;
    auto dead = [](const Ref<Component>& r) { return !r; };
    std::erase_if(scene.m_components, dead);
    for (auto& list : scene.m_phaseComponents)
        std::erase_if(list, dead);
}

} // namespace Host
