#pragma once
// Scene objects: a named node of the scene tree that owns its components and its children.
//
// An object is either in the scene (a root of the active scene or below one) or scene-less: a
// template, or a tree being built. Only objects in the scene get lifecycle calls. Every object has
// exactly one Transform (or RectTransform), always its first component.
// Activation order: Awake/OnEnable run parent first, then children in sibling order; OnDisable runs
// in the same order. Destroy() is deferred to the end of the frame; DestroyImmediate() acts at once.

#include "host/HideFlags.h"
#include "host/Object.h"

#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

namespace Host {

class Component;
class Transform;
template <class T> constexpr unsigned char FramePhasesOf();
class Scene;

class SceneObject : public Object {
public:
    // A new active object: under `parent` when given (in the parent's scene, or scene-less with it),
    // else a root of the active scene. `rect` gives it a RectTransform (2D canvas layout).
    static SceneObject* Create(std::string name, SceneObject* parent = nullptr, bool rect = false);
    // A new scene-less root (a template or a tree under construction); owned by the template store.
    static SceneObject* CreateDetached(std::string name, bool rect = false);
    ~SceneObject() override;

    Transform* transform() const { return m_transform; }
    Scene* scene() const { return m_scene; }
    SceneObject* parent() const { return m_parent; }
    const std::vector<std::unique_ptr<SceneObject>>& children() const { return m_children; }

    // Own flag; the object acts only when it and every ancestor are active.
    bool activeSelf() const { return m_activeSelf; }
    bool activeInHierarchy() const;
    // Calls Awake (first time), OnEnable or OnDisable down the subtree as activity changes.
    void SetActive(bool active);

    // Layer index (0..31: what cameras draw and physics queries hit) and free tag.
    int layer() const { return m_layer; }
    // Tells the object's components when the layer changes (renderers file themselves by layer).
    void setLayer(int layer);
    std::string tag;
    // Whether listings show it and scene files store it.
    HideFlags hideFlags = HideFlags::None;

    // Adds a component; runs Awake/OnEnable at once when the object is active in a scene.
    template <class T, class... A> T* AddComponent(A&&... args);
    // Adds a component created elsewhere (the reflection registry's factories use this).
    Component* AddComponentInstance(std::unique_ptr<Component> component);
    const std::vector<std::unique_ptr<Component>>& components() const { return m_components; }

    template <class T> T* GetComponent() const;
    template <class T> std::vector<T*> GetComponents() const;
    template <class T> T* GetComponentInChildren(bool includeInactive = false) const;
    template <class T> std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const;
    template <class T> T* GetComponentInParent() const;

    // Child by path ("Panel/Button"), or nullptr.
    SceneObject* Find(std::string_view path) const;
    // Path from the root of this object's tree ("Canvas/Panel/Button").
    std::string Path() const;
    // The topmost ancestor (this object when it has no parent).
    SceneObject* Root();

    // Host internals: re-parenting (Transform::SetParent) and the RectTransform swap.
    void ReplaceTransform(std::unique_ptr<Transform> transform);
    void NotifyRectTransformDimensionsChange();

private:
    friend class Transform;
    friend class Lifecycle;
    // A new transform of the kind asked for, its frame phases set from its class.
    static std::unique_ptr<Transform> NewTransform(bool rect);
    friend class Scene;
    friend void Destroy(Object*);
    friend void DestroyImmediate(Object*);
    explicit SceneObject(std::string name);
    std::vector<std::unique_ptr<Component>> m_components;
    std::vector<std::unique_ptr<SceneObject>> m_children;
    SceneObject* m_parent = nullptr;
    Scene* m_scene = nullptr;
    Transform* m_transform = nullptr;
    int m_layer = 0;
    bool m_activeSelf = true;
    bool m_pendingDestroy = false;
};

// Destroys an object (with its subtree) or a component at the end of the frame.
void Destroy(Object* object);
// Destroys at once: OnDisable/OnDestroy run now and every Ref to it tests false afterwards.
void DestroyImmediate(Object* object);

// Host internals: the loop's end-of-frame destruction.
void RunPendingDestroys();
void ClearPendingDestroys();

// Deep clone of `original`'s hierarchy with every reference into it re-pointed to the clone.
// With a parent, the clone becomes its last child; `keepLocal` keeps the original's local transform
// values under the new parent (else its world pose stays). Without a parent it becomes a scene root.
SceneObject* Instantiate(const SceneObject* original, SceneObject* parent = nullptr, bool keepLocal = true);
// Clones the component's object and returns the clone's component of the same place.
template <class T> T* Instantiate(const T* original, SceneObject* parent = nullptr, bool keepLocal = true);

inline bool SceneObject::activeInHierarchy() const {
    for (const SceneObject* o = this; o; o = o->m_parent)
        if (!o->m_activeSelf) return false;
    return true;
}

// ---- templates -------------------------------------------------------------------------------------

template <class T, class... A> T* SceneObject::AddComponent(A&&... args) {
    static_assert(std::is_base_of_v<Component, T>);
    auto component = std::make_unique<T>(std::forward<A>(args)...);
    T* raw = component.get();
    raw->m_framePhases = FramePhasesOf<T>();
    AddComponentInstance(std::move(component));
    return raw;
}

template <class T> T* SceneObject::GetComponent() const {
    for (auto& c : m_components)
        if (auto* t = dynamic_cast<T*>(c.get())) return t;
    return nullptr;
}

template <class T> std::vector<T*> SceneObject::GetComponents() const {
    std::vector<T*> out;
    for (auto& c : m_components)
        if (auto* t = dynamic_cast<T*>(c.get())) out.push_back(t);
    return out;
}

template <class T> T* SceneObject::GetComponentInChildren(bool includeInactive) const {
    if (!includeInactive && !activeInHierarchy()) return nullptr;
    if (auto* t = GetComponent<T>()) return t;
    for (auto& child : m_children)
        if (auto* t = child->GetComponentInChildren<T>(includeInactive)) return t;
    return nullptr;
}

template <class T> std::vector<T*> SceneObject::GetComponentsInChildren(bool includeInactive) const {
    std::vector<T*> out;
    if (!includeInactive && !activeInHierarchy()) return out;
    for (auto* t : GetComponents<T>())
        out.push_back(t);
    for (auto& child : m_children)
        for (auto* t : child->GetComponentsInChildren<T>(includeInactive))
            out.push_back(t);
    return out;
}

template <class T> T* SceneObject::GetComponentInParent() const {
    for (const SceneObject* o = this; o; o = o->m_parent)
        if (auto* t = o->GetComponent<T>()) return t;
    return nullptr;
}

// Index path of `component` inside its object's tree, to find the same component in a clone.
std::vector<int> ComponentPlace(const SceneObject* root, const Component* component);
Component* ComponentAtPlace(const SceneObject* root, const std::vector<int>& place);

template <class T> T* Instantiate(const T* original, SceneObject* parent, bool keepLocal) {
    const SceneObject* object = original->sceneObject();
    auto place = ComponentPlace(object, original);
    SceneObject* clone = Instantiate(object, parent, keepLocal);
    return clone ? dynamic_cast<T*>(ComponentAtPlace(clone, place)) : nullptr;
}

} // namespace Host
