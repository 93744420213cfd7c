// Instantiate: deep clone of an object tree.
//
// The clone is built scene-less (so no lifecycle call can see a half-copied component), its stored
// fields are copied class by class, references into the original are re-pointed to the clone, and
// only then is it attached, which runs Awake/OnEnable.

#include "host/Component.h"
#include "host/Log.h"
#include "host/Reflect.h"
#include "host/Scene.h"
#include "host/SceneObject.h"
#include "host/Transform.h"

#include <typeindex>
#include <unordered_map>

namespace Host {

namespace {

// A component Instantiate can recreate: the transform, or a registered class with a factory.
const Reflect::ClassInfo* CloneClassOf(const Component* c) {
    // typeid on the dereferenced pointer yields the dynamic class, so a component held through a
    // base pointer is still looked up as what it really is.
    const Reflect::ClassInfo* info = Reflect::Registry::Of(std::type_index(typeid(*c)));
    // A class that is registered without an addTo factory gets null here, the same answer as an
    // unregistered one.
    return info && info->addTo ? info : nullptr;
}

// ComponentPlace and ComponentAtPlace both count with this test. CloneComponents skips what fails
// it, so an index that counted such components would point at a different component in the clone
// than in the original.
bool Cloneable(const Component* c) {
    return c == c->sceneObject()->transform() || CloneClassOf(c);
}

// Recorded once per component while the tree is built, then walked by CopyFields and again by
// RemapFields.
struct ClonePair {
    const Component* original;
    Component* clone;
};

// Shared by the three passes of one Instantiate call. CloneTree fills the map (original object,
// transform or component to its counterpart) and the pair list; the map must be complete before
// RemapFields reads it, since a field may refer to an object anywhere in the tree.
struct CloneState {
    Reflect::ObjectMap map;
    std::vector<ClonePair> components;
    // Per class: its stored fields, and those of them that can hold references.
    std::unordered_map<const Reflect::ClassInfo*, std::pair<std::vector<const Reflect::FieldInfo*>,
                                                            std::vector<const Reflect::FieldInfo*>>>
        fields;

    // The two lists are built the first time a class is met and reused for later components of
    // that class. The returned reference stays valid when more classes are added, because
    // unordered_map does not move its elements on a rehash.
    const auto& FieldsOf(const Reflect::ClassInfo* info) {
        auto [it, added] = fields.try_emplace(info);
        if (added) {
            for (const Reflect::FieldInfo* f : info->AllFields()) {
                // Fields not marked as stored enter neither list, so the clone keeps whatever its
                // factory gave them.
                if (!f->stored) continue;
                if (f->copy) it->second.first.push_back(f);
                // Lists and other values (shared plain objects) may hold references too.
                bool refs = f->kind == Reflect::Kind::ObjectRef || f->kind == Reflect::Kind::List ||
                            f->kind == Reflect::Kind::Other;
                if (refs && f->remap) it->second.second.push_back(f);
            }
        }
        return it->second;
    }
};

// Any dynamic class other than exactly Transform counts as a rect, including classes derived from
// it.
bool IsRect(const Transform* t) {
    return std::type_index(typeid(*t)) != std::type_index(typeid(Transform));
}

void CloneComponents(const SceneObject* original, SceneObject* clone, CloneState& state) {
    const Transform* originalTransform = original->transform();
    Transform* cloneTransform = clone->transform();
    cloneTransform->setLocalPosition(originalTransform->localPosition());
    cloneTransform->setLocalRotation(originalTransform->localRotation());
    cloneTransform->setLocalScale(originalTransform->localScale());
    // The transform already exists on the new object, so it is mapped by hand instead of going
    // through a factory as the other components do.
    state.map[originalTransform] = cloneTransform;
    state.components.push_back({originalTransform, cloneTransform});

    for (auto& owned : original->components()) {
        const Component* c = owned.get();
        if (c == originalTransform) continue;
        const Reflect::ClassInfo* info = CloneClassOf(c);
        if (!info) {
            Log::Error("Instantiate: component class '" + c->ClassName() + "' on '" + original->Path() +
                       "' is not registered; it is not cloned");
            continue;
        }
        Component* copy = info->addTo(clone);
        // Set while the clone has no scene, so that the attach finds the final enabled state and a
        // disabled component gets no OnEnable.
        copy->setEnabled(c->enabled());
        state.map[c] = copy;
        state.components.push_back({c, copy});
    }
}

// Children first, then components, so no component of the clone is told about children being added.
SceneObject* CloneTree(const SceneObject* original, SceneObject* parent, CloneState& state) {
    bool rect = IsRect(original->transform());
    // Only the root of the clone arrives here with a null parent; each recursive call passes the
    // clone just made.
    SceneObject* clone = parent ? SceneObject::Create(original->name(), parent, rect)
                                : SceneObject::CreateDetached(original->name(), rect);
    clone->SetActive(original->activeSelf()); // scene-less: no lifecycle call
    clone->setLayer(original->layer());
    clone->tag = original->tag;
    clone->hideFlags = original->hideFlags;
    state.map[original] = clone;
    for (auto& child : original->children())
        CloneTree(child.get(), clone, state);
    CloneComponents(original, clone, state);
    return clone;
}

void* As(const Reflect::FieldInfo* field, Component* c) {
    // A field's copy and remap work on a pointer to the class that declares the field, which can
    // differ from the Component address. Without an owner or its cast there is no such pointer,
    // and callers skip the field.
    return field->owner && field->owner->cast ? field->owner->cast(c) : nullptr;
}

// Must run before RemapFields: the copied references still point into the original, and copying
// afterwards would overwrite the re-pointed ones.
void CopyFields(CloneState& state) {
    for (auto& [original, clone] : state.components) {
        // Looks up the registry directly instead of through CloneClassOf, so a registered
        // transform class has its stored fields copied even if it has no factory.
        const Reflect::ClassInfo* info = Reflect::Registry::Of(clone);
        if (!info) continue;
        for (const Reflect::FieldInfo* f : state.FieldsOf(info).first) {
            void* dst = As(f, clone);
            void* src = As(f, const_cast<Component*>(original));
            if (dst && src) f->copy(dst, src);
        }
    }
}

void RemapFields(CloneState& state) {
    for (auto& pair : state.components) {
        const Reflect::ClassInfo* info = Reflect::Registry::Of(pair.clone);
        if (!info) continue;
        for (const Reflect::FieldInfo* f : state.FieldsOf(info).second)
            if (void* obj = As(f, pair.clone)) f->remap(obj, state.map);
    }
}

} // namespace

SceneObject* Instantiate(const SceneObject* original, SceneObject* parent, bool keepLocal) {
    if (!original) {
        Log::Error("Instantiate: the original is null");
        return nullptr;
    }
    CloneState state;
    // The root is built detached even when a parent was given; the parent comes into play only at
    // SetParent below, after the fields are complete.
    SceneObject* clone = CloneTree(original, nullptr, state);
    CopyFields(state);
    RemapFields(state);

    Transform* t = clone->transform();
    // Skipped only when a parent is given and the local pose is to be kept. Example: an original
    // at local x = 2 under a parent at world x = 3 gives a clone with local x = 2, which this
    // block changes to 5.
    if (!parent || !keepLocal) {
        // World pose of the original, kept through the attach below.
        const Transform* from = original->transform();
        // The clone has no parent yet, so its local pose is its world pose.
        t->setLocalPosition(from->position());
        t->setLocalRotation(from->rotation());
        t->setLocalScale(from->lossyScale());
    }
    t->SetParent(parent ? parent->transform() : nullptr, parent && !keepLocal);
    return clone;
}

// ---- component places ----------------------------------------------------------------------------------

std::vector<int> ComponentPlace(const SceneObject* root, const Component* component) {
    // The result holds child indices from the root down, then the index among the cloneable
    // components. {1, 0, 2} means the root's second child, that one's first child, its third
    // cloneable component; a component on the root itself gives a single number.
    if (!root || !component) return {};
    const SceneObject* object = component->sceneObject();
    int index = 0;
    bool found = false;
    for (auto& c : object->components()) {
        if (c.get() == component) {
            found = true;
            break;
        }
        if (Cloneable(c.get())) ++index;
    }
    if (!found) return {};
    std::vector<int> place{index};
    for (const SceneObject* o = object; o != root; o = o->parent()) {
        const SceneObject* p = o->parent();
        if (!p) return {}; // not inside root
        auto& siblings = p->children();
        for (size_t i = 0; i < siblings.size(); ++i)
            if (siblings[i].get() == o) {
                // The walk climbs from the object to the root, so each index goes in front of
                // those found before.
                place.insert(place.begin(), static_cast<int>(i));
                break;
            }
    }
    return place;
}

Component* ComponentAtPlace(const SceneObject* root, const std::vector<int>& place) {
    // The inverse of ComponentPlace, usable on the original or on a clone of it. Null means that
    // the place does not exist in this tree.
    if (!root || place.empty()) return nullptr;
    const SceneObject* o = root;
    // Stops one short of the end, because the last entry is a component index and not a child
    // index.
    for (size_t i = 0; i + 1 < place.size(); ++i) {
        if (place[i] < 0 || place[i] >= static_cast<int>(o->children().size())) return nullptr;
        o = o->children()[place[i]].get();
    }
    int index = 0;
    for (auto& c : o->components()) {
        if (!Cloneable(c.get())) continue;
        // The counter advances after the comparison, so the first cloneable component has index 0.
        // A negative or too large last entry never matches and ends in null.
        if (index++ == place.back()) return c.get();
    }
    return nullptr;
}

} // namespace Host
