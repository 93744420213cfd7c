#pragma once
// Values that cross the Java bridge: null, the Java primitives the bridge carries, strings and objects.
//
// C++ types map to Java ones: bool = boolean, 32-bit integers = int, 64-bit integers = long, float,
// double, std::string = java.lang.String, std::shared_ptr to a JavaInstance = an object (null allowed).
// Conversions are strict, as a typed bridge call is: an int never arrives where a boolean is expected.

#include <concepts>
#include <cstdint>
#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>
#include <type_traits>
#include <variant>

namespace Services::Java {

class JavaInstance;
using JavaRef = std::shared_ptr<JavaInstance>;

using JavaValue =
    std::variant<std::monostate, bool, std::int32_t, std::int64_t, float, double, std::string, JavaRef>;

// A Java-side error as the caller sees it: the Java exception class and its message.
class JavaException : public std::runtime_error {
public:
    JavaException(std::string javaClass, const std::string& message)
        : std::runtime_error(javaClass + ": " + message), m_javaClass(std::move(javaClass)) {}
    // "java.lang.NoSuchMethodError", "java.lang.ClassNotFoundException", ...
    const std::string& javaClass() const { return m_javaClass; }

private:
    std::string m_javaClass;
};

// Java name of the value's type: "null", "boolean", "int", "long", "float", "double", "java.lang.String",
// or the object's class name.
std::string JavaTypeName(const JavaValue& value);

// ---- conversions ---------------------------------------------------------------------------------------

template <class T> struct IsJavaRef : std::false_type {};
template <class U>
requires std::is_base_of_v<JavaInstance, U>
struct IsJavaRef<std::shared_ptr<U>> : std::true_type {
    using Target = U;
};

// Java name of a C++ parameter or result type, for error messages.
template <class T> std::string JavaTypeNameOf() {
    if constexpr (std::is_void_v<T>)
        return "void";
    else if constexpr (std::is_same_v<T, bool>)
        return "boolean";
    else if constexpr (std::is_same_v<T, std::int32_t>)
        return "int";
    else if constexpr (std::is_same_v<T, std::int64_t>)
        return "long";
    else if constexpr (std::is_same_v<T, float>)
        return "float";
    else if constexpr (std::is_same_v<T, double>)
        return "double";
    else if constexpr (std::is_same_v<T, std::string>)
        return "java.lang.String";
    else
        return "java.lang.Object";
}

// The value of a C++ argument or result.
inline JavaValue ToJava(std::nullptr_t) {
    return std::monostate{};
}
inline JavaValue ToJava(bool v) {
    return v;
}
template <std::integral T>
requires(!std::same_as<T, bool> && !std::same_as<T, char> && sizeof(T) <= 4) JavaValue ToJava(T v) {
    return static_cast<std::int32_t>(v);
}
template <std::integral T>
requires(!std::same_as<T, bool> && sizeof(T) == 8) JavaValue ToJava(T v) {
    return static_cast<std::int64_t>(v);
}
inline JavaValue ToJava(float v) {
    return v;
}
inline JavaValue ToJava(double v) {
    return v;
}
inline JavaValue ToJava(std::string v) {
    return v;
}
inline JavaValue ToJava(std::string_view v) {
    return std::string(v);
}
inline JavaValue ToJava(const char* v) {
    return v ? JavaValue(std::string(v)) : JavaValue(std::monostate{});
}
template <class U>
requires std::is_base_of_v<JavaInstance, U> JavaValue ToJava(std::shared_ptr<U> v) {
    return v ? JavaValue(JavaRef(std::move(v))) : JavaValue(std::monostate{});
}
inline JavaValue ToJava(JavaValue v) {
    return v;
}

// True when `value` can be passed where a T is expected.
template <class T> bool FitsJava(const JavaValue& value) {
    if constexpr (IsJavaRef<T>::value) {
        if (std::holds_alternative<std::monostate>(value)) return true;
        auto* ref = std::get_if<JavaRef>(&value);
        return ref && std::dynamic_pointer_cast<typename IsJavaRef<T>::Target>(*ref);
    } else if constexpr (std::is_same_v<T, JavaValue>) {
        return true;
    } else {
        return std::holds_alternative<T>(value);
    }
}

// `value` as a T; throws java.lang.ClassCastException when it is not one (`what` names the place).
template <class T> T FromJava(const JavaValue& value, const std::string& what) {
    if (!FitsJava<T>(value))
        throw JavaException("java.lang.ClassCastException",
                            what + " is " + JavaTypeName(value) + ", not " + JavaTypeNameOf<T>());
    if constexpr (IsJavaRef<T>::value) {
        if (std::holds_alternative<std::monostate>(value)) return nullptr;
        return std::dynamic_pointer_cast<typename IsJavaRef<T>::Target>(std::get<JavaRef>(value));
    } else if constexpr (std::is_same_v<T, JavaValue>) {
        return value;
    } else {
        return std::get<T>(value);
    }
}

} // namespace Services::Java
