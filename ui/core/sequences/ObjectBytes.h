#pragma once
// The byte form of stored filter data: one object graph of tagged values, written little-endian.
//
//   bytes  = 'H' 'B' version(1) value            nothing may follow the root value
//   value  = tag(u8) payload
//            0 null | 1 bool(u8 0/1) | 2 byte(u8) | 3 int32 | 4 float32 | 5 float64
//            6 string(u32 length, UTF-8) | 7 array(u32 count, value...)
//            8 object(string class full name, u32 field count, (string field name, value)...)
// Objects carry their class's full name and their fields by name; host value types travel as small
// objects of named members (see StoredValues.h). Reading checks every length against what is left,
// refuses nesting deeper than MaxDepth and never trusts a count.

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <variant>
#include <vector>

namespace Halcyra::Sequences::ObjectBytes {

inline constexpr std::uint8_t Version = 1;
inline constexpr int MaxDepth = 32;

struct Node;

// An object of the graph: its class's full name and its fields in written order.
struct ObjectNode {
    std::string className;
    std::vector<std::pair<std::string, Node>> fields;

    // The field of that name, or nullptr.
    const Node* Find(std::string_view name) const;
    bool operator==(const ObjectNode&) const;
};

using Array = std::vector<Node>;

struct Node {
    std::variant<std::monostate, bool, std::uint8_t, std::int32_t, float, double, std::string, Array,
                 ObjectNode>
        value;

    Node() = default;
    template <class T>
    requires std::is_constructible_v<decltype(value), T&&> Node(T&& v) : value(std::forward<T>(v)) {}

    template <class T> const T* As() const { return std::get_if<T>(&value); }
    bool IsNull() const { return std::holds_alternative<std::monostate>(value); }
    bool operator==(const Node&) const = default;
};

// The graph as bytes.
std::vector<std::uint8_t> Write(const Node& root);
// The graph read back; nullopt with `error` saying what is wrong when the bytes are not one.
std::optional<Node> Read(std::span<const std::uint8_t> bytes, std::string& error);

} // namespace Halcyra::Sequences::ObjectBytes
