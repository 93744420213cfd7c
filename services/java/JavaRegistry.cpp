/*
 * Keeps one process-wide list of class definitions and resolves names, assignability and instance
 * methods against it. Adding a class returns a handle whose destruction removes that entry again.
 * Definitions are shared and constant, so one already found stays usable after its registration is
 * gone. The mutex guards only the list: bound functions run after it is released and may therefore
 * use the registry themselves.
 */
#include "services/java/JavaRegistry.h"

#include <algorithm>
#include <mutex>
#include <set>

namespace Services::Java {

namespace {

struct Entry {
    std::uint64_t id;
    std::shared_ptr<const JavaClassDef> definition;
};

struct Store {
    std::mutex mutex;
    std::vector<Entry> entries; // registration order; the newest of a name wins
    // Starts at 1 because a handle holding 0 owns no registration.
    std::uint64_t nextId = 1;
};

// The first Add builds the store before its handle exists, so static handles are destroyed before
// the store and can still remove their entries.
Store& store() {
    static Store s;
    return s;
}

// The caller must hold the store's mutex. Searching from the back finds the newest entry: with ids
// 1 and 2 under one name it returns 2, and once 2 is removed it returns 1 again.
std::shared_ptr<const JavaClassDef> FindLocked(Store& s, std::string_view name) {
    for (auto it = s.entries.rbegin(); it != s.entries.rend(); ++it)
        if (it->definition->name == name) return it->definition;
    return nullptr;
}

} // namespace

JavaClassRegistration& JavaClassRegistration::operator=(JavaClassRegistration&& other) noexcept {
    // Without this test a self-move would unregister the handle's own class. Otherwise the old
    // registration is removed first, and the source is left at 0 so that only one handle removes
    // the new one.
    if (this != &other) {
        if (m_id) JavaRegistry::Remove(m_id);
        m_id = std::exchange(other.m_id, 0);
    }
    return *this;
}

JavaClassRegistration::~JavaClassRegistration() {
    if (m_id) JavaRegistry::Remove(m_id);
}

JavaClassRegistration JavaRegistry::Add(JavaClassDef definition) {
    Store& s = store();
    std::lock_guard lock(s.mutex);
    std::uint64_t id = s.nextId++;
    s.entries.push_back({id, std::make_shared<const JavaClassDef>(std::move(definition))});
    return JavaClassRegistration(id);
}

void JavaRegistry::Remove(std::uint64_t id) {
    Store& s = store();
    std::lock_guard lock(s.mutex);
    // Matches by id, not name, so dropping an older handle leaves a newer class of the same name
    // in place.
    std::erase_if(s.entries, [id](const Entry& e) { return e.id == id; });
}

std::shared_ptr<const JavaClassDef> JavaRegistry::Find(std::string_view name) {
    Store& s = store();
    std::lock_guard lock(s.mutex);
    return FindLocked(s, name);
}

std::shared_ptr<const JavaClassDef> JavaRegistry::Require(std::string_view name) {
    auto definition = Find(name);
    if (!definition) throw JavaException("java.lang.ClassNotFoundException", std::string(name));
    return definition;
}

// Holds the lock for the whole walk, so the answer reflects a single state of the registry; it
// must use FindLocked, as Find would lock the same mutex again. From
// org.atomroom.host.HostPlayerActivity to android.app.Activity, the first name differs, its
// superclass is queued, and the second round matches.
bool JavaRegistry::IsAssignable(std::string_view from, std::string_view to) {
    Store& s = store();
    std::lock_guard lock(s.mutex);
    // Walk the class, its superclasses and every interface reached, each once.
    std::vector<std::string> pending{std::string(from)};
    std::set<std::string> seen;
    while (!pending.empty()) {
        std::string name = std::move(pending.back());
        pending.pop_back();
        // Compared before the lookup, so a name is assignable to itself even when it is not
        // registered.
        if (name == to) return true;
        if (!seen.insert(name).second) continue;
        auto definition = FindLocked(s, name);
        if (!definition) continue;
        if (!definition->superclass.empty()) pending.push_back(definition->superclass);
        for (auto& i : definition->interfaces)
            pending.push_back(i);
    }
    return false;
}

std::shared_ptr<const JavaMethod> JavaRegistry::FindMethod(std::string_view className,
                                                           const std::string& method,
                                                           const std::vector<JavaValue>& args) {
    std::set<std::string> seen;
    // Each step locks only inside Find, so accepts runs without the mutex held. Interfaces are not
    // searched.
    for (auto definition = Find(className); definition; definition = Find(definition->superclass)) {
        if (!seen.insert(definition->name).second) break; // a superclass loop: stop rather than spin
        // A method of the right name that rejects the arguments does not end the search; a
        // superclass may still have one that fits. Testing invoke first skips bare declarations,
        // whose accepts is empty and would throw if called. The returned pointer shares ownership
        // of the definition and points at the method inside it.
        for (const JavaMethod& m : definition->methods)
            if (m.name == method && m.invoke && m.accepts(args))
                return std::shared_ptr<const JavaMethod>(definition, &m);
        if (definition->superclass.empty()) break;
    }
    return nullptr;
}

void ThrowNoSuchMethod(const std::string& className, const std::string& method,
                       const std::vector<JavaValue>& args) {
    // For an int and a null argument the message ends in "(int,null)".
    std::string types;
    for (size_t i = 0; i < args.size(); ++i)
        types += (i ? "," : "") + JavaTypeName(args[i]);
    throw JavaException("java.lang.NoSuchMethodError", className + "." + method + "(" + types + ")");
}

JavaClassRegistration RegisterJavaInterface(std::string name,
                                            std::vector<std::pair<std::string, size_t>> methods,
                                            std::vector<std::string> extends) {
    JavaClassDef definition;
    definition.name = std::move(name);
    definition.isInterface = true;
    definition.interfaces = std::move(extends);
    for (auto& [method, arity] : methods) {
        // Leaves accepts and invoke unset: the entry only declares the method, which is enough for
        // JavaProxy::CheckDeclared.
        JavaMethod m;
        m.name = std::move(method);
        m.arity = arity;
        definition.methods.push_back(std::move(m));
    }
    return JavaRegistry::Add(std::move(definition));
}

std::string JavaTypeName(const JavaValue& value) {
    struct Visitor {
        std::string operator()(std::monostate) const { return "null"; }
        std::string operator()(bool) const { return "boolean"; }
        std::string operator()(std::int32_t) const { return "int"; }
        std::string operator()(std::int64_t) const { return "long"; }
        std::string operator()(float) const { return "float"; }
        std::string operator()(double) const { return "double"; }
        std::string operator()(const std::string&) const { return "java.lang.String"; }
        // Gives the object's own class name, not that of the parameter it was meant for.
        std::string operator()(const JavaRef& r) const { return r ? r->javaClassName() : "null"; }
    };
    return std::visit(Visitor{}, value);
}

bool JavaInstance::IsInstanceOf(std::string_view javaName) const {
    return JavaRegistry::IsAssignable(m_className, javaName);
}

JavaValue JavaInstance::Invoke(const std::string& method, const std::vector<JavaValue>& args) {
    // The search starts at the class name given on construction, not at the C++ type. Holding the
    // result keeps the definition alive during the call, even if its registration is dropped
    // meanwhile.
    auto found = JavaRegistry::FindMethod(m_className, method, args);
    if (!found) ThrowNoSuchMethod(m_className, method, args);
    return found->invoke(this, args);
}

} // namespace Services::Java
