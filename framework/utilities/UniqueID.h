#pragma once
// A run-time identity: each new UniqueID takes the next number of a class-wide counter, from 0
// (reset with Host::World). Compares, tests equality and hashes by that number.

#include <compare>
#include <cstddef>
#include <functional>
#include <string>

namespace Halcyra {

class UniqueID {
public:
    UniqueID();

    int value() const { return m_value; }
    // The number the next UniqueID takes.
    static int incrementer();

    auto operator<=>(const UniqueID&) const = default;
    int CompareTo(const UniqueID& other) const {
        return m_value < other.m_value ? -1 : m_value > other.m_value;
    }
    // Against any other kind of value: 0 (no order).
    template <class T> int CompareTo(const T&) const { return 0; }
    bool Equals(const UniqueID& other) const { return m_value == other.m_value; }
    // Against any other kind of value: false.
    template <class T> bool Equals(const T&) const { return false; }
    // The decimal value.
    std::string ToString() const { return std::to_string(m_value); }

private:
    int m_value;
};

} // namespace Halcyra

template <> struct std::hash<Halcyra::UniqueID> {
    size_t operator()(const Halcyra::UniqueID& id) const noexcept { return std::hash<int>()(id.value()); }
};
