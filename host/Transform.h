#pragma once
// Transforms: position, rotation and scale of a scene object, local to its parent, and the hierarchy.
//
// World values are derived from the parent chain on every read. Any change of local values, of an
// ancestor's values or of the parent sets `hasChanged` on this transform and its descendants; the
// system clears it when it has looked.

#include "host/Component.h"
#include "host/Math.h"

namespace Host {

class Transform : public Component {
public:
    // ---- local values -----------------------------------------------------------------------------
    const Vector3& localPosition() const { return m_localPosition; }
    void setLocalPosition(const Vector3& p);
    const Quaternion& localRotation() const { return m_localRotation; }
    void setLocalRotation(const Quaternion& q);
    Vector3 localEulerAngles() const { return Math::EulerAngles(m_localRotation); }
    void setLocalEulerAngles(const Vector3& degrees) { setLocalRotation(Math::Euler(degrees)); }
    const Vector3& localScale() const { return m_localScale; }
    void setLocalScale(const Vector3& s);

    // ---- world values -----------------------------------------------------------------------------
    Vector3 position() const;
    void setPosition(const Vector3& p);
    Quaternion rotation() const;
    void setRotation(const Quaternion& q);
    Vector3 eulerAngles() const { return Math::EulerAngles(rotation()); }
    void setEulerAngles(const Vector3& degrees) { setRotation(Math::Euler(degrees)); }
    // World scale as if no rotation skewed it (product of local scales).
    Vector3 lossyScale() const;
    Matrix4x4 localToWorldMatrix() const;
    Matrix4x4 worldToLocalMatrix() const;
    void SetPositionAndRotation(const Vector3& p, const Quaternion& q);
    // Both local values in one change (one mark, one OnLocalChanged): the physics write-back.
    void SetLocalPositionAndRotation(const Vector3& p, const Quaternion& q);

    Vector3 forward() const { return rotation() * Math::Forward; }
    Vector3 up() const { return rotation() * Math::Up; }
    Vector3 right() const { return rotation() * Math::Right; }
    void LookAt(const Vector3& worldPoint, const Vector3& worldUp = Math::Up);
    void Rotate(const Vector3& eulerDegrees); // in local space
    void Translate(const Vector3& delta);     // in local space

    // ---- conversions ------------------------------------------------------------------------------
    Vector3 TransformPoint(const Vector3& p) const;        // local → world
    Vector3 InverseTransformPoint(const Vector3& p) const; // world → local
    Vector3 TransformDirection(const Vector3& d) const;    // rotation only
    Vector3 InverseTransformDirection(const Vector3& d) const;
    Vector3 TransformVector(const Vector3& v) const; // rotation and scale
    Vector3 InverseTransformVector(const Vector3& v) const;

    // ---- hierarchy --------------------------------------------------------------------------------
    Transform* parent() const; // inline below, as transform()
    // Moves the object under `parent` (nullptr: a root of its scene). `worldPositionStays` keeps the
    // world pose (local values recomputed); false keeps the local values. Raises the parent/children
    // changed hooks; (de)activates the subtree when the new parent's activity differs.
    void SetParent(Transform* parent, bool worldPositionStays = true);
    int childCount() const;
    Transform* GetChild(int index) const;
    int GetSiblingIndex() const;
    void SetSiblingIndex(int index);
    void SetAsFirstSibling() { SetSiblingIndex(0); }
    void SetAsLastSibling();
    Transform* Find(std::string_view path) const;
    Transform* root() const;
    bool IsChildOf(const Transform* ancestor) const;

    bool hasChanged = false;
    // Grows on every change that moves this transform in the world (its own, an ancestor's, a new
    // parent): caches derived from the world matrix compare it to know they are current.
    uint64_t worldVersion() const { return m_worldVersion; }

protected:
    // Called on every change of the local values (RectTransform recomputes its layout here).
    virtual void OnLocalChanged() {}
    // Sets the local position without calling OnLocalChanged (a rect transform's own layout).
    void SetLocalPositionQuietly(const Vector3& p) {
        m_localPosition = p;
        MarkChanged();
    }

private:
    friend class SceneObject;
    void MarkChanged();
    // The cached world matrix and its inverse, brought up to date (no copy on the hot paths).
    const Matrix4x4& WorldMatrix() const;
    const Matrix4x4& InverseWorldMatrix() const;
    Vector3 m_localPosition{0, 0, 0};
    Quaternion m_localRotation{1, 0, 0, 0};
    Vector3 m_localScale{1, 1, 1};
    // World matrices, rebuilt on first use after a change here or above (hit tests read them a lot).
    mutable Matrix4x4 m_localToWorld{1};
    mutable Matrix4x4 m_worldToLocal{1};
    mutable bool m_worldDirty = true;
    mutable bool m_inverseDirty = true;
    uint64_t m_worldVersion = 0;
};

inline Transform* Transform::parent() const {
    SceneObject* p = sceneObject()->parent();
    return p ? p->transform() : nullptr;
}

} // namespace Host
