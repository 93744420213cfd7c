#pragma once
// A cache hint for walks over many objects that lie apart in memory: asking for an object's lines a
// few items before the walk reads them overlaps the waits for memory instead of taking them in turn.

#include <cstddef>

namespace Host {

// Asks for every cache line of `*object` (the static type's size): one hint per 64 bytes and one
// for its last byte, a fixed count the compiler unrolls. Hints never fault, whatever the address.
template <class T> inline void Prefetch(const T* object) {
    const char* at = reinterpret_cast<const char*>(object);
    constexpr std::size_t LINES = (sizeof(T) + 63) / 64;
    for (std::size_t i = 0; i < LINES; ++i)
        __builtin_prefetch(at + 64 * i);
    __builtin_prefetch(at + sizeof(T) - 1);
}

} // namespace Host
