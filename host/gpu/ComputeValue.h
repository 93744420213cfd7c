#pragma once
// A kernel parameter as a shader stores it until dispatch.

#include <glm/glm.hpp>

#include <map>
#include <string>
#include <variant>

namespace Host {

using ComputeValue = std::variant<bool, int, float, glm::vec4, glm::mat4>;
using ComputeValues = std::map<std::string, ComputeValue, std::less<>>;

} // namespace Host
