/*
 * Keeps a scene object's local pose and derives its world pose from the parent chain. Changes to
 * local values end in MarkChanged, which dirties the matrix caches down the subtree; the matrices
 * are rebuilt only when next read. World setters convert into the parent's space and go through
 * the local setters. Sibling moves and SetParent shift the owning pointer between vectors held by
 * a parent, a scene or the template store, and SetParent then raises the hooks before it switches
 * the subtree's activity.
 */
#include "host/Transform.h"

#include "host/Lifecycle.h"
#include "host/Log.h"
#include "host/Scene.h"
#include "host/ui/RectTransform.h"

#include <algorithm>

namespace Host {

// ---- local values --------------------------------------------------------------------------------------

void Transform::MarkChanged() {
    // Descends even when this transform is already dirty: hasChanged may have been cleared since
    // without a matrix read, and worldVersion must grow on every change.
    hasChanged = true;
    m_worldDirty = m_inverseDirty = true;
    ++m_worldVersion;
    for (auto& child : sceneObject()->children())
        child->transform()->MarkChanged();
}

void Transform::setLocalPosition(const Vector3& p) {
    if (p == m_localPosition) return; // unchanged: keep caches and marks
    m_localPosition = p;
    MarkChanged();
    OnLocalChanged();
}

void Transform::setLocalRotation(const Quaternion& q) {
    // Normalised before the comparison, so (2, 0, 0, 0) counts as equal to a stored identity and
    // marks nothing.
    Quaternion n = glm::normalize(q);
    if (n == m_localRotation) return;
    m_localRotation = n;
    MarkChanged();
    OnLocalChanged();
}

void Transform::setLocalScale(const Vector3& s) {
    if (s == m_localScale) return;
    m_localScale = s;
    MarkChanged();
    OnLocalChanged();
}

// ---- world values --------------------------------------------------------------------------------------

const Matrix4x4& Transform::WorldMatrix() const {
    // Recurses upwards until it meets a clean ancestor. That is sound because MarkChanged dirties
    // whole subtrees, so a clean matrix implies clean ones above it.
    if (m_worldDirty) {
        Matrix4x4 local = Math::TRS(m_localPosition, m_localRotation, m_localScale);
        Transform* p = parent();
        m_localToWorld = p ? p->WorldMatrix() * local : local;
        m_worldDirty = false;
        m_inverseDirty = true;
    }
    return m_localToWorld;
}

const Matrix4x4& Transform::InverseWorldMatrix() const {
    const Matrix4x4& m = WorldMatrix();
    if (m_inverseDirty) {
        m_worldToLocal = glm::inverse(m);
        m_inverseDirty = false;
    }
    return m_worldToLocal;
}

Matrix4x4 Transform::localToWorldMatrix() const {
    return WorldMatrix();
}

Matrix4x4 Transform::worldToLocalMatrix() const {
    return InverseWorldMatrix();
}

Vector3 Transform::position() const {
    Transform* p = parent();
    // The local position lives in the parent's space, so this object's own rotation and scale play
    // no part.
    return p ? p->TransformPoint(m_localPosition) : m_localPosition;
}

void Transform::setPosition(const Vector3& world) {
    Transform* p = parent();
    setLocalPosition(p ? p->InverseTransformPoint(world) : world);
}

Quaternion Transform::rotation() const {
    Transform* p = parent();
    return p ? p->rotation() * m_localRotation : m_localRotation;
}

void Transform::setRotation(const Quaternion& world) {
    Transform* p = parent();
    setLocalRotation(p ? glm::inverse(p->rotation()) * world : world);
}

Vector3 Transform::lossyScale() const {
    Transform* p = parent();
    // Multiplies component by component: a parent scale of (2, 1, 1) and a local one of (3, 1, 1)
    // give (6, 1, 1).
    return p ? p->lossyScale() * m_localScale : m_localScale;
}

void Transform::SetPositionAndRotation(const Vector3& p, const Quaternion& q) {
    setPosition(p);
    setRotation(q);
}

void Transform::SetLocalPositionAndRotation(const Vector3& p, const Quaternion& q) {
    Quaternion n = glm::normalize(q);
    if (p == m_localPosition && n == m_localRotation) return;
    m_localPosition = p;
    m_localRotation = n;
    MarkChanged();
    OnLocalChanged();
}

void Transform::LookAt(const Vector3& worldPoint, const Vector3& worldUp) {
    Vector3 dir = worldPoint - position();
    // A target at practically the same point gives no direction to face, so the rotation stays as
    // it is.
    if (glm::length(dir) < 1e-8f) return;
    setRotation(Math::LookRotation(dir, worldUp));
}

void Transform::Rotate(const Vector3& eulerDegrees) {
    // Multiplying on the right applies the new turn about the object's own, already rotated axes.
    setLocalRotation(m_localRotation * Math::Euler(eulerDegrees));
}

void Transform::Translate(const Vector3& delta) {
    // The delta runs along the object's own axes but is measured in the parent's units; the local
    // scale does not stretch it.
    setLocalPosition(m_localPosition + m_localRotation * delta);
}

// ---- conversions ---------------------------------------------------------------------------------------

Vector3 Transform::TransformPoint(const Vector3& p) const {
    // w = 1 lets the matrix's translation apply; the vector versions below pass 0 to leave it out.
    return Vector3(WorldMatrix() * Vector4(p, 1));
}
Vector3 Transform::InverseTransformPoint(const Vector3& p) const {
    return Vector3(InverseWorldMatrix() * Vector4(p, 1));
}
Vector3 Transform::TransformDirection(const Vector3& d) const {
    return rotation() * d;
}
Vector3 Transform::InverseTransformDirection(const Vector3& d) const {
    return glm::inverse(rotation()) * d;
}
Vector3 Transform::TransformVector(const Vector3& v) const {
    return Vector3(WorldMatrix() * Vector4(v, 0));
}
Vector3 Transform::InverseTransformVector(const Vector3& v) const {
    return Vector3(InverseWorldMatrix() * Vector4(v, 0));
}

// ---- hierarchy -----------------------------------------------------------------------------------------

int Transform::childCount() const {
    return static_cast<int>(sceneObject()->children().size());
}

Transform* Transform::GetChild(int index) const {
    auto& children = sceneObject()->children();
    if (index < 0 || index >= static_cast<int>(children.size())) {
        Log::Error("Transform.GetChild: index " + std::to_string(index) + " out of range on '" +
                   sceneObject()->Path() + "'");
        return nullptr;
    }
    return children[index]->transform();
}

Transform* Transform::Find(std::string_view path) const {
    SceneObject* o = sceneObject()->Find(path);
    return o ? o->transform() : nullptr;
}

Transform* Transform::root() const {
    return sceneObject()->Root()->transform();
}

bool Transform::IsChildOf(const Transform* ancestor) const {
    // Starts at this transform itself, so a transform counts as its own child; SetParent relies on
    // that to refuse parenting an object to itself.
    for (const Transform* t = this; t; t = t->parent())
        if (t == ancestor) return true;
    return false;
}

namespace {
using Siblings = std::vector<std::unique_ptr<SceneObject>>;

// The vector that owns the object: its parent's children, its scene's roots, or the template
// store. The answer follows the object's current parent and scene, so it changes as soon as those
// do.
Siblings& ContainerOf(SceneObject* o) {
    if (o->parent()) return const_cast<Siblings&>(o->parent()->children());
    if (o->scene()) return const_cast<Siblings&>(o->scene()->roots());
    return const_cast<Siblings&>(Templates::All());
}

Siblings::iterator FindIn(Siblings& list, const SceneObject* o) {
    return std::find_if(list.begin(), list.end(), [o](auto& p) { return p.get() == o; });
}

void NotifyParentChanged(SceneObject* o) {
    // Loops by index and rereads the size on each pass, since a hook may add components or
    // children and reallocate the vector.
    for (size_t i = 0; i < o->components().size(); ++i)
        o->components()[i]->OnTransformParentChanged();
    for (size_t i = 0; i < o->children().size(); ++i)
        NotifyParentChanged(o->children()[i].get());
}

void NotifyChildrenChanged(SceneObject* o) {
    if (!o) return;
    for (size_t i = 0; i < o->components().size(); ++i)
        o->components()[i]->OnTransformChildrenChanged();
}
} // namespace

int Transform::GetSiblingIndex() const {
    SceneObject* o = sceneObject();
    auto& list = ContainerOf(o);
    return static_cast<int>(FindIn(list, o) - list.begin());
}

void Transform::SetSiblingIndex(int index) {
    SceneObject* o = sceneObject();
    auto& list = ContainerOf(o);
    auto it = FindIn(list, o);
    int from = static_cast<int>(it - list.begin());
    // The index is the place after the move. With A B C D, moving A to 2 leaves B C D after the
    // erase, and the insert gives B C A D.
    int to = std::clamp(index, 0, static_cast<int>(list.size()) - 1);
    if (from == to) return;
    // Taking ownership first leaves an empty pointer behind, so the erase does not destroy the
    // object.
    std::unique_ptr<SceneObject> moving = std::move(*it);
    list.erase(it);
    list.insert(list.begin() + to, std::move(moving));
    // Every sibling between the two places has a new index: canvas orders read it through hasChanged.
    for (int i = std::min(from, to); i <= std::max(from, to); ++i)
        list[i]->transform()->MarkChanged();
    NotifyChildrenChanged(o->parent());
}

void Transform::SetAsLastSibling() {
    SetSiblingIndex(static_cast<int>(ContainerOf(sceneObject()).size()) - 1);
}

void Transform::SetParent(Transform* newParentTransform, bool worldPositionStays) {
    SceneObject* o = sceneObject();
    SceneObject* oldParent = o->parent();
    SceneObject* newParent = newParentTransform ? newParentTransform->sceneObject() : nullptr;
    bool wasInScene = o->scene() != nullptr;
    // A scene-less root given no parent is not a no-op: it goes on to become a root of the active
    // scene.
    if (newParent == oldParent && (newParent || wasInScene)) return;
    // Parenting into its own subtree would make a cycle, and walks up the parent chain would never
    // end.
    if (newParent && newParent->transform()->IsChildOf(this)) {
        Log::Error("Transform.SetParent: '" + newParent->Path() + "' is inside '" + o->Path() + "'");
        return;
    }

    // The world pose and activity must be read while the old parent is still linked.
    Vector3 worldPos = position();
    Quaternion worldRot = rotation();
    Vector3 worldScale = lossyScale();
    bool wasActive = wasInScene && o->activeInHierarchy();

    // Move ownership from the old container to the new one.
    Scene* newScene = newParent ? newParent->scene() : (wasInScene ? o->scene() : &Scene::Active());
    // Looked up before m_parent and the scene change, or the search would run in the wrong vector.
    auto& from = ContainerOf(o);
    auto it = FindIn(from, o);
    std::unique_ptr<SceneObject> owned = std::move(*it);
    from.erase(it);
    o->m_parent = newParent;
    Lifecycle::SetScene(o, newScene);
    if (newParent)
        newParent->m_children.push_back(std::move(owned));
    else if (newScene)
        newScene->m_roots.push_back(std::move(owned));
    else
        Templates::Store().push_back(std::move(owned));

    // Writes the fields directly, so the whole move costs one mark and one OnLocalChanged.
    if (worldPositionStays) {
        Transform* p = parent();
        m_localPosition = p ? p->InverseTransformPoint(worldPos) : worldPos;
        m_localRotation = p ? glm::normalize(glm::inverse(p->rotation()) * worldRot) : worldRot;
        Vector3 ps = p ? p->lossyScale() : Vector3(1);
        // A world scale of 6 under a parent scale of 2 becomes 3; a parent scale of 0 gives 0
        // instead of a division by zero.
        m_localScale = Vector3(ps.x != 0 ? worldScale.x / ps.x : 0, ps.y != 0 ? worldScale.y / ps.y : 0,
                               ps.z != 0 ? worldScale.z / ps.z : 0);
    }
    // Needed even when the local values are kept, because the new parent alone can move the object
    // in the world.
    MarkChanged();
    OnLocalChanged();
    if (auto* rect = dynamic_cast<RectTransform*>(this)) rect->UpdateLayout(); // the new parent's rect

    // Hooks can run code that destroys the object, so it is tested before being touched again.
    Ref<SceneObject> alive(o);
    NotifyParentChanged(o);
    NotifyChildrenChanged(oldParent);
    NotifyChildrenChanged(newParent);
    if (!alive) return;

    // Read again after the hooks, which may have changed the activity or the parent.
    bool isActive = o->scene() && o->activeInHierarchy();
    if (wasActive && !isActive) Lifecycle::DeactivateTree(o);
    if (!wasActive && isActive) Lifecycle::ActivateTree(o);
}

} // namespace Host
