#pragma once
// The reflection registry: per class its dotted full name, base class, fields and invocable methods.
//
// One registry serves the scene loader (component fields from files), Instantiate (copying stored
// fields and re-pointing references), the event sequences (member descriptors and stored arguments)
// and the toolkit's serializer. Register a class in its .cpp:
//
//     HOST_REFLECT(AtomController, "AtomController", Host::Component) {
//         c.Field("atomicNumber", &AtomController::atomicNumber);           // public, stored
//         c.Field("m_id", &UIElement::m_id, Host::Reflect::Private);        // stored, not public
//         c.Property("localPosition", &Transform::localPosition, &Transform::setLocalPosition);
//         c.Method("Pulse", &AtomController::Pulse);
//     }
// Only stored fields are copied by Instantiate and read from scene files.

#include "host/Math.h"
#include "host/Object.h"

#include <nlohmann/json.hpp>

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <typeindex>
#include <unordered_map>
#include <variant>
#include <vector>

namespace Host {
class Component;
class SceneObject;
} // namespace Host

namespace Host::Reflect {

// Visibility and storage flags of a field.
enum Flags : unsigned { Public = 0, Private = 1, NotStored = 2 };

// What a field or parameter holds, as far as files and stored arguments care.
enum class Kind {
    Bool,
    Int,
    Float,
    Double,
    String,
    Enum,
    Vector2,
    Vector3,
    Vector4,
    Quaternion,
    Color,
    ObjectRef,
    List,
    Other
};

// A typed value: a stored argument of an event sequence, or a field read and written generically.
using Value = std::variant<std::monostate, bool, int, float, double, std::string, Vector2, Vector3, Vector4,
                           Quaternion, Color, Ref<Object>>;

// Maps objects of an original tree to their clones (Instantiate) while fields are re-pointed.
using ObjectMap = std::unordered_map<const Object*, Object*>;

// Resolves a reference text from a file ("Canvas/Panel", "Canvas/Panel#Halcyra.UI.UILayer") to an object.
using Resolver = std::function<Object*(const std::string& path, const std::string& componentType)>;
// Writes a reference as text for a file (the inverse of Resolver).
using Namer = std::function<nlohmann::json(const Object*)>;

struct ClassInfo;

struct FieldInfo {
    std::string name;
    const ClassInfo* owner = nullptr; // the declaring class
    std::string type; // C++ type name as the registry knows it ("int", "float", "Host::Ref<...>")
    Kind kind = Kind::Other;
    bool isPublic = true;
    bool stored = true;
    std::function<void(void* dst, const void* src)> copy;
    std::function<void(void* obj, const ObjectMap& map)> remap; // re-point references
    std::function<bool(void* obj, const nlohmann::json&, const Resolver&, std::string& error)> load;
    std::function<nlohmann::json(const void* obj, const Namer&)> save;
    std::function<Value(const void* obj)> get;
    std::function<bool(void* obj, const Value&)> set; // false: the value's type does not fit
    // The member itself inside `obj` (a pointer to the owner class), for fields whose type the Value
    // cannot hold (shared plain objects); unset for properties.
    std::function<void*(void* obj)> address;
};

struct ParameterInfo {
    std::string type;
    Kind kind = Kind::Other;
};

struct MethodInfo {
    std::string name;
    const ClassInfo* owner = nullptr; // the declaring class
    std::vector<ParameterInfo> parameters;
    // Calls the method; false when the arguments do not match the parameters.
    std::function<bool(void* obj, const std::vector<Value>& args)> invoke;
};

struct ClassInfo {
    std::string fullName; // dotted: "Halcyra.UI.UILayer"
    std::type_index type = typeid(void);
    std::type_index baseType = typeid(void); // typeid(void): no registered base
    std::vector<FieldInfo> fields;           // own fields only
    std::vector<MethodInfo> methods;         // own methods only
    // Adds a new instance to `object` (components), or nullptr for non-component classes.
    std::function<Component*(SceneObject* object)> addTo;
    // A pointer to a host object as this class (what the field and method accessors take), or
    // nullptr when it is not one; unset for classes that are not host objects (pass a T* directly).
    std::function<void*(Object*)> cast;
    // A new instance of a plain shared class (not a host object, not abstract), pointing at this class;
    // shared fields of that class (std::shared_ptr) are authored and cloned through it.
    std::function<std::shared_ptr<void>()> make;
    // A pointer to this class as a pointer to its registered base; unset without a base.
    std::function<void*(void*)> toBase;

    const ClassInfo* Base() const;
    std::string BaseName() const;                       // dotted full name of the base, "" for none
    bool IsSubclassOf(std::string_view fullName) const; // true for itself too
    // Own or inherited, nearest class first.
    const FieldInfo* FindField(std::string_view name) const;
    const MethodInfo* FindMethod(std::string_view name, size_t parameterCount) const;
    std::vector<const FieldInfo*> AllFields() const;   // base first
    std::vector<const MethodInfo*> AllMethods() const; // base first
    // Short name: the last dotted segment.
    std::string ShortName() const;
};

// `object`, a pointer to class `from`, as a pointer to its registered ancestor (or itself) `to`;
// nullptr when `to` is not one.
void* Upcast(const ClassInfo* from, void* object, const ClassInfo* to);

class Registry {
public:
    // By dotted full name, or by short name when unique; nullptr when unknown.
    static const ClassInfo* Find(std::string_view name);
    static const ClassInfo* Of(std::type_index type);
    // The registered class of a live component (its most derived registered class).
    static const ClassInfo* Of(const Component* component);
    static std::vector<const ClassInfo*> All();
    static ClassInfo& Add(ClassInfo info);
};

} // namespace Host::Reflect

#include "host/ReflectTraits.h"
