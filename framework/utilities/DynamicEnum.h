#pragma once
// Enumeration values created at run time: each name is made once and takes the next id of a
// class-wide counter, from 0; the values are listed by name in DynamicEnumList. Both are reset with
// Host::World. Compares, tests equality and hashes by id. Main thread.

#include <compare>
#include <cstddef>
#include <functional>
#include <map>
#include <string>

class DynamicEnum {
public:
    // Creates the value `name` with the next id. A name already created throws std::invalid_argument
    // and takes no id.
    explicit DynamicEnum(std::string name);

    const std::string& Name() const { return m_name; }
    int ID() const { return m_id; }

    // Every value created, by name (made on first use).
    static const std::map<std::string, DynamicEnum>& DynamicEnumList();
    // The id the next value takes.
    static int UID();
    // x.ID - y.ID: sorts by id.
    static int compareSort(const DynamicEnum& x, const DynamicEnum& y) { return x.m_id - y.m_id; }

    bool operator==(const DynamicEnum& other) const { return m_id == other.m_id; }
    std::strong_ordering operator<=>(const DynamicEnum& other) const { return m_id <=> other.m_id; }
    int CompareTo(const DynamicEnum& other) const { return m_id < other.m_id ? -1 : m_id > other.m_id; }
    // "{Name:ID}"
    std::string ToString() const { return "{" + m_name + ":" + std::to_string(m_id) + "}"; }

private:
    std::string m_name;
    int m_id = 0;
};

template <> struct std::hash<DynamicEnum> {
    size_t operator()(const DynamicEnum& value) const noexcept { return std::hash<int>()(value.ID()); }
};
