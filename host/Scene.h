#pragma once
// The active scene: its root objects and the components that get per-frame calls; the template store.

#include "host/Object.h"

#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace Host {

class SceneObject;
class Component;

class Scene {
public:
    // The scene that new root objects join; one exists at all times (reset by Host::World::Reset).
    static Scene& Active();
    // Destroys every object of the active scene at once and starts an empty one named `name`.
    static void Clear(std::string name = "Scene");

    const std::string& name() const { return m_name; }
    const std::vector<std::unique_ptr<SceneObject>>& roots() const { return m_roots; }
    // A root or descendant by path ("Canvas/Panel"), or nullptr.
    SceneObject* Find(std::string_view path) const;
    // Every live component of the scene, in the order they were added (the order of per-frame calls).
    std::vector<Component*> Components() const;
    template <class T> std::vector<T*> FindObjectsOfType(bool includeInactive = false) const;
    template <class T> T* FindObjectOfType(bool includeInactive = false) const;

private:
    friend class SceneObject;
    friend class Transform;
    friend class Lifecycle;
    friend class Loop;
    std::string m_name;
    std::vector<std::unique_ptr<SceneObject>> m_roots;
    std::vector<Ref<Component>> m_components; // registration order; dead entries compacted per frame
    // Per frame phase (FixedUpdate, Update, LateUpdate, OnGUI): the registered components whose class
    // overrides it, in registration order.
    std::vector<Ref<Component>> m_phaseComponents[4];
    std::vector<Ref<Component>> m_pendingStart;
};

// Scene-less object trees (templates) kept by name; Instantiate clones them into the scene.
class Templates {
public:
    static SceneObject* Find(std::string_view name);
    static const std::vector<std::unique_ptr<SceneObject>>& All();

private:
    friend class SceneObject;
    friend class Transform;
    static std::vector<std::unique_ptr<SceneObject>>& Store();
};

} // namespace Host

#include "host/Component.h"

namespace Host {
template <class T> std::vector<T*> Scene::FindObjectsOfType(bool includeInactive) const {
    std::vector<T*> out;
    for (auto& root : m_roots)
        for (auto* t : root->GetComponentsInChildren<T>(includeInactive))
            out.push_back(t);
    return out;
}
template <class T> T* Scene::FindObjectOfType(bool includeInactive) const {
    for (auto& root : m_roots)
        if (auto* t = root->GetComponentInChildren<T>(includeInactive)) return t;
    return nullptr;
}
} // namespace Host
