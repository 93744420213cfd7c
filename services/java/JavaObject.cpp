/*
 * Carries out the untyped half of the object and class handles: it finds the constructor, method
 * or field, calls it and returns a JavaValue, which the header's templates convert to the type the
 * caller wants. Calls into bound functions pass through Guarded, which adds the place of failure
 * to foreign errors.
 */
#include "services/java/JavaObject.h"

#include <exception>

namespace Services::Java {

namespace {

// Runs a call into Java; an error that is not already a Java one arrives as java.lang.RuntimeException.
template <class F> JavaValue Guarded(const std::string& where, F&& call) {
    try {
        return call();
    } catch (const JavaException&) {
        // Rethrown unchanged, so a NoSuchMethodError from Invoke keeps its Java class instead of
        // being wrapped below.
        throw;
    } catch (const std::exception& e) {
        throw JavaException("java.lang.RuntimeException", where + ": " + e.what());
    }
}

} // namespace

JavaRef JavaObject::Construct(std::string_view className, const std::vector<JavaValue>& args) {
    auto definition = JavaRegistry::Require(className);
    std::string where = definition->name + ".<init>";
    // Tested before the search, since an interface made by RegisterJavaInterface has no
    // constructors and would otherwise be reported as a missing method.
    if (definition->isInterface)
        throw JavaException("java.lang.InstantiationException", definition->name + " is an interface");
    // The first constructor that accepts the arguments wins, so registration order decides between
    // overlapping overloads.
    for (const JavaMethod& constructor : definition->constructors) {
        if (!constructor.accepts(args)) continue;
        JavaValue made = Guarded(where, [&] { return constructor.invoke(nullptr, args); });
        return std::get<JavaRef>(made);
    }
    ThrowNoSuchMethod(definition->name, "<init>", args);
}

JavaValue JavaObject::CallValue(const std::string& method, const std::vector<JavaValue>& args) const {
    if (!m_instance) throw JavaException("java.lang.NullPointerException", "call of " + method + " on null");
    return Guarded(ClassName() + "." + method, [&] { return m_instance->Invoke(method, args); });
}

// Pins the definition found now: a newer registration of the same name is not noticed by this
// handle.
JavaClass::JavaClass(std::string_view className) : m_definition(JavaRegistry::Require(className)) {}

JavaValue JavaClass::GetStaticValue(const std::string& field) const {
    for (auto& [name, getter] : m_definition->staticFields)
        if (name == field) return Guarded(ClassName() + "." + field, getter);
    throw JavaException("java.lang.NoSuchFieldError", ClassName() + "." + field);
}

// Searches this class alone; static methods of a superclass are not found.
JavaValue JavaClass::CallStaticValue(const std::string& method, const std::vector<JavaValue>& args) const {
    for (const JavaMethod& m : m_definition->staticMethods)
        if (m.name == method && m.accepts(args))
            return Guarded(ClassName() + "." + method, [&] { return m.invoke(nullptr, args); });
    ThrowNoSuchMethod(ClassName(), method, args);
}

} // namespace Services::Java
