/*
 * Registration runs through Register, which creates a ClassInfo, lets the registration body fill
 * it through a ClassBuilder, and then moves it into the Registry. Each field becomes a set of
 * closures taking void*: they cast it back to the described class, reach the value through a
 * member pointer or a getter and setter, and pass it to FieldTraits<M>, which selects its code at
 * compile time from the field type. File input goes through Load, which uses JsonNumber and
 * ResolveAs and turns exceptions into error text. In-memory access goes through Get and FromValue,
 * which method arguments share.
 */
#pragma once
// How the reflection registry reads, writes, copies and re-points each kind of field, and the
// ClassBuilder that HOST_REFLECT hands to a registration body. Included by host/Reflect.h.
//
// Index: 1. type traits  2. JSON of host types  3. FieldTraits  4. method invocation  5. ClassBuilder

#include "host/Component.h"
#include "host/SceneObject.h"

#include <cmath>
#include <cstdint>
#include <cxxabi.h>
#include <limits>
#include <memory>
#include <stdexcept>
#include <type_traits>
#include <utility>

// ---- 2. JSON of host types ---------------------------------------------------------------------------

namespace Host::Reflect {
// A number from a file as N, refused (with an exception whose text says why) when it does not fit:
// casting a fraction or an out-of-range number to an integer, or a huge one to float, would wrap or
// be undefined.
template <class N> N JsonNumber(const nlohmann::json& j) {
    // Only a JSON true or false is accepted here; get<bool> throws for a number, so 1 does not
    // read as true.
    if constexpr (std::is_same_v<N, bool>) {
        return j.get<bool>();
    } else {
        if (!j.is_number())
            throw std::invalid_argument("type must be number, but is " + std::string(j.type_name()));
        if constexpr (std::is_floating_point_v<N>) {
            double d = j.get<double>();
            // The comparison is made in double, before narrowing. For float, 1e39 exceeds the
            // maximum of about 3.4e38 and is refused, whereas 1e38 passes and may only lose
            // precision.
            if (std::fabs(d) > static_cast<double>(std::numeric_limits<N>::max()))
                throw std::out_of_range("value " + j.dump() + " is out of range");
            return static_cast<N>(d);
        } else {
            // Unsigned must be tested first, because is_number_integer is also true for unsigned
            // values. Read as int64, 18446744073709551615 would turn into -1.
            if (j.is_number_unsigned()) {
                auto v = j.get<std::uint64_t>();
                // A value that does not fit falls through to the throw at the end: 300 for a
                // uint8_t fails in_range, as does -1 in the signed branch below.
                if (std::in_range<N>(v)) return static_cast<N>(v);
            } else if (j.is_number_integer()) {
                auto v = j.get<std::int64_t>();
                if (std::in_range<N>(v)) return static_cast<N>(v);
            } else {
                double d = j.get<double>();
                // A number written with a decimal point is accepted if it is whole: 3.0 becomes 3,
                // while 2.5 is refused.
                if (d != std::trunc(d))
                    throw std::invalid_argument("value " + j.dump() + " is not a whole number");
                // Below 9.0e15, which is under 2^53, a double holds whole numbers exactly and the
                // cast to int64 is defined. The size test must come before that cast, since
                // casting a larger double such as 1e30 would be undefined.
                if (std::fabs(d) < 9.0e15 && std::in_range<N>(static_cast<std::int64_t>(d)))
                    return static_cast<N>(d);
            }
            throw std::out_of_range("value " + j.dump() + " is out of range");
        }
    }
}
// at() throws when the array is too short, so a vector with missing components is an error; extra
// elements are ignored.
inline float JsonFloatAt(const nlohmann::json& j, size_t i) {
    return JsonNumber<float>(j.at(i));
}
} // namespace Host::Reflect

namespace glm {
// These overloads sit in glm's namespace because the JSON library finds them by argument-dependent
// lookup on the value's type.
inline void to_json(nlohmann::json& j, const vec2& v) {
    j = {v.x, v.y};
}
inline void to_json(nlohmann::json& j, const vec3& v) {
    j = {v.x, v.y, v.z};
}
inline void to_json(nlohmann::json& j, const vec4& v) {
    j = {v.x, v.y, v.z, v.w};
}
inline void to_json(nlohmann::json& j, const quat& q) {
    j = {q.x, q.y, q.z, q.w};
}
// Both components are read before the assignment, so an exception leaves v as it was.
inline void from_json(const nlohmann::json& j, vec2& v) {
    v = {Host::Reflect::JsonFloatAt(j, 0), Host::Reflect::JsonFloatAt(j, 1)};
}
inline void from_json(const nlohmann::json& j, vec3& v) {
    v = {Host::Reflect::JsonFloatAt(j, 0), Host::Reflect::JsonFloatAt(j, 1),
         Host::Reflect::JsonFloatAt(j, 2)};
}
inline void from_json(const nlohmann::json& j, vec4& v) {
    v = {Host::Reflect::JsonFloatAt(j, 0), Host::Reflect::JsonFloatAt(j, 1), Host::Reflect::JsonFloatAt(j, 2),
         Host::Reflect::JsonFloatAt(j, 3)};
}
// The file order is x, y, z, w, but this constructor takes w first, hence index 3 leads. [0, 0, 0,
// 1] becomes quat(1, 0, 0, 0), the identity.
inline void from_json(const nlohmann::json& j, quat& q) {
    q = quat(Host::Reflect::JsonFloatAt(j, 3), Host::Reflect::JsonFloatAt(j, 0),
             Host::Reflect::JsonFloatAt(j, 1), Host::Reflect::JsonFloatAt(j, 2));
}
} // namespace glm

namespace Host {
inline void to_json(nlohmann::json& j, const Color& c) {
    j = {c.r, c.g, c.b, c.a};
}
// Alpha may be left out: [1, 0, 0] reads as opaque red with alpha 1. The other three components
// are required.
inline void from_json(const nlohmann::json& j, Color& c) {
    c = {Host::Reflect::JsonFloatAt(j, 0), Host::Reflect::JsonFloatAt(j, 1), Host::Reflect::JsonFloatAt(j, 2),
         j.size() > 3 ? Host::Reflect::JsonFloatAt(j, 3) : 1.0f};
}
} // namespace Host

namespace Host::Reflect {

// ---- 1. type traits ------------------------------------------------------------------------------------

template <class T> struct IsRef : std::false_type {};
template <class T> struct IsRef<Ref<T>> : std::true_type { using Target = T; };
template <class T> struct IsVector : std::false_type {};
template <class T, class A> struct IsVector<std::vector<T, A>> : std::true_type { using Element = T; };
template <class T> struct IsSharedPtr : std::false_type {};
template <class T> struct IsSharedPtr<std::shared_ptr<T>> : std::true_type { using Element = T; };

// Checks that both directions compile, to and from JSON. FieldTraits tests it after its own
// branches for references, enums and vectors, so those never reach the library's generic
// conversion.
template <class T>
concept JsonConvertible = requires(nlohmann::json& j, const T& v, T& out) {
    j = v;
    j.get_to(out);
};

// Readable name of a C++ type, for FieldInfo::type and ParameterInfo::type.
template <class T> std::string TypeName() {
    int status = 0;
    // The demangler allocates the buffer with malloc, so it must be released with free once copied
    // into out. On failure the name is null and the raw typeid name is used; free(nullptr) does
    // nothing.
    char* name = abi::__cxa_demangle(typeid(T).name(), nullptr, nullptr, &status);
    std::string out = status == 0 && name ? name : typeid(T).name();
    std::free(name);
    return out;
}

// Resolves a file reference to a T (an object, or a component of the named object).
template <class T> T* ResolveAs(const Resolver& resolve, const nlohmann::json& j, std::string& error) {
    // A JSON null is a valid empty reference: it returns nullptr and leaves error alone. Load
    // relies on that to tell it from a failed lookup, which also returns nullptr but sets error.
    if (j.is_null()) return nullptr;
    std::string text = j.get<std::string>();
    std::string path = text, type;
    // The text splits at the first '#': "Room/Lamp#Light" gives path "Room/Lamp" and type "Light".
    // Without a '#' the whole text is the path and type stays empty.
    if (auto hash = text.find('#'); hash != std::string::npos) {
        path = text.substr(0, hash);
        type = text.substr(hash + 1);
    }
    Object* found = resolve ? resolve(path, type) : nullptr;
    if (!found) {
        error = "missing object '" + text + "'";
        return nullptr;
    }
    if (auto* t = dynamic_cast<T*>(found)) return t;
    // The reference may name the object while the field wants one of its components, so the
    // component is looked up on the object that was found.
    if constexpr (std::is_base_of_v<Component, T>) {
        if (auto* so = dynamic_cast<SceneObject*>(found))
            if (auto* c = so->GetComponent<T>()) return c;
    }
    // The reverse case: the field wants the scene object but the resolver returned one of its
    // components, so its owner is used.
    if constexpr (std::is_same_v<T, SceneObject>) {
        if (auto* c = dynamic_cast<Component*>(found)) return c->sceneObject();
    }
    error = "object '" + text + "' is not a " + TypeName<T>();
    return nullptr;
}

} // namespace Host::Reflect
#include "host/ReflectShared.h"
namespace Host::Reflect {

// ---- 3. FieldTraits ------------------------------------------------------------------------------------

template <class M> struct FieldTraits {
    // Evaluated at compile time. bool has to be tested before the integral branch, since bool is
    // an integral type and would otherwise be reported as Int.
    static constexpr Kind kind() {
        if constexpr (std::is_same_v<M, bool>)
            return Kind::Bool;
        else if constexpr (std::is_enum_v<M>)
            return Kind::Enum;
        else if constexpr (std::is_integral_v<M>)
            return Kind::Int;
        else if constexpr (std::is_same_v<M, float>)
            return Kind::Float;
        else if constexpr (std::is_same_v<M, double>)
            return Kind::Double;
        else if constexpr (std::is_same_v<M, std::string>)
            return Kind::String;
        else if constexpr (std::is_same_v<M, Vector2>)
            return Kind::Vector2;
        else if constexpr (std::is_same_v<M, Vector3>)
            return Kind::Vector3;
        else if constexpr (std::is_same_v<M, Vector4>)
            return Kind::Vector4;
        else if constexpr (std::is_same_v<M, Quaternion>)
            return Kind::Quaternion;
        else if constexpr (std::is_same_v<M, Color>)
            return Kind::Color;
        else if constexpr (IsRef<M>::value)
            return Kind::ObjectRef;
        else if constexpr (IsVector<M>::value)
            return Kind::List;
        else
            return Kind::Other;
    }

    // Gives dst its own value. Whether SharedObject takes over is decided at run time by Handles,
    // and what it declines continues with the rules below. A type that matches no branch and
    // cannot be assigned leaves dst unchanged.
    static void Copy(M& dst, const M& src) {
        if constexpr (SharedObjectField<M>::value)
            if (SharedObject::Handles(src)) return SharedObject::Copy(dst, src);
        if constexpr (IsSharedPtr<M>::value) {
            using E = typename IsSharedPtr<M>::Element;
            // The pointee is cloned so that the two fields do not share one object afterwards. An
            // abstract or non-copyable pointee cannot be cloned this way, so there the pointer
            // itself is shared.
            if constexpr (std::is_copy_constructible_v<E> && !std::is_abstract_v<E>)
                dst = src ? std::make_shared<E>(*src) : nullptr; // stored plain objects are values
            else
                dst = src;
        } else if constexpr (IsVector<M>::value) {
            // Elements are copied one by one through their own traits, so a list of shared
            // pointers gets clones too. dst and src must be different vectors, because dst is
            // emptied before src is read.
            dst.clear();
            for (auto& e : src) {
                typename IsVector<M>::Element copy{};
                FieldTraits<typename IsVector<M>::Element>::Copy(copy, e);
                dst.push_back(std::move(copy));
            }
        } else if constexpr (std::is_copy_assignable_v<M>) {
            dst = src;
        }
    }

    // Follows references after a copy: one whose target is a key of map is pointed at the mapped
    // object, and one whose target is absent from map keeps pointing where it did. Lists are
    // walked element by element.
    static void Remap(M& value, const ObjectMap& map) {
        if constexpr (SharedObjectField<M>::value)
            if (SharedObject::Handles(value)) return SharedObject::Remap(value, map);
        if constexpr (IsRef<M>::value) {
            using T = typename IsRef<M>::Target;
            if (auto* target = value.get()) {
                auto it = map.find(static_cast<const Object*>(target));
                // If the mapped object is not a T, the cast gives null and the reference becomes
                // empty.
                if (it != map.end()) value = Ref<T>(dynamic_cast<T*>(it->second));
            }
        } else if constexpr (IsVector<M>::value) {
            for (auto& e : value)
                FieldTraits<typename IsVector<M>::Element>::Remap(e, map);
        }
    }

    // Returns false with error set on failure. The caller must pass an empty error, since the
    // reference and list branches look at its content. A failed reference or list load still
    // changes value.
    static bool Load(M& value, const nlohmann::json& j, const Resolver& resolve, std::string& error) {
        if constexpr (SharedObjectField<M>::value) return SharedObject::Load(value, j, resolve, error);
        // Exceptions from JsonNumber, from at() on a short array and from the library's type
        // checks all end in the catch below, which turns them into error text.
        try {
            if constexpr (IsRef<M>::value) {
                using T = typename IsRef<M>::Target;
                T* t = ResolveAs<T>(resolve, j, error);
                value = Ref<T>(t);
                // t alone cannot tell a null reference from a missing target, so success is judged
                // by whether ResolveAs wrote an error.
                return error.empty();
            } else if constexpr (std::is_enum_v<M>) {
                // The number must fit the enum's underlying type, but it is not compared with the
                // enumerators.
                value = static_cast<M>(JsonNumber<std::underlying_type_t<M>>(j));
                return true;
            } else if constexpr (std::is_arithmetic_v<M>) {
                value = JsonNumber<M>(j);
                return true;
            } else if constexpr (IsVector<M>::value) {
                if (!j.is_array()) {
                    error = "expected an array";
                    return false;
                }
                value.clear();
                bool ok = true;
                for (auto& e : j) {
                    typename IsVector<M>::Element element{};
                    // Each element gets its own error string. With a shared one, a single bad
                    // reference would make every later reference in the list look failed too.
                    std::string elementError;
                    if (!FieldTraits<typename IsVector<M>::Element>::Load(element, e, resolve,
                                                                          elementError)) {
                        ok = false;
                        // Only the first element's error is kept, but the loop goes on so that the
                        // rest still load.
                        if (error.empty()) error = elementError;
                    }
                    // A failed element is added as well, which keeps the positions. If the second
                    // of three references is missing, the list still has three entries, the middle
                    // one empty, and Load returns false.
                    value.push_back(std::move(element));
                }
                return ok;
            } else if constexpr (JsonConvertible<M>) {
                j.get_to(value);
                return true;
            } else {
                error = "type " + TypeName<M>() + " cannot be read from a file";
                return false;
            }
        } catch (const std::exception& e) {
            error = e.what();
            return false;
        }
    }

    // The counterpart of Load: references become whatever the Namer returns, or null when empty,
    // and enums become their underlying number. A type with no JSON conversion is written as null.
    static nlohmann::json Save(const M& value, const Namer& name) {
        if constexpr (SharedObjectField<M>::value)
            if (SharedObject::Handles(value)) return SharedObject::Save(value, name);
        if constexpr (IsRef<M>::value) {
            return value ? name(value.get()) : nlohmann::json(nullptr);
        } else if constexpr (std::is_enum_v<M>) {
            return static_cast<std::underlying_type_t<M>>(value);
        } else if constexpr (IsVector<M>::value) {
            // Starts as an explicit array, because a default json is null: an empty list would be
            // saved as null, which Load rejects as not an array.
            nlohmann::json out = nlohmann::json::array();
            for (auto& e : value)
                out.push_back(FieldTraits<typename IsVector<M>::Element>::Save(e, name));
            return out;
        } else if constexpr (JsonConvertible<M>) {
            return nlohmann::json(value);
        } else {
            return nullptr;
        }
    }

    // Wraps a field as a Value. Integers of every width and enums come out as int, references as
    // Ref<Object>, and types without a Value form, lists among them, as monostate.
    static Value Get(const M& value) {
        if constexpr (std::is_enum_v<M>)
            return static_cast<int>(value);
        else if constexpr (std::is_same_v<M, bool> || std::is_same_v<M, float> || std::is_same_v<M, double> ||
                           std::is_same_v<M, std::string> || std::is_same_v<M, Vector2> ||
                           std::is_same_v<M, Vector3> || std::is_same_v<M, Vector4> ||
                           std::is_same_v<M, Quaternion> || std::is_same_v<M, Color>)
            return value;
        else if constexpr (std::is_integral_v<M>)
            return static_cast<int>(value);
        else if constexpr (IsRef<M>::value)
            return Ref<Object>(value.get());
        else
            return std::monostate{};
    }

    // The reverse of Get. nullopt means the Value does not fit M, while an engaged optional
    // holding an empty reference is a valid null.
    static std::optional<M> FromValue(const Value& v) {
        if constexpr (std::is_enum_v<M>) {
            if (auto* i = std::get_if<int>(&v)) return static_cast<M>(*i);
        } else if constexpr (std::is_same_v<M, bool>) {
            if (auto* b = std::get_if<bool>(&v)) return *b;
        } else if constexpr (std::is_integral_v<M>) {
            // Only an int is accepted, so a Value holding 2.5f is refused rather than truncated.
            if (auto* i = std::get_if<int>(&v)) return static_cast<M>(*i);
        } else if constexpr (std::is_floating_point_v<M>) {
            // Floating-point fields take any of the three numeric alternatives, so an int 3 can
            // set a float to 3.0.
            if (auto* f = std::get_if<float>(&v)) return static_cast<M>(*f);
            if (auto* d = std::get_if<double>(&v)) return static_cast<M>(*d);
            if (auto* i = std::get_if<int>(&v)) return static_cast<M>(*i);
        } else if constexpr (IsRef<M>::value) {
            using T = typename IsRef<M>::Target;
            // monostate stands for null here. A reference to an object of the wrong type instead
            // falls through to nullopt.
            if (std::holds_alternative<std::monostate>(v)) return M();
            if (auto* r = std::get_if<Ref<Object>>(&v)) {
                if (!*r) return M();
                if (auto* t = dynamic_cast<T*>(r->get())) return M(t);
            }
        } else if constexpr (std::is_pointer_v<M> && std::is_base_of_v<Object, std::remove_pointer_t<M>>) {
            // Raw object pointers occur as method parameters. The cast produces an optional that
            // holds a null pointer, which is different from an empty optional.
            if (std::holds_alternative<std::monostate>(v)) return static_cast<M>(nullptr);
            if (auto* r = std::get_if<Ref<Object>>(&v)) {
                if (!*r) return static_cast<M>(nullptr);
                if (auto* t = dynamic_cast<M>(r->get())) return t;
            }
        } else if constexpr (std::is_constructible_v<Value, M>) {
            if (auto* m = std::get_if<M>(&v)) return *m;
        }
        return std::nullopt;
    }
};

// ---- 4. method invocation ------------------------------------------------------------------------------

template <class P> using Param = std::remove_cvref_t<P>;

// kind() reports a raw pointer as Other, so pointers to Object types are corrected to ObjectRef
// here, matching what FromValue accepts for them.
template <class P> ParameterInfo ParameterOf() {
    using T = Param<P>;
    Kind kind = FieldTraits<T>::kind();
    if constexpr (std::is_pointer_v<T> && std::is_base_of_v<Object, std::remove_pointer_t<T>>)
        kind = Kind::ObjectRef;
    return {TypeName<T>(), kind};
}

// Converts all arguments first and calls the method only if every conversion succeeded, so a bad
// argument causes no partial effect. args must hold at least as many values as the method has
// parameters; Method checks the count beforehand. Reference parameters bind to the converted local
// copies, so what the method writes to them does not reach args.
template <class C, class R, class... P, size_t... I>
bool InvokeWith(C* obj, R (C::*method)(P...), const std::vector<Value>& args, std::index_sequence<I...>) {
    std::tuple<std::optional<Param<P>>...> converted{FieldTraits<Param<P>>::FromValue(args[I])...};
    if (!(std::get<I>(converted).has_value() && ...)) return false;
    (obj->*method)(*std::get<I>(converted)...);
    return true;
}

// ---- 5. ClassBuilder -----------------------------------------------------------------------------------

template <class T> class ClassBuilder {
public:
    explicit ClassBuilder(ClassInfo& info) : m_info(info) {}

    // A data member. Flags: Public (default), Private, NotStored, combinable.
    template <class C, class M> ClassBuilder& Field(std::string name, M C::*member, unsigned flags = Public) {
        // C may be a base of T, because naming an inherited member yields a pointer to a member of
        // the base.
        static_assert(std::is_base_of_v<C, T>);
        FieldInfo f = Describe<M>(std::move(name), flags);
        // obj must point to the T itself, since void* carries no type to adjust from. The member
        // pointer is captured by value, so the closures outlive the builder.
        auto at = [member](void* obj) -> M& { return static_cast<T*>(obj)->*member; };
        f.copy = [at](void* dst, const void* src) {
            FieldTraits<M>::Copy(at(dst), at(const_cast<void*>(src)));
        };
        f.remap = [at](void* obj, const ObjectMap& map) { FieldTraits<M>::Remap(at(obj), map); };
        f.load = [at](void* obj, const nlohmann::json& j, const Resolver& r, std::string& e) {
            return FieldTraits<M>::Load(at(obj), j, r, e);
        };
        f.save = [at](const void* obj, const Namer& n) {
            return FieldTraits<M>::Save(at(const_cast<void*>(obj)), n);
        };
        f.get = [at](const void* obj) { return FieldTraits<M>::Get(at(const_cast<void*>(obj))); };
        // When the Value does not fit, the field is left untouched and false is returned.
        f.set = [at](void* obj, const Value& v) {
            auto m = FieldTraits<M>::FromValue(v);
            if (m) at(obj) = std::move(*m);
            return m.has_value();
        };
        // Gives direct access to the stored member. Property sets no address, as its value exists
        // only through the getter and setter.
        f.address = [at](void* obj) -> void* { return &at(obj); };
        m_info.fields.push_back(std::move(f));
        return *this;
    }

    // A value reached through a getter and a setter (e.g. a transform's local position).
    template <class G, class S>
    ClassBuilder& Property(std::string name, G getter, S setter, unsigned flags = Public) {
        using M = std::remove_cvref_t<std::invoke_result_t<G, const T&>>;
        FieldInfo f = Describe<M>(std::move(name), flags);
        // std::invoke accepts member functions, data members and plain callables alike. The result
        // is returned by value, so a getter that returns a reference is copied.
        auto read = [getter](const void* obj) -> M {
            return std::invoke(getter, *static_cast<const T*>(obj));
        };
        auto write = [setter](void* obj, M value) {
            std::invoke(setter, *static_cast<T*>(obj), std::move(value));
        };
        f.copy = [read, write](void* dst, const void* src) { write(dst, read(src)); };
        f.remap = [read, write](void* obj, const ObjectMap& map) {
            // Only these kinds are read, remapped and written back; for others, such as a number,
            // the setter is not run at all.
            if constexpr (FieldTraits<M>::kind() == Kind::ObjectRef || FieldTraits<M>::kind() == Kind::List) {
                M value = read(obj);
                FieldTraits<M>::Remap(value, map);
                write(obj, std::move(value));
            }
        };
        f.load = [write](void* obj, const nlohmann::json& j, const Resolver& r, std::string& e) {
            // Loads into a temporary and calls the setter only on success. Unlike Field, a list
            // with one bad element therefore leaves the property unchanged.
            M value{};
            if (!FieldTraits<M>::Load(value, j, r, e)) return false;
            write(obj, std::move(value));
            return true;
        };
        f.save = [read](const void* obj, const Namer& n) { return FieldTraits<M>::Save(read(obj), n); };
        f.get = [read](const void* obj) { return FieldTraits<M>::Get(read(obj)); };
        f.set = [write](void* obj, const Value& v) {
            auto m = FieldTraits<M>::FromValue(v);
            if (m) write(obj, std::move(*m));
            return m.has_value();
        };
        m_info.fields.push_back(std::move(f));
        return *this;
    }

    // An invocable method; its result, if any, is dropped.
    template <class C, class R, class... P> ClassBuilder& Method(std::string name, R (C::*method)(P...)) {
        static_assert(std::is_base_of_v<C, T>);
        MethodInfo m;
        m.name = std::move(name);
        m.parameters = {ParameterOf<P>()...};
        m.invoke = [method](void* obj, const std::vector<Value>& args) {
            // This test protects the indexing in InvokeWith, which reads args[0] up to the last
            // parameter without checking.
            if (args.size() != sizeof...(P)) return false;
            // The void* is cast to T first and then to C, so that the pointer is adjusted properly
            // when C is a base that does not start at T's address.
            return InvokeWith(static_cast<C*>(static_cast<T*>(obj)), method, args,
                              std::index_sequence_for<P...>{});
        };
        m_info.methods.push_back(std::move(m));
        return *this;
    }

private:
    // Flags are bits that are tested separately: Private | NotStored gives isPublic and stored
    // both false, while leaving both out gives both true.
    template <class M> static FieldInfo Describe(std::string name, unsigned flags) {
        FieldInfo f;
        f.name = std::move(name);
        f.type = TypeName<M>();
        f.kind = FieldTraits<M>::kind();
        f.isPublic = !(flags & Private);
        f.stored = !(flags & NotStored);
        return f;
    }
    // Refers to the caller's ClassInfo, which must outlive the builder.
    ClassInfo& m_info;
};

// Registers T (with its base B, typeid(void) for none) under a dotted full name.
template <class T, class B> bool Register(const char* fullName, void (*describe)(ClassBuilder<T>&)) {
    ClassInfo info;
    info.fullName = fullName;
    info.type = typeid(T);
    info.baseType = std::is_void_v<B> ? std::type_index(typeid(void)) : std::type_index(typeid(B));
    // Only a concrete, default-constructible component can be added by its registered name, so
    // addTo is not assigned for other types.
    if constexpr (std::is_base_of_v<Component, T> && !std::is_abstract_v<T> &&
                  std::is_default_constructible_v<T>) {
        info.addTo = [](SceneObject* object) -> Component* { return object->AddComponent<T>(); };
    }
    // Object types get a checked cast from Object*, while plain types get a factory instead. The
    // shared_ptr<void> it returns still destroys the value as a T.
    if constexpr (std::is_base_of_v<Object, T>) {
        info.cast = [](Object* o) -> void* { return dynamic_cast<T*>(o); };
    } else if constexpr (!std::is_abstract_v<T> && std::is_default_constructible_v<T>) {
        info.make = [] { return std::static_pointer_cast<void>(std::make_shared<T>()); };
    }
    if constexpr (!std::is_void_v<B>) {
        // Converts through the real types, because with multiple inheritance the B part may lie at
        // a different address from the T.
        info.toBase = [](void* p) -> void* { return static_cast<B*>(static_cast<T*>(p)); };
    }
    ClassBuilder<T> builder(info);
    // The body must run before the move below, as the builder writes straight into info.
    describe(builder);
    Registry::Add(std::move(info));
    // The result carries no information; it exists so that the macro can run Register as the
    // initialiser of a static variable.
    return true;
}

} // namespace Host::Reflect

// Two steps are needed because ## does not expand its operands: the outer macro expands them
// first, and this one then joins the results.
#define HOST_REFLECT_CAT2(a, b) a##b
#define HOST_REFLECT_CAT(a, b) HOST_REFLECT_CAT2(a, b)
// Declares the body function, registers it through a static bool during static initialisation, and
// ends with the function's header so that the braces after the macro become its body. The
// declaration comes first because the bool's initialiser takes the function's address. Id is
// expanded once on entry, so the names agree on one counter value, and several registrations can
// share a source file.
#define HOST_REFLECT_IMPL(Type, FullName, Base, Id)                                                          \
    static void HOST_REFLECT_CAT(hostReflectBody, Id)(::Host::Reflect::ClassBuilder<Type> & c);              \
    [[maybe_unused]] static const bool HOST_REFLECT_CAT(hostReflected, Id) =                                 \
        ::Host::Reflect::Register<Type, Base>(FullName, &HOST_REFLECT_CAT(hostReflectBody, Id));             \
    static void HOST_REFLECT_CAT(hostReflectBody,                                                            \
                                 Id)([[maybe_unused]] ::Host::Reflect::ClassBuilder<Type> & c)
// Registers a class; the body that follows describes its fields and methods through `c`.
#define HOST_REFLECT(Type, FullName, Base) HOST_REFLECT_IMPL(Type, FullName, Base, __COUNTER__)
