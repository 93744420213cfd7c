#pragma once
// Components: behaviour attached to a scene object, called by the host through typed hooks.
//
// Lifecycle of one component (only while its object is in a scene; templates get no calls):
//   Awake             once, when its object is first active in the hierarchy (at AddComponent when
//                     it already is, else at the first activation)
//   OnEnable          after Awake, and whenever it becomes enabled and active again
//   Start             once, before its first Update, in the frame after it was first enabled
//   FixedUpdate       every fixed physics step (scaled time)
//   Update            every frame
//   LateUpdate        every frame, after all Updates
//   OnGUI             every frame in the immediate-mode GUI pass
//   OnApplicationPause(true/false) when the application goes to or returns from the background
//   OnDisable         when it becomes disabled or inactive, and before OnDestroy
//   OnDestroy         once, when it or its object is destroyed (only if it was awoken)
// Across components the host's creation order decides; see Loop.h for the phases of a frame.

#include "host/Object.h"

#include <string>
#include <vector>

namespace Host {

class SceneObject;
class Transform;

class Component : public Object {
public:
    ~Component() override;

    // The object this component is attached to; never null while the component exists.
    SceneObject* sceneObject() const { return m_object; }
    Transform* transform() const;

    // A disabled component gets no Update/LateUpdate/OnGUI; toggling calls OnEnable/OnDisable.
    bool enabled() const { return m_enabled; }
    void setEnabled(bool enabled);
    // Enabled and its object active in the hierarchy.
    bool isActiveAndEnabled() const;

    template <class T> T* GetComponent() const;
    template <class T> T* GetComponentInChildren(bool includeInactive = false) const;
    template <class T> T* GetComponentInParent() const;
    template <class T> std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const;

    // The dotted full class name: the C++ name with "::" written as "." ("Host.Transform").
    std::string ClassName() const;

    virtual void Awake() {}
    virtual void OnEnable() {}
    virtual void Start() {}
    virtual void FixedUpdate() {}
    virtual void Update() {}
    virtual void LateUpdate() {}
    virtual void OnGUI() {}
    virtual void OnApplicationPause(bool paused) {}
    virtual void OnDisable() {}
    virtual void OnDestroy() {}
    virtual void OnTransformParentChanged() {}
    virtual void OnTransformChildrenChanged() {}
    virtual void OnRectTransformDimensionsChange() {}

    // Host bookkeeping (read-only for the system's code).
    bool awoken() const { return m_awoken; }
    bool started() const { return m_started; }

private:
    friend class SceneObject;
    friend class Lifecycle;
    SceneObject* m_object = nullptr;
    bool m_enabled = true;
    bool m_awoken = false;
    bool m_started = false;
    bool m_enabledCalled = false; // OnEnable delivered and not yet matched by OnDisable
    bool m_destroyed = false;     // OnDestroy delivered (or pending deletion)
};

} // namespace Host

#include "host/SceneObject.h"

namespace Host {
template <class T> T* Component::GetComponent() const {
    return m_object->GetComponent<T>();
}
template <class T> T* Component::GetComponentInChildren(bool includeInactive) const {
    return m_object->GetComponentInChildren<T>(includeInactive);
}
template <class T> T* Component::GetComponentInParent() const {
    return m_object->GetComponentInParent<T>();
}
template <class T> std::vector<T*> Component::GetComponentsInChildren(bool includeInactive) const {
    return m_object->GetComponentsInChildren<T>(includeInactive);
}
} // namespace Host
