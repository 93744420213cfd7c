/*
 * Builds the list of modules on the core's object and walks it for each start-up step.
 * EnsureComponentsExist sets the order: attach with the object inactive, let the modules find
 * their dependencies, reactivate the object, then initialize depth-first along ModuleDependencies.
 * Lookups and service registration read the same ModuleList, so they find nothing before that run.
 */
#include "framework/core/HalcyraModuleManager.h"

#include "framework/core/ErrorText.h"
#include "framework/core/HalcyraComponent.h"
#include "framework/core/HalcyraEngineCore.h"
#include "framework/core/ModuleRegistry.h"
#include "framework/log/LogManager.h"
#include "host/SceneObject.h"

#include <algorithm>

namespace Halcyra {

namespace {

// Runs one module's step; an error is logged and the caller goes on with the next module.
template <class F> void PerModule(F&& step) {
    try {
        step();
    } catch (...) {
        HLOG_ERROR("{0}", ErrorText(std::current_exception()));
    }
}

bool Contains(const std::vector<HalcyraModuleBase*>& list, const HalcyraModuleBase* module) {
    return std::find(list.begin(), list.end(), module) != list.end();
}

} // namespace

HalcyraModuleManager::HalcyraModuleManager(HalcyraEngineCore* engine) : Engine(engine) {}

void HalcyraModuleManager::EnsureComponentsExist() {
    Host::SceneObject* object = Engine->sceneObject();
    object->SetActive(false); // modules added now wake when it is active again, after the list is whole
    ModuleList.clear();
    AttachModules();
    for (auto& [type, module] : ModuleList)
        PerModule([&] {
            if (module) module->EnsureDependenciesExist();
        });
    // Newly added modules wake here, after the dependency step has run for the whole list and
    // before the first InitializeModule.
    object->SetActive(true);
    // Starts empty on each run, so a repeated discovery initializes the modules again. A module
    // already reached as a dependency is skipped when the loop comes to it.
    std::vector<HalcyraModuleBase*> initialized;
    for (auto& [type, module] : ModuleList)
        PerModule([&] { TryRecursiveModuleInitialization(module.get(), initialized); });
}

void HalcyraModuleManager::AttachModules() {
    Host::SceneObject* object = Engine->sceneObject();
    for (const ModuleType& type : ModuleRegistry::Types()) {
        // An instance already on the object is used whatever its marker says; the requirement
        // matters only when none is found.
        HalcyraModuleBase* module = type.find(object);
        if (!module && type.attribute) {
            switch (type.attribute->RequirementType) {
            case ModuleRequirementTypes::IsRequired:
                module = type.add(object);
                break;
            case ModuleRequirementTypes::CheckDiscoverableModuleRequirements:
                module = type.add(object);
                if (!module->CheckDiscoverableModuleRequirements(Engine.get())) {
                    // The rejected instance goes while the object is still inactive, and the null
                    // pointer keeps it out of ModuleList.
                    Host::DestroyImmediate(module);
                    module = nullptr;
                }
                break;
            case ModuleRequirementTypes::IsOptional:
                break;
            }
        }
        if (module) ModuleList.emplace_back(type.type, module);
    }
}

HalcyraModuleBase* HalcyraModuleManager::TryGetModule(std::type_index moduleType) const {
    // Compares with the registered type exactly, so asking for a base class of a registered module
    // finds nothing.
    for (auto& [type, module] : ModuleList)
        if (type == moduleType) return module.get();
    return nullptr;
}

void HalcyraModuleManager::TryRecursiveModuleInitialization(
    HalcyraModuleBase* ModuleToInitialize, std::vector<HalcyraModuleBase*>& InitializedModules) {
    // The null case is a dependency that TryGetModule did not find.
    if (!ModuleToInitialize || Contains(InitializedModules, ModuleToInitialize)) return;
    // If A needs B and B needs A, the chain is A, B when A comes up again: that call returns, B is
    // initialized, then A.
    if (Contains(m_initializing, ModuleToInitialize)) {
        HLOG_ERROR("Module dependency cycle through {0}; it is initialized without waiting for itself",
                   ModuleToInitialize->ModuleName());
        return;
    }
    m_initializing.push_back(ModuleToInitialize);
    // Pops on an exception too. PerModule swallows the error, and an entry left behind would make
    // a later visit to the module look like a cycle.
    struct Pop {
        std::vector<HalcyraModuleBase*>& chain;
        ~Pop() { chain.pop_back(); }
    } pop{m_initializing};
    if (auto dependencies = ModuleToInitialize->ModuleDependencies())
        for (const std::type_index& type : *dependencies)
            TryRecursiveModuleInitialization(TryGetModule(type), InitializedModules);
    ModuleToInitialize->InitializeModule();
    // Reached only on success, so a module that threw as a dependency is tried again when the list
    // reaches it.
    InitializedModules.push_back(ModuleToInitialize);
}

void HalcyraModuleManager::RegisterForServices(HalcyraComponent* component) {
    for (auto& [type, module] : ModuleList)
        if (module) module->RegisterForServices(component);
}

} // namespace Halcyra
