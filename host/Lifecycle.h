#pragma once
// Host internals: delivery of the lifecycle calls as objects activate, deactivate and die.
// Only the scene object, component, transform, scene and loop code use this.

#include "host/Component.h"

#include <vector>

namespace Host {

class Component;
class SceneObject;

class Lifecycle {
public:
    // Awake (first time) and OnEnable for a component whose object is active in a scene.
    static void Wake(Component* c);
    // OnEnable when the component is enabled and active and has not had it yet.
    static void Enable(Component* c);
    // OnDisable when it had OnEnable.
    static void Disable(Component* c);
    // The subtree became active in the hierarchy: parent first, children in sibling order.
    static void ActivateTree(SceneObject* o);
    // The subtree became inactive: OnDisable, same order.
    static void DeactivateTree(SceneObject* o);
    // OnDisable then OnDestroy for the subtree, before it is deleted.
    static void DestroyTree(SceneObject* o);
    static void DestroyComponent(Component* c);
    // Sets the scene pointer of a subtree.
    static void SetScene(SceneObject* o, class Scene* scene);

    // Frame phases (the loop): Start for components enabled since the last frame; a call on every
    // running component whose class overrides `phase`, in registration order (one registered
    // meanwhile waits for the next frame);
    // OnApplicationPause to every awoken active component; dropping the entries of deleted components.
    static void RunStarts(Scene& scene);
    static void ForEachRunning(Scene& scene, Component::FramePhase phase, void (*call)(Component*));
    static void SendPause(Scene& scene, bool paused);
    static void Compact(Scene& scene);
    // A component is being deleted: the next Compact drops its entries.
    static void ComponentGone();
};

} // namespace Host
