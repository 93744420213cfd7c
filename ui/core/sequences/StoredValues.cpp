/*
 * Converts a list of call arguments to bytes and back by way of ObjectBytes nodes. Write turns
 * each value into a node and stores them as one array in argument order; Read takes the array
 * apart and gives up at the first element it cannot convert. Plain values map to a node directly,
 * while vectors, quaternions and colors become small objects, built by Surrogate and recognized by
 * class name in FromSurrogate. Those class names are spelled out on both sides and must agree.
 */
#include "ui/core/sequences/StoredValues.h"

#include <array>

namespace Halcyra::Sequences::StoredValues {

namespace {

using Host::Reflect::Value;
using ObjectBytes::Node;
using ObjectBytes::ObjectNode;

// N is deduced from `names` alone, since a braced list such as {v.x, v.y} takes no part in
// deduction. Values are paired with names by position, so both must be in the same order.
template <size_t N>
Node Surrogate(const char* className, const std::array<const char*, N>& names,
               const std::array<float, N>& values) {
    ObjectNode o;
    o.className = className;
    for (size_t i = 0; i < N; ++i)
        o.fields.emplace_back(names[i], Node(values[i]));
    return Node(std::move(o));
}

// These names are part of the stored form; renaming a member makes values written earlier fail in
// Members.
constexpr std::array<const char*, 2> XY{"x", "y"};
constexpr std::array<const char*, 3> XYZ{"x", "y", "z"};
constexpr std::array<const char*, 4> XYZW{"x", "y", "z", "w"};
constexpr std::array<const char*, 4> RGBA{"r", "g", "b", "a"};

// The members of a surrogate, in the order of `names`; false when one is missing, is not a float, or
// the object has others.
template <size_t N>
bool Members(const ObjectNode& o, const std::array<const char*, N>& names, std::array<float, N>& out,
             std::string& error) {
    // The exact count plus finding all N distinct names rules out extra and repeated members: x,
    // y, y passes the count for XYZ but fails at z. Lookup is by name, so the stored order does
    // not matter.
    if (o.fields.size() != N) {
        error = "a " + o.className + " has " + std::to_string(o.fields.size()) + " members, not " +
                std::to_string(N);
        return false;
    }
    for (size_t i = 0; i < N; ++i) {
        const Node* member = o.Find(names[i]);
        const float* f = member ? member->As<float>() : nullptr;
        if (!f) {
            error = "a " + o.className + " has no float member '" + names[i] + "'";
            return false;
        }
        out[i] = *f;
    }
    return true;
}

std::optional<Value> FromSurrogate(const ObjectNode& o, std::string& error) {
    if (o.className == "Host.Vector2") {
        std::array<float, 2> v{};
        if (Members(o, XY, v, error)) return Value(Host::Vector2(v[0], v[1]));
    } else if (o.className == "Host.Vector3") {
        std::array<float, 3> v{};
        if (Members(o, XYZ, v, error)) return Value(Host::Vector3(v[0], v[1], v[2]));
    } else if (o.className == "Host.Vector4") {
        std::array<float, 4> v{};
        if (Members(o, XYZW, v, error)) return Value(Host::Vector4(v[0], v[1], v[2], v[3]));
    } else if (o.className == "Host.Quaternion") {
        std::array<float, 4> v{};
        // The constructor takes w first, while the names run x, y, z, w: a stored (0, 0, 0, 1)
        // becomes Quaternion(1, 0, 0, 0).
        if (Members(o, XYZW, v, error)) return Value(Host::Quaternion(v[3], v[0], v[1], v[2]));
    } else if (o.className == "Host.Color") {
        std::array<float, 4> v{};
        if (Members(o, RGBA, v, error)) return Value(Host::Color{v[0], v[1], v[2], v[3]});
    } else {
        error = "values of class '" + o.className + "' cannot be call arguments";
    }
    // Reached by the known classes too when Members fails, which has then already set `error`.
    return std::nullopt;
}

} // namespace

Node ToNode(const Value& value) {
    struct Visit {
        Node operator()(std::monostate) const { return Node(); }
        Node operator()(bool b) const { return Node(b); }
        Node operator()(int i) const { return Node(static_cast<std::int32_t>(i)); }
        Node operator()(float f) const { return Node(f); }
        Node operator()(double d) const { return Node(d); }
        Node operator()(const std::string& s) const { return Node(s); }
        Node operator()(const Host::Vector2& v) const { return Surrogate("Host.Vector2", XY, {v.x, v.y}); }
        Node operator()(const Host::Vector3& v) const {
            return Surrogate("Host.Vector3", XYZ, {v.x, v.y, v.z});
        }
        Node operator()(const Host::Vector4& v) const {
            return Surrogate("Host.Vector4", XYZW, {v.x, v.y, v.z, v.w});
        }
        Node operator()(const Host::Quaternion& q) const {
            return Surrogate("Host.Quaternion", XYZW, {q.x, q.y, q.z, q.w});
        }
        Node operator()(const Host::Color& c) const {
            return Surrogate("Host.Color", RGBA, {c.r, c.g, c.b, c.a});
        }
        // A host object reference is not stored: it becomes a null node, which FromNode reads back
        // as an empty Value.
        Node operator()(const Host::Ref<Host::Object>&) const { return Node(); }
    };
    return std::visit(Visit{}, value);
}

std::optional<Value> FromNode(const Node& node, std::string& error) {
    struct Visit {
        std::string& error;
        std::optional<Value> operator()(std::monostate) const { return Value(); }
        std::optional<Value> operator()(bool b) const { return Value(b); }
        // A byte widens to int, so it loses its kind: byte 200 comes back as int 200 and would be
        // written again as an int32.
        std::optional<Value> operator()(std::uint8_t b) const { return Value(static_cast<int>(b)); }
        std::optional<Value> operator()(std::int32_t i) const { return Value(static_cast<int>(i)); }
        std::optional<Value> operator()(float f) const { return Value(f); }
        std::optional<Value> operator()(double d) const { return Value(d); }
        std::optional<Value> operator()(const std::string& s) const { return Value(s); }
        std::optional<Value> operator()(const ObjectBytes::Array&) const {
            error = "an array cannot be a call argument";
            return std::nullopt;
        }
        std::optional<Value> operator()(const ObjectNode& o) const { return FromSurrogate(o, error); }
    };
    return std::visit(Visit{error}, node.value);
}

// An empty list still writes an array, with count 0, and Read returns it as an empty vector,
// distinct from the nullopt of a failure.
std::vector<std::uint8_t> Write(const std::vector<Value>& arguments) {
    ObjectBytes::Array array;
    array.reserve(arguments.size());
    for (const Value& v : arguments)
        array.push_back(ToNode(v));
    return ObjectBytes::Write(Node(std::move(array)));
}

std::optional<std::vector<Value>> Read(std::span<const std::uint8_t> bytes, std::string& error) {
    std::optional<Node> root = ObjectBytes::Read(bytes, error);
    if (!root) return std::nullopt;
    const ObjectBytes::Array* array = root->As<ObjectBytes::Array>();
    if (!array) {
        error = "the stored arguments are not an array";
        return std::nullopt;
    }
    std::vector<Value> out;
    out.reserve(array->size());
    for (size_t i = 0; i < array->size(); ++i) {
        // The reason is collected separately so that the position can go in front of it. Positions
        // count from 0: an array as the second argument gives "argument 1: an array cannot be a
        // call argument".
        std::string why;
        std::optional<Value> v = FromNode((*array)[i], why);
        if (!v) {
            error = "argument " + std::to_string(i) + ": " + why;
            return std::nullopt;
        }
        out.push_back(std::move(*v));
    }
    return out;
}

// For the kinds MemberDescriptor spells out, these names equal its signature entries, so the two
// can be compared as text. A reference gives "host object" whatever it refers to, not a dotted
// class name.
std::string TypeOf(const Value& value) {
    struct Visit {
        std::string operator()(std::monostate) const { return "nothing"; }
        std::string operator()(bool) const { return "bool"; }
        std::string operator()(int) const { return "int"; }
        std::string operator()(float) const { return "float"; }
        std::string operator()(double) const { return "double"; }
        std::string operator()(const std::string&) const { return "string"; }
        std::string operator()(const Host::Vector2&) const { return "Host.Vector2"; }
        std::string operator()(const Host::Vector3&) const { return "Host.Vector3"; }
        std::string operator()(const Host::Vector4&) const { return "Host.Vector4"; }
        std::string operator()(const Host::Quaternion&) const { return "Host.Quaternion"; }
        std::string operator()(const Host::Color&) const { return "Host.Color"; }
        std::string operator()(const Host::Ref<Host::Object>&) const { return "host object"; }
    };
    return std::visit(Visit{}, value);
}

} // namespace Halcyra::Sequences::StoredValues
