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
#include <type_traits>
#include <vector>

namespace Host {

class SceneObject;
class Transform;

class Component : public Object {
public:
    ~Component() override;

    // The object this component is attached to; never null while the component exists.
    SceneObject* sceneObject() const { return m_object; }
    Transform* transform() const; // inline below: the hottest call of every per-object walk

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
    // Host internals: the object's layer changed.
    virtual void OnLayerChanged() {}

    // Host bookkeeping (read-only for the system's code).
    bool awoken() const { return m_awoken; }
    bool started() const { return m_started; }

    // The per-frame hooks, as bits: the loop only calls the ones a component's class overrides.
    enum FramePhase : unsigned char {
        FixedUpdatePhase = 1,
        UpdatePhase = 2,
        LateUpdatePhase = 4,
        OnGUIPhase = 8,
        AllFramePhases = 15
    };
    unsigned char framePhases() const { return m_framePhases; }

private:
    friend class SceneObject;
    friend class Lifecycle;
    SceneObject* m_object = nullptr;
    bool m_enabled = true;
    bool m_awoken = false;
    bool m_started = false;
    bool m_enabledCalled = false; // OnEnable delivered and not yet matched by OnDisable
    bool m_destroyed = false;     // OnDestroy delivered (or pending deletion)
    // Set from the class when it is created through AddComponent; all phases when unknown.
    unsigned char m_framePhases = AllFramePhases;
};

namespace Detail {
// True when T inherits the base's hook unchanged (an override, a hiding name or one T keeps
// non-public all count as "overridden", so the hook is still called).
template <class T>
concept KeepsFixedUpdate = requires {
    requires std::is_same_v<decltype(&T::FixedUpdate), void (Component::*)()>;
};
template <class T>
concept KeepsUpdate = requires {
    requires std::is_same_v<decltype(&T::Update), void (Component::*)()>;
};
template <class T>
concept KeepsLateUpdate = requires {
    requires std::is_same_v<decltype(&T::LateUpdate), void (Component::*)()>;
};
template <class T>
concept KeepsOnGUI = requires {
    requires std::is_same_v<decltype(&T::OnGUI), void (Component::*)()>;
};
} // namespace Detail

// The frame phases class T takes part in (the hooks it overrides).
template <class T> constexpr unsigned char FramePhasesOf() {
    static_assert(std::is_base_of_v<Component, T>);
    return static_cast<unsigned char>((Detail::KeepsFixedUpdate<T> ? 0 : Component::FixedUpdatePhase) |
                                      (Detail::KeepsUpdate<T> ? 0 : Component::UpdatePhase) |
                                      (Detail::KeepsLateUpdate<T> ? 0 : Component::LateUpdatePhase) |
                                      (Detail::KeepsOnGUI<T> ? 0 : Component::OnGUIPhase));
}

} // namespace Host

#include "host/SceneObject.h"

namespace Host {
inline Transform* Component::transform() const {
    return m_object->transform();
}
inline bool Component::isActiveAndEnabled() const {
    return m_enabled && m_object->activeInHierarchy();
}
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
