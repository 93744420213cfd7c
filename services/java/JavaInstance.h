#pragma once
// A Java object as the bridge sees it: an instance of a class registered under its Java name.
//
// The desktop has no Java VM: the classes the application reaches are C++ classes registered under
// their Java names (JavaRegistry.h), and their objects derive from JavaInstance.

#include "services/java/JavaValue.h"

#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace Services::Java {

class JavaInstance : public std::enable_shared_from_this<JavaInstance> {
public:
    explicit JavaInstance(std::string javaClassName) : m_className(std::move(javaClassName)) {}
    virtual ~JavaInstance() = default;
    JavaInstance(const JavaInstance&) = delete;
    JavaInstance& operator=(const JavaInstance&) = delete;

    // The Java class name this object was created as ("android.view.View").
    const std::string& javaClassName() const { return m_className; }
    // True for its class, the class's superclasses and the interfaces they implement.
    virtual bool IsInstanceOf(std::string_view javaName) const;
    // Calls the instance method `method` whose parameters fit `args`, found on the object's class or a
    // superclass; throws JavaException (java.lang.NoSuchMethodError) when there is none.
    virtual JavaValue Invoke(const std::string& method, const std::vector<JavaValue>& args);

private:
    std::string m_className;
};

} // namespace Services::Java
