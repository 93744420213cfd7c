/*
 * Gives each object its number and clears its shared handle when it is destroyed.
 */
#include "host/Object.h"

#include <atomic>

namespace Host {

namespace {
std::atomic<int> nextInstanceId{1};
}

Object::Object() : m_handle(std::make_shared<Object*>(this)), m_instanceId(nextInstanceId++) {}

Object::~Object() {
    *m_handle = nullptr;
}

} // namespace Host
