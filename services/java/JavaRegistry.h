#pragma once
// Java classes and interfaces known to the bridge, by Java name, and the C++ classes that stand for them.
//
// Register a class once, usually at static initialisation in its .cpp:
//     static const auto registration = Services::Java::JavaClassBuilder<View>("android.view.View")
//         .Method("getRootView", &View::getRootView)
//         .Method("performHapticFeedback", &View::performHapticFeedback)
//         .Register();
// A registration lasts as long as its handle; a newer registration under the same name hides the older
// one until its handle is dropped (tests put their own classes in place this way). Thread-safe.

#include "services/java/JavaInstance.h"
#include "services/java/JavaValue.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace Services::Java {

// One constructor, method or static method: its parameter types and how to call it.
struct JavaMethod {
    std::string name;
    std::string signature; // Java parameter types, for messages: "(boolean)"
    size_t arity = 0;
    std::function<bool(const std::vector<JavaValue>& args)> accepts;
    // `self` is the instance for methods, nullptr for constructors and static methods.
    std::function<JavaValue(JavaInstance* self, const std::vector<JavaValue>& args)> invoke;
};

struct JavaClassDef {
    std::string name;
    bool isInterface = false;
    std::string superclass;              // "" for none
    std::vector<std::string> interfaces; // implemented (classes) or extended (interfaces)
    std::vector<JavaMethod> constructors;
    std::vector<JavaMethod> methods; // interfaces: declared methods (their invoke is unset)
    std::vector<JavaMethod> staticMethods;
    std::vector<std::pair<std::string, std::function<JavaValue()>>> staticFields;
};

// Keeps a class registered while it lives.
class JavaClassRegistration {
public:
    JavaClassRegistration() = default;
    explicit JavaClassRegistration(std::uint64_t id) : m_id(id) {}
    JavaClassRegistration(JavaClassRegistration&& other) noexcept : m_id(std::exchange(other.m_id, 0)) {}
    JavaClassRegistration& operator=(JavaClassRegistration&& other) noexcept;
    ~JavaClassRegistration();

private:
    std::uint64_t m_id = 0;
};

class JavaRegistry {
public:
    [[nodiscard]] static JavaClassRegistration Add(JavaClassDef definition);
    // The newest live registration under `name`, or nullptr.
    static std::shared_ptr<const JavaClassDef> Find(std::string_view name);
    // The class, or a java.lang.ClassNotFoundException.
    static std::shared_ptr<const JavaClassDef> Require(std::string_view name);
    // True when an object of class `from` is a `to`: the same class, a superclass or an interface.
    static bool IsAssignable(std::string_view from, std::string_view to);
    // The instance method named `method` whose parameters fit `args`, on class `className` or its
    // nearest superclass that has one; empty when there is none. Holds its class alive.
    static std::shared_ptr<const JavaMethod> FindMethod(std::string_view className, const std::string& method,
                                                        const std::vector<JavaValue>& args);

private:
    friend class JavaClassRegistration;
    static void Remove(std::uint64_t id);
};

// Throws java.lang.NoSuchMethodError naming the class, method and the argument types given.
[[noreturn]] void ThrowNoSuchMethod(const std::string& className, const std::string& method,
                                    const std::vector<JavaValue>& args);

// ---- building a class's binding -----------------------------------------------------------------------

namespace Detail {

template <class... P> std::string Signature() {
    std::string s = "(";
    bool first = true;
    ((s += (first ? "" : ","), s += JavaTypeNameOf<std::remove_cvref_t<P>>(), first = false), ...);
    return s + ")";
}

template <class... P, size_t... I>
bool Accepts(const std::vector<JavaValue>& args, std::index_sequence<I...>) {
    return args.size() == sizeof...(P) && (FitsJava<std::remove_cvref_t<P>>(args[I]) && ...);
}

// Calls `f` with the arguments converted to its parameter types and returns its result as a value.
template <class R, class... P, class F, size_t... I>
JavaValue CallWith(F& f, const std::vector<JavaValue>& args, const std::string& where,
                   std::index_sequence<I...>) {
    if constexpr (std::is_void_v<R>) {
        f(FromJava<std::remove_cvref_t<P>>(args[I], where + " argument " + std::to_string(I + 1))...);
        return std::monostate{};
    } else {
        return ToJava(
            f(FromJava<std::remove_cvref_t<P>>(args[I], where + " argument " + std::to_string(I + 1))...));
    }
}

template <class R, class... P, class F> JavaMethod MakeMethod(std::string name, std::string where, F f) {
    JavaMethod m;
    m.name = name;
    m.signature = Signature<P...>();
    m.arity = sizeof...(P);
    m.accepts = [](const std::vector<JavaValue>& args) {
        return Accepts<P...>(args, std::index_sequence_for<P...>{});
    };
    m.invoke = [f = std::move(f), where](JavaInstance* self, const std::vector<JavaValue>& args) mutable {
        auto call = [&](auto&&... converted) -> decltype(auto) { return f(self, converted...); };
        return CallWith<R, P...>(call, args, where, std::index_sequence_for<P...>{});
    };
    return m;
}

} // namespace Detail

// Builds the binding of C++ class T (a JavaInstance) to a Java class name.
template <class T> class JavaClassBuilder {
public:
    explicit JavaClassBuilder(std::string javaName) { m_def.name = std::move(javaName); }

    JavaClassBuilder& Extends(std::string superclass) {
        m_def.superclass = std::move(superclass);
        return *this;
    }
    JavaClassBuilder& Implements(std::string interfaceName) {
        m_def.interfaces.push_back(std::move(interfaceName));
        return *this;
    }
    // `new T(P...)` from Java arguments of the matching types.
    template <class... P> JavaClassBuilder& Constructor() {
        static_assert(std::is_base_of_v<JavaInstance, T> && std::is_constructible_v<T, P...>);
        m_def.constructors.push_back(Detail::MakeMethod<JavaRef, P...>(
            "<init>", m_def.name + ".<init>",
            [](JavaInstance*, P... args) -> JavaRef { return std::make_shared<T>(args...); }));
        return *this;
    }
    template <class C, class R, class... P> JavaClassBuilder& Method(std::string name, R (C::*method)(P...)) {
        return AddMethod<C, R, P...>(std::move(name), method);
    }
    template <class C, class R, class... P>
    JavaClassBuilder& Method(std::string name, R (C::*method)(P...) const) {
        return AddMethod<C, R, P...>(std::move(name), method);
    }
    template <class R, class... P> JavaClassBuilder& StaticMethod(std::string name, R (*function)(P...)) {
        m_def.staticMethods.push_back(Detail::MakeMethod<R, P...>(
            name, m_def.name + "." + name,
            [function](JavaInstance*, P... args) -> R { return function(args...); }));
        return *this;
    }
    // A static field read through `getter` (any callable returning a bridgeable type).
    template <class G> JavaClassBuilder& StaticField(std::string name, G getter) {
        m_def.staticFields.emplace_back(std::move(name),
                                        [getter]() -> JavaValue { return ToJava(getter()); });
        return *this;
    }
    [[nodiscard]] JavaClassRegistration Register() { return JavaRegistry::Add(std::move(m_def)); }

private:
    template <class C, class R, class... P, class M> JavaClassBuilder& AddMethod(std::string name, M method) {
        static_assert(std::is_base_of_v<C, T> && std::is_base_of_v<JavaInstance, C>);
        std::string where = m_def.name + "." + name;
        m_def.methods.push_back(
            Detail::MakeMethod<R, P...>(name, where, [method, where](JavaInstance* self, P... args) -> R {
                auto* object = dynamic_cast<C*>(self);
                if (!object)
                    throw JavaException("java.lang.IllegalArgumentException", where + ": wrong receiver");
                return (object->*method)(args...);
            }));
        return *this;
    }
    JavaClassDef m_def;
};

// Declares a Java interface: its name, the interfaces it extends and its methods with their arities.
[[nodiscard]] JavaClassRegistration RegisterJavaInterface(std::string name,
                                                          std::vector<std::pair<std::string, size_t>> methods,
                                                          std::vector<std::string> extends = {});

} // namespace Services::Java
