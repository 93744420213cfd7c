#pragma once
// Multicast events and the delegates they hold.
//
// A delegate made from (object, member function) or from a free function compares equal to another made
// from the same pair, so "remove, then add" keeps a handler from being held twice:
//     OnUpdate -= Host::Delegate(this, &AtomComputer::Render);
//     OnUpdate += Host::Delegate(this, &AtomComputer::Render);
// Emission order and safety:
// - handlers run in subscription order;
// - a handler removed during an emission does not run (its object may be gone);
// - a handler added during an emission first runs at the next emission;
// - nested emissions run the full list again;
// - if the event itself is destroyed by a handler, the emission stops after that handler;
// - a delegate bound to a Host::Object is skipped once that object is destroyed.

#include "host/Object.h"

#include <array>
#include <cstring>
#include <functional>
#include <memory>
#include <typeindex>
#include <vector>

namespace Host {

template <class... Args> class Delegate {
public:
    Delegate() = default;

    // A free function; equal to every delegate of the same function.
    Delegate(void (*function)(Args...)) : m_call(function), m_type(typeid(void)) {
        std::memcpy(m_key.data(), &function, sizeof function);
    }

    // An object's member function; equal to every delegate of the same (object, member) pair.
    template <class C, class M>
    requires std::is_member_function_pointer_v<M> Delegate(C* object, M member)
        : m_object(object), m_type(typeid(C)) {
        static_assert(sizeof(M) <= sizeof(Key), "member pointer too large");
        std::memcpy(m_key.data(), &member, sizeof member);
        m_call = [object, member](Args... args) { (object->*member)(args...); };
        if constexpr (std::is_base_of_v<Object, C>)
            m_owner = Ref<Object>(const_cast<std::remove_const_t<C>*>(object));
        m_bound = std::is_base_of_v<Object, C>;
    }

    // Any callable. Each such delegate is equal only to its own copies; keep it to remove it later.
    template <class F>
    requires(std::is_invocable_v<F, Args...> && !std::is_convertible_v<F, void (*)(Args...)>)
        Delegate(F function)
        : m_call(std::move(function)), m_type(typeid(F)) {
        static long long nextId = 1;
        long long id = nextId++;
        std::memcpy(m_key.data(), &id, sizeof id);
    }

    // A callable whose life is tied to a host object: skipped once the object is destroyed.
    template <class F> static Delegate Bound(Object* owner, F function) {
        Delegate d(std::move(function));
        d.m_owner = Ref<Object>(owner);
        d.m_object = owner;
        d.m_bound = true;
        return d;
    }

    bool operator==(const Delegate& other) const {
        return m_object == other.m_object && m_type == other.m_type && m_key == other.m_key;
    }
    explicit operator bool() const { return static_cast<bool>(m_call); }

    // False when the delegate is bound to a host object that no longer exists.
    bool alive() const { return m_call && (!m_bound || m_owner); }

    void operator()(Args... args) const {
        if (alive()) m_call(args...);
    }

private:
    using Key = std::array<unsigned char, 16>;
    std::function<void(Args...)> m_call;
    const void* m_object = nullptr;
    std::type_index m_type = typeid(void);
    Key m_key{};
    Ref<Object> m_owner;
    bool m_bound = false;
};

template <class C, class R, class... A> Delegate(C*, R (C::*)(A...)) -> Delegate<A...>;
template <class... A> Delegate(void (*)(A...)) -> Delegate<A...>;

template <class... Args> class Event {
public:
    using DelegateType = Delegate<Args...>;

    Event() : m_state(std::make_shared<State>()) {}
    ~Event() { m_state->destroyed = true; }
    Event(const Event&) = delete;
    Event& operator=(const Event&) = delete;

    // Appends a handler (also when an equal one is already held, as multicast delegates do).
    void Add(DelegateType handler) {
        if (handler) m_state->entries.push_back(std::make_shared<Entry>(Entry{std::move(handler), false}));
    }
    // Removes the most recently added handler equal to `handler`; no-op when none is held.
    void Remove(const DelegateType& handler) {
        auto& entries = m_state->entries;
        for (auto it = entries.rbegin(); it != entries.rend(); ++it) {
            if (!(*it)->removed && (*it)->handler == handler) {
                (*it)->removed = true;
                entries.erase(std::next(it).base());
                return;
            }
        }
    }
    Event& operator+=(DelegateType handler) {
        Add(std::move(handler));
        return *this;
    }
    Event& operator-=(const DelegateType& handler) {
        Remove(handler);
        return *this;
    }

    // Calls every handler held when the emission starts, in subscription order.
    void Invoke(Args... args) const {
        std::shared_ptr<State> state = m_state; // keeps the list alive if a handler destroys the event
        if (state->entries.empty()) return;
        std::vector<std::shared_ptr<Entry>> snapshot = state->entries;
        for (const auto& entry : snapshot) {
            if (state->destroyed) return;
            if (!entry->removed) entry->handler(args...);
        }
    }
    void operator()(Args... args) const { Invoke(args...); }

    void Clear() {
        for (auto& e : m_state->entries)
            e->removed = true;
        m_state->entries.clear();
    }
    size_t Count() const { return m_state->entries.size(); }
    bool Empty() const { return m_state->entries.empty(); }
    bool Contains(const DelegateType& handler) const {
        for (auto& e : m_state->entries)
            if (e->handler == handler) return true;
        return false;
    }

private:
    struct Entry {
        DelegateType handler;
        bool removed;
    };
    struct State {
        std::vector<std::shared_ptr<Entry>> entries;
        bool destroyed = false;
    };
    std::shared_ptr<State> m_state;
};

} // namespace Host
