#pragma once
// Finds the program's module types, attaches the required ones to the engine core's object and
// initializes them in dependency order; then answers lookups by module type.
//
// Errors of one module (its EnsureDependenciesExist or InitializeModule) are logged at Error level and
// the other modules go on. A dependency that is not registered is skipped; a dependency cycle is
// reported and broken where it closes.

#include "framework/core/HalcyraModuleBase.h"
#include "host/Object.h"

#include <typeindex>
#include <utility>
#include <vector>

namespace Halcyra {

class HalcyraEngineCore;
class HalcyraComponent;

class HalcyraModuleManager {
public:
    explicit HalcyraModuleManager(HalcyraEngineCore* engine);

    // The owning core.
    Host::Ref<HalcyraEngineCore> Engine;
    // Module type to instance, in discovery order; filled at start-up only.
    std::vector<std::pair<std::type_index, Host::Ref<HalcyraModuleBase>>> ModuleList;

    // Discovery, attachment and initialization (the core's start-up calls it once).
    void EnsureComponentsExist();

    // The module registered under `moduleType`, or nullptr.
    HalcyraModuleBase* operator[](std::type_index moduleType) const { return TryGetModule(moduleType); }
    HalcyraModuleBase* TryGetModule(std::type_index moduleType) const;
    // The module registered under T, as a T, or nullptr.
    template <class T> T* TryGetModule() const { return dynamic_cast<T*>(TryGetModule(typeid(T))); }
    // True and the module when one is registered under T; false and nullptr otherwise.
    template <class T> bool TryGetModule(T*& plugin) const {
        plugin = TryGetModule<T>();
        return plugin != nullptr;
    }
    // The same, looked up under `moduleType`.
    template <class T> bool TryGetModule(std::type_index moduleType, T*& plugin) const {
        plugin = dynamic_cast<T*>(TryGetModule(moduleType));
        return plugin != nullptr;
    }

    // Initializes `ModuleToInitialize` after the registered modules it depends on, unless it is already
    // in `InitializedModules`; appends it there once its InitializeModule returned.
    void TryRecursiveModuleInitialization(HalcyraModuleBase* ModuleToInitialize,
                                          std::vector<HalcyraModuleBase*>& InitializedModules);

    // Calls RegisterForServices(component) on every module, in ModuleList order.
    void RegisterForServices(HalcyraComponent* component);

private:
    void AttachModules();
    std::vector<HalcyraModuleBase*> m_initializing; // the current dependency chain
};

} // namespace Halcyra
