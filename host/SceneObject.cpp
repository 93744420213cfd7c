/*
 * Builds, changes and takes apart the tree of scene objects. An object is owned by one list: its
 * parent's children, the scene's roots or the template store. Those in a scene get lifecycle calls
 * when they are created active, switched or destroyed; those without a scene get none. Destroy
 * only queues, and RunPendingDestroys later passes the queue to DestroyImmediate, which makes the
 * lifecycle calls first and then frees the object.
 */
#include "host/SceneObject.h"

#include "host/Component.h"
#include "host/Lifecycle.h"
#include "host/Log.h"
#include "host/Scene.h"
#include "host/Transform.h"
#include "host/ui/RectTransform.h"

#include <algorithm>

namespace Host {

// ---- creation ------------------------------------------------------------------------------------------

SceneObject::SceneObject(std::string name) {
    setName(std::move(name));
}

SceneObject::~SceneObject() {
    // Children first, then components: a component's destructor may still look at its object.
    m_children.clear();
    // Goes from the back, so the transform at index 0 dies last and the other components can still
    // use it.
    while (!m_components.empty())
        m_components.pop_back();
}

namespace {
std::unique_ptr<Transform> MakeTransform(bool rect);
} // namespace

SceneObject* SceneObject::CreateDetached(std::string name, bool rect) {
    std::unique_ptr<SceneObject> object(new SceneObject(std::move(name)));
    SceneObject* raw = object.get();
    raw->ReplaceTransform(NewTransform(rect));
    Templates::Store().push_back(std::move(object));
    return raw;
}

SceneObject* SceneObject::Create(std::string name, SceneObject* parent, bool rect) {
    std::unique_ptr<SceneObject> object(new SceneObject(std::move(name)));
    SceneObject* raw = object.get();
    raw->ReplaceTransform(NewTransform(rect));
    if (parent) {
        raw->m_parent = parent;
        // Under a scene-less parent this is null, so the new object is not activated below.
        raw->m_scene = parent->m_scene;
        parent->m_children.push_back(std::move(object));
        for (auto& c : parent->m_components)
            c->OnTransformChildrenChanged();
    } else {
        raw->m_scene = &Scene::Active();
        Scene::Active().m_roots.push_back(std::move(object));
    }
    // Comes last, because woken components may look at the parent or the transform, which must be
    // linked by then.
    if (raw->m_scene && raw->activeInHierarchy()) Lifecycle::ActivateTree(raw);
    return raw;
}

namespace {
std::unique_ptr<Transform> MakeTransform(bool rect) {
    if (rect) return std::make_unique<RectTransform>();
    return std::make_unique<Transform>();
}
} // namespace

// The frame phases depend on the concrete class, so one flag picks both and they cannot disagree.
std::unique_ptr<Transform> SceneObject::NewTransform(bool rect) {
    std::unique_ptr<Transform> t = MakeTransform(rect);
    t->m_framePhases = rect ? FramePhasesOf<RectTransform>() : FramePhasesOf<Transform>();
    return t;
}

// Keeps two rules: the transform is at index 0 of m_components, and m_transform points to it.
void SceneObject::ReplaceTransform(std::unique_ptr<Transform> transform) {
    Transform* old = m_transform;
    transform->m_object = this;
    if (old) {
        transform->m_localPosition = old->m_localPosition;
        transform->m_localRotation = old->m_localRotation;
        transform->m_localScale = old->m_localScale;
        // Destroys the old transform, so its values are copied before this and `old` must not be
        // used after it.
        m_components.front() = std::move(transform);
        m_transform = static_cast<Transform*>(m_components.front().get());
        m_transform->OnLocalChanged(); // a rect transform derives its anchored position from it
        return;
    } else {
        m_components.insert(m_components.begin(), std::move(transform));
    }
    m_transform = static_cast<Transform*>(m_components.front().get());
}

// ---- components ----------------------------------------------------------------------------------------

Component* SceneObject::AddComponentInstance(std::unique_ptr<Component> component) {
    Component* raw = component.get();
    raw->m_object = this;
    if (auto* t = dynamic_cast<Transform*>(raw)) {
        // A second transform replaces the first (a RectTransform added to a plain object).
        component.release();
        ReplaceTransform(std::unique_ptr<Transform>(t));
        return m_transform;
    }
    m_components.push_back(std::move(component));
    // On a scene-less or inactive object the component is only stored, with no call now.
    if (m_scene && activeInHierarchy()) Lifecycle::Wake(raw);
    return raw;
}

// Goes by index and rereads the size on each pass, because a hook that adds a component can move
// the vector's storage.
void SceneObject::NotifyRectTransformDimensionsChange() {
    for (size_t i = 0; i < m_components.size(); ++i)
        m_components[i]->OnRectTransformDimensionsChange();
}

// ---- activity ------------------------------------------------------------------------------------------

void SceneObject::SetActive(bool active) {
    if (m_activeSelf == active) return;
    bool parentActive = !m_parent || m_parent->activeInHierarchy();
    m_activeSelf = active;
    // Without a scene, under an inactive parent or while waiting for destruction, only the flag
    // changes and no lifecycle call runs.
    if (!m_scene || !parentActive || m_pendingDestroy) return;
    if (active)
        Lifecycle::ActivateTree(this);
    else
        Lifecycle::DeactivateTree(this);
}

void SceneObject::setLayer(int layer) {
    if (m_layer == layer) return;
    // Stored before the calls, so components already read the new layer. Children keep their own.
    m_layer = layer;
    for (auto& c : m_components)
        c->OnLayerChanged();
}

// ---- paths ---------------------------------------------------------------------------------------------

SceneObject* SceneObject::Find(std::string_view path) const {
    const SceneObject* at = this;
    // "Panel/Icon" finds the child Panel, then Icon under it. An empty path gives this object; a
    // missing part makes `at` null, which ends the loop and is returned.
    while (!path.empty() && at) {
        size_t slash = path.find('/');
        std::string_view part = path.substr(0, slash);
        const SceneObject* next = nullptr;
        // The first child of that name is taken for good: if it lacks the next part, a later
        // namesake is not tried.
        for (auto& child : at->m_children)
            if (child->name() == part) {
                next = child.get();
                break;
            }
        at = next;
        path = slash == std::string_view::npos ? std::string_view() : path.substr(slash + 1);
    }
    return const_cast<SceneObject*>(at);
}

std::string SceneObject::Path() const {
    std::string path = name();
    // Grows from the leaf: "Icon", "Panel/Icon", "Canvas/Panel/Icon". The root's own name is
    // included, which Find called on that root does not expect.
    for (const SceneObject* o = m_parent; o; o = o->m_parent)
        path = o->name() + "/" + path;
    return path;
}

SceneObject* SceneObject::Root() {
    SceneObject* o = this;
    while (o->m_parent)
        o = o->m_parent;
    return o;
}

// ---- destruction ---------------------------------------------------------------------------------------

namespace {
std::vector<Ref<Object>>& PendingDestroy() {
    // Held as Refs, so an object that dies before its turn tests false and is skipped.
    static std::vector<Ref<Object>> pending;
    return pending;
}

std::vector<std::unique_ptr<SceneObject>>& OwnerOf(SceneObject* o) {
    // The parent is tested first, because a child in a scene has a scene too but is not among its
    // roots.
    if (o->parent()) return const_cast<std::vector<std::unique_ptr<SceneObject>>&>(o->parent()->children());
    if (o->scene()) return const_cast<std::vector<std::unique_ptr<SceneObject>>&>(o->scene()->roots());
    return const_cast<std::vector<std::unique_ptr<SceneObject>>&>(Templates::All());
}

void DeleteObject(SceneObject* o) {
    // Read now, since `o` no longer exists when the parent's components are told.
    SceneObject* parent = o->parent();
    auto& owner = OwnerOf(o);
    auto it = std::find_if(owner.begin(), owner.end(), [o](auto& p) { return p.get() == o; });
    if (it == owner.end()) return;
    // Taken out of the list before it dies, so code run by its destructors finds the list complete
    // and without this object.
    std::unique_ptr<SceneObject> doomed = std::move(*it);
    owner.erase(it);
    doomed.reset();
    if (parent)
        for (size_t i = 0; i < parent->components().size(); ++i)
            parent->components()[i]->OnTransformChildrenChanged();
}
} // namespace

void RunPendingDestroys() {
    // Moved out first, so a Destroy called during this pass goes into the emptied list and waits
    // for the next one.
    auto pending = std::move(PendingDestroy());
    PendingDestroy().clear();
    for (auto& ref : pending)
        if (ref) DestroyImmediate(ref.get());
}

void ClearPendingDestroys() {
    PendingDestroy().clear();
}

void Destroy(Object* object) {
    if (!object) return;
    if (auto* o = dynamic_cast<SceneObject*>(object)) {
        // An object is queued once. A component can be queued twice, but the second Ref is empty
        // by its turn.
        if (o->m_pendingDestroy) return;
        o->m_pendingDestroy = true;
    }
    PendingDestroy().emplace_back(object);
}

void DestroyImmediate(Object* object) {
    if (!object) return;
    if (auto* c = dynamic_cast<Component*>(object)) {
        SceneObject* o = c->sceneObject();
        if (c == o->transform()) {
            Log::Error("Destroy: the transform of '" + o->Path() +
                       "' cannot be destroyed alone; destroy the object");
            return;
        }
        Ref<Component> alive(c);
        Lifecycle::DestroyComponent(c);
        // The lifecycle call may have led to the component's destruction already, and then `c`
        // must not be touched.
        if (!alive) return;
        auto& list = o->m_components;
        auto it = std::find_if(list.begin(), list.end(), [c](auto& p) { return p.get() == c; });
        if (it != list.end()) {
            std::unique_ptr<Component> doomed = std::move(*it);
            list.erase(it);
        }
        return;
    }
    if (auto* o = dynamic_cast<SceneObject*>(object)) {
        Ref<SceneObject> alive(o);
        // Templates have no scene and go straight to deletion. The Ref is tested afterwards,
        // because the calls may have destroyed the object.
        if (o->m_scene) Lifecycle::DestroyTree(o);
        if (alive) DeleteObject(o);
    }
}

} // namespace Host
