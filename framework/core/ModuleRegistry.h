#pragma once
// The module types of the program, in discovery order.
//
// Each concrete module type enters itself once, in its .cpp, with its place in the order:
//     HALCYRA_REGISTER_MODULE(Halcyra::Threading::HalcyraThreadingModule,
//     Halcyra::ModuleOrder::HalcyraThreadingModule);
// Types are listed by rank, then by registration; layers above the framework add theirs the same way.
// A registration lasts as long as its handle (static ones for the whole process), so tests can enter
// modules of their own for one case.

#include "framework/core/HalcyraModuleAttribute.h"
#include "framework/core/HalcyraModuleBase.h"
#include "host/SceneObject.h"

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <type_traits>
#include <typeindex>
#include <utility>
#include <vector>

namespace Halcyra {

// Ranks of the program's module types: the transition manager, the dispatcher, the input manager.
namespace ModuleOrder {
inline constexpr int VidaTransitionManager = 100;
inline constexpr int HalcyraThreadingModule = 200;
inline constexpr int HalcyraInputManager = 300;
} // namespace ModuleOrder

struct ModuleType {
    std::type_index type = typeid(void);
    std::string name; // dotted full name
    int rank = 0;
    std::optional<HalcyraModuleAttribute> attribute;
    // The first instance of this type (or a subclass) on `object`, or nullptr.
    std::function<HalcyraModuleBase*(Host::SceneObject* object)> find;
    // A new instance on `object`.
    std::function<HalcyraModuleBase*(Host::SceneObject* object)> add;
};

// Keeps a module type registered while it lives.
class ModuleRegistration {
public:
    ModuleRegistration() = default;
    explicit ModuleRegistration(std::uint64_t id) : m_id(id) {}
    ModuleRegistration(ModuleRegistration&& other) noexcept : m_id(std::exchange(other.m_id, 0)) {}
    ModuleRegistration& operator=(ModuleRegistration&& other) noexcept;
    ~ModuleRegistration();

private:
    std::uint64_t m_id = 0;
};

class ModuleRegistry {
public:
    // Every registered module type, by rank, then registration order.
    static std::vector<ModuleType> Types();

    template <class T> [[nodiscard]] static ModuleRegistration Register(int rank) {
        static_assert(std::is_class_v<T> && !std::is_abstract_v<T> && std::is_base_of_v<HalcyraModuleBase, T>,
                      "a module type is a concrete class derived from HalcyraModuleBase");
        ModuleType t;
        t.type = typeid(T);
        t.name = DottedName(typeid(T));
        t.rank = rank;
        t.attribute = ModuleAttributeOf<T>();
        t.find = [](Host::SceneObject* object) -> HalcyraModuleBase* { return object->GetComponent<T>(); };
        t.add = [](Host::SceneObject* object) -> HalcyraModuleBase* { return object->AddComponent<T>(); };
        return Add(std::move(t));
    }

private:
    friend class ModuleRegistration;
    static ModuleRegistration Add(ModuleType type);
    static void Remove(std::uint64_t id);
    static std::string DottedName(const std::type_info& type);
};

} // namespace Halcyra

#define HALCYRA_MODULE_CAT2(a, b) a##b
#define HALCYRA_MODULE_CAT(a, b) HALCYRA_MODULE_CAT2(a, b)
// Registers a module type for the whole process at static initialisation.
#define HALCYRA_REGISTER_MODULE(Type, Rank)                                                                  \
    [[maybe_unused]] static const ::Halcyra::ModuleRegistration HALCYRA_MODULE_CAT(                          \
        halcyraModule, __COUNTER__) = ::Halcyra::ModuleRegistry::Register<Type>(Rank)
