/*
 * Lets a C++ object answer calls made on a Java interface. Bind checks each handler against the
 * interface's declarations through CheckDeclared, and Invoke then searches only the handlers bound
 * to this object. The handler list has no lock, so binding must be finished before the proxy is
 * shared with other threads.
 */
#include "services/java/JavaProxy.h"

#include <set>
#include <stdexcept>

namespace Services::Java {

JavaProxy::JavaProxy(std::string interfaceName) : JavaInstance(std::move(interfaceName)) {
    auto definition = JavaRegistry::Require(javaInterface());
    if (!definition->isInterface)
        throw JavaException("java.lang.IllegalArgumentException", javaInterface() + " is not an interface");
}

void JavaProxy::CheckDeclared(const std::string& method, size_t arity) const {
    // The interface or one it extends must declare the method.
    std::vector<std::string> pending{javaInterface()};
    // Visits each interface once, so a shared parent or a cycle cannot keep the loop going.
    std::set<std::string> seen;
    while (!pending.empty()) {
        std::string name = std::move(pending.back());
        pending.pop_back();
        if (!seen.insert(name).second) continue;
        auto definition = JavaRegistry::Find(name);
        if (!definition) continue;
        // Only name and arity are compared; a handler's parameter types are first tested when a
        // call arrives.
        for (const JavaMethod& m : definition->methods)
            if (m.name == method && m.arity == arity) return;
        for (auto& i : definition->interfaces)
            pending.push_back(i);
    }
    throw std::invalid_argument(javaInterface() + " declares no method " + method + " with " +
                                std::to_string(arity) + " parameters");
}

JavaValue JavaProxy::Invoke(const std::string& method, const std::vector<JavaValue>& args) {
    // Handlers are tried in binding order. A declared method that was never bound ends in
    // NoSuchMethodError here.
    for (const JavaMethod& m : m_handlers)
        if (m.name == method && m.accepts(args)) return m.invoke(this, args);
    ThrowNoSuchMethod(javaInterface(), method, args);
}

} // namespace Services::Java
