/*
 * Keeps the registered module types in one process-wide store guarded by a mutex. Add returns a
 * handle that removes its entry when it is destroyed or assigned over; Types returns a sorted
 * copy, so callers run the find and add functions without holding the lock.
 */
#include "framework/core/ModuleRegistry.h"

#include "host/TypeName.h"

#include <algorithm>
#include <cstdlib>
#include <mutex>

namespace Halcyra {

namespace {

struct Entry {
    std::uint64_t id;
    ModuleType type;
};

struct Store {
    std::mutex mutex;
    std::vector<Entry> entries; // registration order
    // Starts at 1 because 0 marks a handle that owns no entry.
    std::uint64_t nextId = 1;
};

Store& store() {
    // Built on first use, since registrations run during static initialization, whose order across
    // source files is not fixed. It is complete before a static handle made by Register is, and
    // therefore outlives it.
    static Store s;
    return s;
}

} // namespace

ModuleRegistration& ModuleRegistration::operator=(ModuleRegistration&& other) noexcept {
    if (this != &other) {
        if (m_id) ModuleRegistry::Remove(m_id);
        m_id = std::exchange(other.m_id, 0);
    }
    return *this;
}

ModuleRegistration::~ModuleRegistration() {
    if (m_id) ModuleRegistry::Remove(m_id);
}

std::vector<ModuleType> ModuleRegistry::Types() {
    Store& s = store();
    std::vector<Entry> entries;
    {
        std::lock_guard lock(s.mutex);
        entries = s.entries;
    }
    std::stable_sort(entries.begin(), entries.end(),
                     [](const Entry& a, const Entry& b) { return a.type.rank < b.type.rank; });
    std::vector<ModuleType> types;
    for (auto& e : entries)
        types.push_back(std::move(e.type));
    return types;
}

ModuleRegistration ModuleRegistry::Add(ModuleType type) {
    Store& s = store();
    std::lock_guard lock(s.mutex);
    std::uint64_t id = s.nextId++;
    s.entries.push_back({id, std::move(type)});
    return ModuleRegistration(id);
}

void ModuleRegistry::Remove(std::uint64_t id) {
    Store& s = store();
    std::lock_guard lock(s.mutex);
    std::erase_if(s.entries, [id](const Entry& e) { return e.id == id; });
}

std::string ModuleRegistry::DottedName(const std::type_info& type) {
    return Host::DottedTypeName(type);
}

} // namespace Halcyra
