#pragma once
// Pieces of scene files for the tests that author screens in one and load it: rect objects, the
// standard layer transition, and event-sequence filters calling a method on release.

#include "host/Reflect.h"
#include "ui/core/sequences/MemberDescriptor.h"
#include "ui/core/sequences/StoredValues.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <string>
#include <vector>

namespace ScenePieces {

using nlohmann::json;

inline json Transition(const std::string& owner) {
    return {{"type", "Halcyra.UI.VidaTransitionMatchParent"},
            {"fields",
             {{"inInterpolator", {{"type", "Halcyra.LinearInterpolator"}}},
              {"outInterpolator", {{"type", "Halcyra.LinearInterpolator"}}},
              {"inDurationSeconds", 0.25},
              {"outDurationSeconds", 0.25},
              {"owner", owner}}}};
}

// A filter calling `method` of class T with `args` on `target` when a press ends, on a working
// (`functional`) or a switched-off control.
template <class T>
json OnRelease(const std::string& target, const std::string& method,
               std::vector<Host::Reflect::Value> args = {}, bool functional = true) {
    auto member = Halcyra::Sequences::MemberDescriptor::Method<T>(method, args.size());
    EXPECT_TRUE(member) << method;
    return {{"target", target},
            {"memberBytes", member->ToBytes()},
            {"argumentsBytes", Halcyra::Sequences::StoredValues::Write(args)},
            {"phase", 3},
            {"functional", functional}};
}

// A rect object centred on its parent, offset by `at`.
inline json Object(const std::string& name, Host::Vector2 at, Host::Vector2 size, json components,
                   json children = json::array()) {
    return {{"name", name},
            {"rect", true},
            {"transform", {{"anchoredPosition", {at.x, at.y}}, {"sizeDelta", {size.x, size.y}}}},
            {"components", std::move(components)},
            {"children", std::move(children)}};
}

} // namespace ScenePieces
