/*
 * Turns changes of the enabled flag into lifecycle calls, made only while the object is in a scene
 * and active in the hierarchy.
 */
#include "host/Component.h"

#include "host/Lifecycle.h"
#include "host/Transform.h"
#include "host/TypeName.h"

namespace Host {

Component::~Component() {
    Lifecycle::ComponentGone();
}

void Component::setEnabled(bool enabled) {
    if (m_enabled == enabled) return;
    m_enabled = enabled;
    if (!m_object->scene() || !m_object->activeInHierarchy()) return;
    if (enabled) {
        // Enabled on an active object without having been awoken, it goes through Wake instead.
        if (!m_awoken)
            Lifecycle::Wake(this);
        else
            Lifecycle::Enable(this);
    } else {
        Lifecycle::Disable(this);
    }
}

std::string Component::ClassName() const {
    return DottedTypeName(typeid(*this));
}

} // namespace Host
