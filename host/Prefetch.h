#pragma once
// A cache hint for walks over many objects that lie apart in memory: asking for an object's lines a
// few items before the walk reads them overlaps the waits for memory instead of taking them in turn.

#include <cstddef>
#include <cstdint>

namespace Host {

// Asks for every cache line of `*object` (the static type's size); never faults, even on a bad address.
template <class T> inline void Prefetch(const T* object) {
    constexpr std::uintptr_t LINE = 64;
    const auto from = reinterpret_cast<std::uintptr_t>(object) & ~(LINE - 1);
    const auto to = reinterpret_cast<std::uintptr_t>(object) + sizeof(T);
    for (std::uintptr_t at = from; at < to; at += LINE)
        __builtin_prefetch(reinterpret_cast<const void*>(at));
}

} // namespace Host
