/*
 * Gives modules a default name and their link to the core.
 */
#include "framework/core/HalcyraModuleBase.h"

#include "framework/core/HalcyraEngineCore.h"
#include "host/Scene.h"

namespace Halcyra {

// Declared pure, yet derived destructors call it, so it needs a body.
HalcyraModuleBase::~HalcyraModuleBase() = default;

std::string HalcyraModuleBase::ModuleName() const {
    std::string name = ClassName();
    size_t dot = name.rfind('.');
    // "Halcyra.HalcyraUpdate" gives "HalcyraUpdate"; a name without a dot is returned whole.
    return dot == std::string::npos ? name : name.substr(dot + 1);
}

void HalcyraModuleBase::EnsureDependenciesExist() {
    if (Engine) return;
    HalcyraEngineCore* core = GetComponent<HalcyraEngineCore>();
    if (!core) core = Host::Scene::Active().FindObjectOfType<HalcyraEngineCore>();
    Engine = core;
}

} // namespace Halcyra
