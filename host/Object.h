#pragma once
// Host objects and weak references to them.
//
// The host owns scene objects and components; everyone else holds a Ref<T>, which tests false once its
// object is destroyed, so no caller touches a destroyed object through a stale reference.

#include <memory>
#include <string>
#include <type_traits>

namespace Host {

class Object {
public:
    Object();
    virtual ~Object();
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;

    // The object's name, as the scene and the log show it.
    const std::string& name() const { return m_name; }
    void setName(std::string name) { m_name = std::move(name); }

    // Unique for the life of the process; never reused.
    int GetInstanceID() const { return m_instanceId; }

    // The handle shared by every Ref to this object; cleared when the object is deleted.
    const std::shared_ptr<Object*>& handle() const { return m_handle; }

private:
    std::shared_ptr<Object*> m_handle;
    std::string m_name;
    int m_instanceId;
};

// A weak reference to a host object. Compares equal to nullptr once the object is gone.
template <class T> class Ref {
public:
    Ref() = default;
    Ref(std::nullptr_t) {}
    Ref(T* object) : m_handle(object ? object->handle() : nullptr) {}
    template <class U>
    requires std::is_convertible_v<U*, T*> Ref(const Ref<U>& other) : m_handle(other.handle()) {}

    // The object, or nullptr when it was destroyed or never set.
    T* get() const { return m_handle && *m_handle ? static_cast<T*>(*m_handle) : nullptr; }
    T* operator->() const { return get(); }
    T& operator*() const { return *get(); }
    explicit operator bool() const { return get() != nullptr; }

    template <class U> bool operator==(const Ref<U>& other) const { return get() == other.get(); }
    bool operator==(const T* other) const { return get() == other; }
    bool operator==(std::nullptr_t) const { return get() == nullptr; }

    const std::shared_ptr<Object*>& handle() const { return m_handle; }

private:
    std::shared_ptr<Object*> m_handle;
};

// Downcast of a reference; empty when the object is not a U.
template <class U, class T> Ref<U> RefCast(const Ref<T>& ref) {
    return Ref<U>(dynamic_cast<U*>(ref.get()));
}

} // namespace Host
