#pragma once
// A C++ object that Java sees as an implementation of a Java interface (a callback proxy).
//
// Derive, and bind each interface method the Java side calls to a member in the constructor:
//     struct Callback : Services::Java::JavaProxy {
//         Callback() : JavaProxy("com.example.PluginCallback") { Bind("onChanged", &Callback::onChanged); }
//         void onChanged(bool available);
//     };
// Pass it (as a std::shared_ptr) where a Java method expects the interface. The Java side may call it
// on any thread.

#include "services/java/JavaInstance.h"
#include "services/java/JavaRegistry.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace Services::Java {

class JavaProxy : public JavaInstance {
public:
    // Throws java.lang.ClassNotFoundException when `interfaceName` is not a registered interface.
    explicit JavaProxy(std::string interfaceName);

    const std::string& javaInterface() const { return javaClassName(); }
    // Calls the handler bound to `method` whose parameters fit `args`; java.lang.NoSuchMethodError when
    // the proxy has none.
    JavaValue Invoke(const std::string& method, const std::vector<JavaValue>& args) override;

protected:
    // Binds an interface method to a member of the derived class. Throws std::invalid_argument when the
    // interface declares no method of that name and arity.
    template <class C, class R, class... P> void Bind(const std::string& method, R (C::*member)(P...)) {
        C* self = static_cast<C*>(this);
        Bind<R, P...>(method, std::function<R(P...)>(
                                  [self, member](P... args) -> R { return (self->*member)(args...); }));
    }
    template <class R, class... P> void Bind(const std::string& method, std::function<R(P...)> handler) {
        CheckDeclared(method, sizeof...(P));
        m_handlers.push_back(Detail::MakeMethod<R, P...>(
            method, javaInterface() + "." + method,
            [handler = std::move(handler)](JavaInstance*, P... args) -> R { return handler(args...); }));
    }

private:
    void CheckDeclared(const std::string& method, size_t arity) const;
    std::vector<JavaMethod> m_handlers;
};

} // namespace Services::Java
