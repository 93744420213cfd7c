#pragma once
// Stored call arguments in the byte form: each argument a typed value, host value types as small
// objects of named members ("Host.Vector3" with "x", "y", "z"; "Host.Color" with "r", "g", "b", "a").
// Host objects are never written: they are kept by the host's own storage (a filter's bookmarks).

#include "host/Reflect.h"
#include "ui/core/sequences/ObjectBytes.h"

#include <optional>
#include <string>
#include <vector>

namespace Halcyra::Sequences::StoredValues {

// One argument as a node of the graph; a host object (or nothing) becomes null.
ObjectBytes::Node ToNode(const Host::Reflect::Value& value);
// The argument a node stands for; nullopt with `error` when it is no argument.
std::optional<Host::Reflect::Value> FromNode(const ObjectBytes::Node& node, std::string& error);

// An argument list as bytes, and back.
std::vector<std::uint8_t> Write(const std::vector<Host::Reflect::Value>& arguments);
std::optional<std::vector<Host::Reflect::Value>> Read(std::span<const std::uint8_t> bytes,
                                                      std::string& error);

// The readable name of an argument's type ("int", "Host.Vector3", "host object", "nothing").
std::string TypeOf(const Host::Reflect::Value& value);

} // namespace Halcyra::Sequences::StoredValues
