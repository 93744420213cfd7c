#pragma once
// Shared plain objects held by fields (std::shared_ptr<E> of a registered polymorphic class: layer
// transitions, interpolators, filters): authored in files as {"type": "<dotted class>", "fields": {...}}
// (null for none), and deep-copied by Instantiate as their own dynamic class, references inside them
// re-pointed to the clone. A dynamic class that is not registered with a factory keeps the plain
// field behaviour, and so do types with a JSON form of their own. Included by host/ReflectTraits.h.

#include <memory>
#include <string>
#include <type_traits>

namespace Host::Reflect {

template <class M> struct SharedObjectField : std::false_type {};
// Types with their own JSON form (meshes, materials) keep it.
template <class E>
struct SharedObjectField<std::shared_ptr<E>>
    : std::bool_constant<std::is_polymorphic_v<E> && !JsonConvertible<std::shared_ptr<E>>> {};

namespace SharedObject {

// The registered class of the object and a pointer to it as that class; {nullptr, nullptr} when its
// dynamic class is unregistered or has no factory.
template <class E> std::pair<const ClassInfo*, void*> Dynamic(const E* object) {
    if (!object) return {nullptr, nullptr};
    const ClassInfo* info = Registry::Of(std::type_index(typeid(*object)));
    if (!info || !info->make) return {nullptr, nullptr};
    return {info, const_cast<void*>(dynamic_cast<const void*>(object))};
}

template <class E> bool Handles(const std::shared_ptr<E>& object) {
    return Dynamic(object.get()).first != nullptr;
}

template <class F> void ForStoredFields(const ClassInfo* info, void* object, F&& f) {
    for (const FieldInfo* field : info->AllFields())
        if (field->stored)
            if (void* at = Upcast(info, object, field->owner)) f(field, at);
}

template <class E> void Copy(std::shared_ptr<E>& dst, const std::shared_ptr<E>& src) {
    auto [info, from] = Dynamic(src.get());
    std::shared_ptr<void> made = info->make();
    ForStoredFields(info, made.get(), [&](const FieldInfo* field, void* to) {
        if (field->copy) field->copy(to, Upcast(info, from, field->owner));
    });
    dst = std::shared_ptr<E>(made, static_cast<E*>(Upcast(info, made.get(), Registry::Of(typeid(E)))));
}

template <class E> void Remap(std::shared_ptr<E>& value, const ObjectMap& map) {
    auto [info, object] = Dynamic(value.get());
    ForStoredFields(info, object, [&](const FieldInfo* field, void* at) {
        if (field->remap) field->remap(at, map);
    });
}

template <class E> nlohmann::json Save(const std::shared_ptr<E>& value, const Namer& name) {
    auto [info, object] = Dynamic(value.get());
    nlohmann::json fields = nlohmann::json::object();
    ForStoredFields(info, object, [&](const FieldInfo* field, void* at) {
        if (field->save) fields[field->name] = field->save(at, name);
    });
    return {{"type", info->fullName}, {"fields", std::move(fields)}};
}

template <class E>
bool Load(std::shared_ptr<E>& value, const nlohmann::json& j, const Resolver& resolve, std::string& error) {
    if (j.is_null()) {
        value = nullptr;
        return true;
    }
    const ClassInfo* base = Registry::Of(typeid(E));
    if (!j.is_object() || !j.contains("type") || !j["type"].is_string()) {
        error = "expected {\"type\": ..., \"fields\": {...}} or null";
        return false;
    }
    std::string type = j["type"].get<std::string>();
    const ClassInfo* info = Registry::Find(type);
    if (!info || !info->make || !base || !info->IsSubclassOf(base->fullName)) {
        error = "'" + type + "' is not a class of " + (base ? base->fullName : TypeName<E>()) +
                " that files can create";
        return false;
    }
    std::shared_ptr<void> made = info->make();
    if (j.contains("fields")) {
        if (!j["fields"].is_object()) {
            error = "\"fields\" of '" + type + "' is not an object";
            return false;
        }
        for (auto& [key, fieldValue] : j["fields"].items()) {
            const FieldInfo* field = info->FindField(key);
            if (!field || !field->stored || !field->load) {
                error = "'" + type + "' has no stored field '" + key + "'";
                return false;
            }
            std::string fieldError;
            if (!field->load(Upcast(info, made.get(), field->owner), fieldValue, resolve, fieldError)) {
                error = type + "." + key + ": " + fieldError;
                return false;
            }
        }
    }
    value = std::shared_ptr<E>(made, static_cast<E*>(Upcast(info, made.get(), base)));
    return true;
}

} // namespace SharedObject
} // namespace Host::Reflect
