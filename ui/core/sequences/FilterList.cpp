/*
 * Carries filters to and from scene files and into clones by walking the registered fields of each
 * filter's class. Save and Load handle stored fields only, so the caller runs OnBeforeSerialize
 * before the one, and OnAfterDeserialize and OnEnable after the other. Copy also takes the decoded
 * member, arguments and target component, so a copy can act without those hooks. Remap then moves
 * its references from the original tree to the clone.
 */
#include "ui/core/sequences/FilterList.h"

namespace Halcyra::Sequences {

namespace {

using Host::Reflect::ClassInfo;
using Host::Reflect::FieldInfo;

const ClassInfo* ClassOf(const FilterBase& filter) {
    // typeid on the reference gives the runtime class, so fields added by a derived filter are
    // included.
    return Host::Reflect::Registry::Of(std::type_index(typeid(filter)));
}

// Drops const so that Save and Copy can also read a const filter through the registry. Null means
// the field's owner has no cast, and the callers then skip the field.
void* As(const FieldInfo* field, const FilterBase& filter) {
    auto* object = const_cast<FilterBase*>(&filter);
    return field->owner && field->owner->cast ? field->owner->cast(object) : nullptr;
}

bool AllEmpty(const std::vector<Host::Ref<Host::Object>>& refs) {
    for (const auto& r : refs)
        if (r) return false;
    return true;
}

} // namespace

nlohmann::json StoredFilters::Save(const FilterBase& filter, const Host::Reflect::Namer& name) {
    nlohmann::json out = nlohmann::json::object();
    const ClassInfo* info = ClassOf(filter);
    if (!info) return out;
    for (const FieldInfo* f : info->AllFields()) {
        if (!f->stored || !f->save) continue;
        // For three plain arguments the bookmarks are three nulls, written as []. On loading, the
        // sizes 0 and 3 differ, so OnAfterDeserialize skips restoring and loses nothing.
        if (f->name == "bookmarks" && AllEmpty(filter.bookmarks)) {
            // Only bookmarks that hold objects matter on loading; an all-empty list is written empty.
            out[f->name] = nlohmann::json::array();
            continue;
        }
        if (void* object = As(f, filter)) {
            nlohmann::json value = f->save(object, name);
            if (!value.is_null()) out[f->name] = std::move(value); // an empty target is left out
        }
    }
    return out;
}

bool StoredFilters::Load(FilterBase& filter, const nlohmann::json& fields,
                         const Host::Reflect::Resolver& resolve, std::string& error) {
    const ClassInfo* info = ClassOf(filter);
    if (!info) {
        error = "filter class " + filter.FullClassName() + " is not registered";
        return false;
    }
    if (!fields.is_object()) {
        error = "a filter is an object of its stored fields";
        return false;
    }
    bool ok = true;
    // Keeps the first message only; later failures leave it as it is, and the loop goes on to the
    // remaining fields.
    auto fail = [&](std::string what) {
        if (ok) error = std::move(what);
        ok = false;
    };
    for (auto& [key, value] : fields.items()) {
        const FieldInfo* f = info->FindField(key);
        if (!f || !f->stored || !f->load) {
            fail("unknown field '" + key + "' of " + info->fullName);
            continue;
        }
        void* object = As(f, filter);
        std::string why;
        if (object && !f->load(object, value, resolve, why)) fail("field '" + key + "': " + why);
    }
    return ok;
}

void StoredFilters::Copy(FilterBase& to, const FilterBase& from) {
    if (const ClassInfo* info = ClassOf(from)) {
        for (const FieldInfo* f : info->AllFields()) {
            if (!f->stored || !f->copy) continue;
            void* dst = As(f, to);
            void* src = As(f, from);
            if (dst && src) f->copy(dst, src);
        }
    }
    // These three are not registered fields, so the loop above does not carry them.
    to.member = from.member;
    to.arguments = from.arguments;
    // Still points at the original's component until Remap runs.
    to.targetComponent = from.targetComponent;
}

void StoredFilters::Remap(FilterBase& filter, const Host::Reflect::ObjectMap& map) {
    if (const ClassInfo* info = ClassOf(filter)) {
        for (const FieldInfo* f : info->AllFields())
            if (f->stored && f->remap)
                if (void* object = As(f, filter)) f->remap(object, map);
    }
    auto repoint = [&](Host::Ref<Host::Object>& ref) {
        if (!ref) return;
        // An object that is not in the map lies outside the cloned tree, so the clone goes on
        // sharing it with the original.
        if (auto it = map.find(ref.get()); it != map.end()) ref = it->second;
    };
    // The field loop re-points the bookmarks, but Act reads the decoded arguments, which need the
    // same change.
    if (filter.arguments)
        for (Value& v : *filter.arguments)
            if (auto* ref = std::get_if<Host::Ref<Host::Object>>(&v)) repoint(*ref);
    repoint(filter.targetComponent);
}

} // namespace Halcyra::Sequences
