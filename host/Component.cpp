#include "host/Component.h"

#include "host/Lifecycle.h"
#include "host/Transform.h"

#include <cxxabi.h>

namespace Host {

Component::~Component() {
    Lifecycle::ComponentGone();
}

Transform* Component::transform() const {
    return m_object->transform();
}

void Component::setEnabled(bool enabled) {
    if (m_enabled == enabled) return;
    m_enabled = enabled;
    if (!m_object->scene() || !m_object->activeInHierarchy()) return;
    if (enabled) {
        if (!m_awoken)
            Lifecycle::Wake(this);
        else
            Lifecycle::Enable(this);
    } else {
        Lifecycle::Disable(this);
    }
}

bool Component::isActiveAndEnabled() const {
    return m_enabled && m_object->activeInHierarchy();
}

std::string Component::ClassName() const {
    int status = 0;
    char* name = abi::__cxa_demangle(typeid(*this).name(), nullptr, nullptr, &status);
    std::string out = status == 0 && name ? name : typeid(*this).name();
    std::free(name);
    for (size_t at; (at = out.find("::")) != std::string::npos;)
        out.replace(at, 2, ".");
    return out;
}

} // namespace Host
