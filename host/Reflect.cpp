/*
 * Keeps one process-wide store of class descriptions and answers lookups by C++ type, by name and
 * by live component. Registry::Add fills the store; the ClassInfo methods then climb from class to
 * base through Registry::Of, one registered link at a time. Field, method and ancestry queries all
 * rest on that climb, so a class whose base is not registered ends its chain there.
 */
#include "host/Reflect.h"

#include "host/Component.h"

#include <cxxabi.h>
#include <deque>
#include <map>

namespace Host::Reflect {

// ---- the registry ---------------------------------------------------------------------------------------

namespace {
// Classes register during static initialisation, so the store is built on first use. A deque keeps
// every ClassInfo at its address as more are added.
struct Store {
    std::deque<ClassInfo> classes;
    std::unordered_map<std::type_index, ClassInfo*> byType;
    // The transparent comparator lets Find look up a string_view without building a std::string.
    std::map<std::string, ClassInfo*, std::less<>> byName;
};

Store& TheStore() {
    static Store store;
    return store;
}

// Runs only once the ClassInfo sits in its final slot; owner pointers set before the move into the
// store would point at the discarded argument.
void ClaimMembers(ClassInfo& info) {
    for (auto& f : info.fields)
        f.owner = &info;
    for (auto& m : info.methods)
        m.owner = &info;
}

// The nearest registered class of a dynamic type, walking its C++ bases (Itanium ABI type info).
const ClassInfo* NearestRegistered(const std::type_info& type, int depth = 0) {
    auto& byType = TheStore().byType;
    if (auto it = byType.find(std::type_index(type)); it != byType.end()) return it->second;
    if (depth > 64) return nullptr;
    if (auto* si = dynamic_cast<const abi::__si_class_type_info*>(&type))
        return NearestRegistered(*si->__base_type, depth + 1);
    // Several or virtual bases are searched depth first in declaration order, so the first base's
    // whole ancestry is tried before the second base.
    if (auto* vmi = dynamic_cast<const abi::__vmi_class_type_info*>(&type)) {
        for (unsigned i = 0; i < vmi->__base_count; ++i)
            if (auto* found = NearestRegistered(*vmi->__base_info[i].__base_type, depth + 1)) return found;
    }
    return nullptr;
}
} // namespace

ClassInfo& Registry::Add(ClassInfo info) {
    Store& store = TheStore();
    auto it = store.byType.find(info.type);
    ClassInfo* slot;
    if (it != store.byType.end()) {
        // Registered again (a second registration body for the same class): the newer one wins, at
        // the same address so earlier lookups stay valid.
        slot = it->second;
        // The new registration may carry another name; without this the old name would still lead
        // to the slot.
        store.byName.erase(slot->fullName);
        *slot = std::move(info);
    } else {
        slot = &store.classes.emplace_back(std::move(info));
        store.byType[slot->type] = slot;
    }
    store.byName[slot->fullName] = slot;
    ClaimMembers(*slot);
    return *slot;
}

const ClassInfo* Registry::Find(std::string_view name) {
    Store& store = TheStore();
    if (auto it = store.byName.find(name); it != store.byName.end()) return it->second;
    // Only undotted names fall through to the short-name scan: "UILayer" can find
    // "Halcyra.UI.UILayer", but "UI.UILayer" finds nothing.
    if (name.empty() || name.find('.') != std::string_view::npos) return nullptr;
    const ClassInfo* found = nullptr;
    for (auto& info : store.classes) {
        if (info.ShortName() != name) continue;
        if (found) return nullptr; // ambiguous short name
        found = &info;
    }
    return found;
}

const ClassInfo* Registry::Of(std::type_index type) {
    auto& byType = TheStore().byType;
    auto it = byType.find(type);
    return it == byType.end() ? nullptr : it->second;
}

const ClassInfo* Registry::Of(const Component* component) {
    return component ? NearestRegistered(typeid(*component)) : nullptr;
}

std::vector<const ClassInfo*> Registry::All() {
    std::vector<const ClassInfo*> out;
    for (auto& info : TheStore().classes)
        out.push_back(&info);
    return out;
}

// ---- ClassInfo ------------------------------------------------------------------------------------------

const ClassInfo* ClassInfo::Base() const {
    // The base is looked up on each call rather than stored, so a derived class may register
    // before its base.
    if (baseType == std::type_index(typeid(void))) return nullptr;
    return Registry::Of(baseType);
}

std::string ClassInfo::BaseName() const {
    const ClassInfo* base = Base();
    return base ? base->fullName : std::string();
}

// Compares full names only; a short name does not match here, unlike in Registry::Find.
bool ClassInfo::IsSubclassOf(std::string_view name) const {
    for (const ClassInfo* c = this; c; c = c->Base())
        if (c->fullName == name) return true;
    return false;
}

const FieldInfo* ClassInfo::FindField(std::string_view name) const {
    for (const ClassInfo* c = this; c; c = c->Base())
        for (auto& f : c->fields)
            if (f.name == name) return &f;
    return nullptr;
}

// Overloads are told apart by parameter count alone; with equal counts in one class, the first
// registered wins.
const MethodInfo* ClassInfo::FindMethod(std::string_view name, size_t parameterCount) const {
    for (const ClassInfo* c = this; c; c = c->Base())
        for (auto& m : c->methods)
            if (m.name == name && m.parameters.size() == parameterCount) return &m;
    return nullptr;
}

namespace {
std::vector<const ClassInfo*> ChainBaseFirst(const ClassInfo* info) {
    std::vector<const ClassInfo*> chain;
    for (const ClassInfo* c = info; c; c = c->Base())
        chain.insert(chain.begin(), c);
    return chain;
}
} // namespace

// A field name used in both base and derived class appears twice here, while FindField gives only
// the derived one.
std::vector<const FieldInfo*> ClassInfo::AllFields() const {
    std::vector<const FieldInfo*> out;
    for (const ClassInfo* c : ChainBaseFirst(this))
        for (auto& f : c->fields)
            out.push_back(&f);
    return out;
}

std::vector<const MethodInfo*> ClassInfo::AllMethods() const {
    std::vector<const MethodInfo*> out;
    for (const ClassInfo* c : ChainBaseFirst(this))
        for (auto& m : c->methods)
            out.push_back(&m);
    return out;
}

void* Upcast(const ClassInfo* from, void* object, const ClassInfo* to) {
    for (const ClassInfo* c = from; c && object; c = c->Base()) {
        if (c == to) return object;
        if (!c->toBase) return nullptr;
        // Each step converts the pointer, since a base part may lie at another address within the
        // object. From C through B to A, this runs C's toBase, then B's, and the next pass returns
        // the result.
        object = c->toBase(object);
    }
    return nullptr;
}

std::string ClassInfo::ShortName() const {
    size_t dot = fullName.rfind('.');
    // For "Halcyra.UI.UILayer" the last dot is at index 10, so the text from 11 on, "UILayer", is
    // returned.
    return dot == std::string::npos ? fullName : fullName.substr(dot + 1);
}

} // namespace Host::Reflect
