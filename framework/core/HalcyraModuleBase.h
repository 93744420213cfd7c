#pragma once
// Base of the framework's modules: scene components on the engine core's object that the module
// manager finds, attaches and initializes in dependency order at the core's start-up.

#include "host/Component.h"

#include <optional>
#include <string>
#include <typeindex>
#include <vector>

namespace Halcyra {

class HalcyraEngineCore;
class HalcyraComponent;

class HalcyraModuleBase : public Host::Component {
public:
    ~HalcyraModuleBase() override = 0;

    // The core; filled in by EnsureDependenciesExist when empty.
    Host::Ref<HalcyraEngineCore> Engine;

    // The module class's own name ("HalcyraThreadingModule").
    virtual std::string ModuleName() const;
    virtual std::string ModulePurpose() const { return "Makes some magic!"; }
    // Not consulted by the module manager.
    virtual bool IsPluginEnabledAtStart() const { return true; }
    // The module types to initialize before this one; none (no list) by default.
    virtual std::optional<std::vector<std::type_index>> ModuleDependencies() const { return std::nullopt; }
    // Finds the core when Engine is empty: on the module's own object first, else anywhere in the scene.
    virtual void EnsureDependenciesExist();
    virtual void InitializeModule() {}
    // Asked once after a module marked CheckDiscoverableModuleRequirements was added; false removes it.
    virtual bool CheckDiscoverableModuleRequirements(HalcyraEngineCore* engine) { return false; }
    // Offers a framework component this module's services.
    virtual void RegisterForServices(HalcyraComponent* component) {}
    virtual int GetRegisteredSubscribersCount() const { return 0; }
};

} // namespace Halcyra
