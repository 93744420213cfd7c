#pragma once
// The requirement marker of a module type: what the module manager does when the engine core's
// object has no instance of the module.
//
// A module class carries it as a static member:
//     static constexpr HalcyraModuleAttribute ModuleAttribute{ModuleRequirementTypes::IsRequired};
// A module type without one is treated as IsOptional.

#include <optional>

namespace Halcyra {

enum class ModuleRequirementTypes {
    IsOptional = 0,                         // leave it out
    IsRequired = 1,                         // add an instance
    CheckDiscoverableModuleRequirements = 2 // add one, keep it only if its own check agrees
};

struct HalcyraModuleAttribute {
    ModuleRequirementTypes RequirementType = ModuleRequirementTypes::IsOptional;
};

// The marker of module type T, or none.
template <class T> constexpr std::optional<HalcyraModuleAttribute> ModuleAttributeOf() {
    if constexpr (requires { T::ModuleAttribute; })
        return HalcyraModuleAttribute{T::ModuleAttribute};
    else
        return std::nullopt;
}

} // namespace Halcyra
