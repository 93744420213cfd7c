/*
 * Keeps one table of named values and one id counter for all callers. The constructor checks the
 * table, takes the next id and stores a copy of the finished value, so between resets no two names
 * are given the same id.
 */
#include "framework/utilities/DynamicEnum.h"

#include "host/World.h"

#include <memory>
#include <stdexcept>

namespace {

struct State {
    std::unique_ptr<std::map<std::string, DynamicEnum>> list;
    int uid = 0;
};

State& state() {
    static State s;
    return s;
}

Host::WorldReset reset{"DynamicEnum", [] { state() = State{}; }};

std::map<std::string, DynamicEnum>& List() {
    State& s = state();
    if (!s.list) s.list = std::make_unique<std::map<std::string, DynamicEnum>>();
    return *s.list;
}

} // namespace

DynamicEnum::DynamicEnum(std::string name) : m_name(std::move(name)) {
    auto& list = List();
    if (list.contains(m_name)) throw std::invalid_argument("DynamicEnum '" + m_name + "' exists already");
    m_id = state().uid++;
    // Copies this object, so name and id must both be set before.
    list.emplace(m_name, *this);
}

const std::map<std::string, DynamicEnum>& DynamicEnum::DynamicEnumList() {
    return List();
}

int DynamicEnum::UID() {
    return state().uid;
}
