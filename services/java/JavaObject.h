#pragma once
// Handles to Java objects and classes: create by class name, call methods with typed results, read
// static fields.
//
//     Services::Java::JavaObject plugin("com.example.Plugin", callbackProxy);
//     bool available = plugin.Call<bool>("isNetworkAvailable");
//     int tap =
//     Services::Java::JavaClass("android.view.HapticFeedbackConstants").GetStatic<int>("KEYBOARD_TAP");
//
// Every failure is a JavaException: an unknown class (ClassNotFoundException), no method of that name
// taking those arguments (NoSuchMethodError), a result of another type (ClassCastException), a call on
// null (NullPointerException), or an error raised inside the Java method. A handle releases its object
// when it goes, also when the call it made failed.

#include "services/java/JavaInstance.h"
#include "services/java/JavaRegistry.h"
#include "services/java/JavaValue.h"

#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace Services::Java {

class JavaObject {
public:
    // The null object.
    JavaObject() = default;
    // A new object of class `className`, built by its constructor that fits `args`.
    template <class... A>
    explicit JavaObject(std::string_view className, A&&... args)
        : JavaObject(Construct(className, {ToJava(std::forward<A>(args))...})) {}
    // A handle to an existing object (null stays null).
    static JavaObject Wrap(JavaRef instance) { return JavaObject(std::move(instance)); }

    explicit operator bool() const { return static_cast<bool>(m_instance); }
    const JavaRef& instance() const { return m_instance; }
    // The object's class name, or "null".
    std::string ClassName() const { return m_instance ? m_instance->javaClassName() : "null"; }

    // Calls `method`; R is the expected result type (void, bool, int, std::int64_t, float, double,
    // std::string or JavaObject).
    template <class R = void, class... A> R Call(const std::string& method, A&&... args) const {
        JavaValue result = CallValue(method, {ToJava(std::forward<A>(args))...});
        return Result<R>(std::move(result), ClassName() + "." + method);
    }
    JavaValue CallValue(const std::string& method, const std::vector<JavaValue>& args) const;

    template <class R> static R Result(JavaValue value, const std::string& where);

private:
    explicit JavaObject(JavaRef instance) : m_instance(std::move(instance)) {}
    static JavaRef Construct(std::string_view className, const std::vector<JavaValue>& args);
    JavaRef m_instance;
};

// A Java class by name: its static fields and static methods.
class JavaClass {
public:
    // Throws java.lang.ClassNotFoundException when no class of that name is registered.
    explicit JavaClass(std::string_view className);

    const std::string& ClassName() const { return m_definition->name; }
    template <class R> R GetStatic(const std::string& field) const {
        return JavaObject::Result<R>(GetStaticValue(field), ClassName() + "." + field);
    }
    template <class R = void, class... A> R CallStatic(const std::string& method, A&&... args) const {
        JavaValue result = CallStaticValue(method, {ToJava(std::forward<A>(args))...});
        return JavaObject::Result<R>(std::move(result), ClassName() + "." + method);
    }
    JavaValue GetStaticValue(const std::string& field) const;
    JavaValue CallStaticValue(const std::string& method, const std::vector<JavaValue>& args) const;

private:
    std::shared_ptr<const JavaClassDef> m_definition;
};

inline JavaValue ToJava(const JavaObject& object) {
    return object ? JavaValue(object.instance()) : JavaValue(std::monostate{});
}

template <class R> R JavaObject::Result(JavaValue value, const std::string& where) {
    if constexpr (std::is_void_v<R>) {
        return;
    } else if constexpr (std::is_same_v<R, JavaObject>) {
        return Wrap(FromJava<JavaRef>(value, "the result of " + where));
    } else {
        return FromJava<R>(value, "the result of " + where);
    }
}

} // namespace Services::Java
