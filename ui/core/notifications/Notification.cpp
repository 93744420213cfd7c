/*
 * Stamps each banner with an id, time and start position on waking, and orders banners by type,
 * then age.
 */
#include "ui/core/notifications/Notification.h"

#include "host/Reflect.h"
#include "host/Screen.h"
#include "host/Time.h"
#include "host/World.h"

#include <limits>

namespace {

int32_t indexer = 0;

Host::WorldReset reset{"Notification", [] { indexer = 0; }};

} // namespace

void Notification::SetNextId(int32_t next) {
    indexer = next;
}

int Notification::CompareTo(const Notification* other) const {
    if (!other) return -1;
    // Warning (2) against Tip (1) gives -1 whatever their timestamps.
    if (type != other->type) return type > other->type ? -1 : 1;
    if (m_timestamp != other->m_timestamp) return m_timestamp < other->m_timestamp ? -1 : 1;
    return 0;
}

void Notification::Awake() {
    // Wrapping before the increment avoids signed overflow: at 2147483647 the banner takes
    // -2147483648.
    if (indexer == std::numeric_limits<int32_t>::max()) indexer = std::numeric_limits<int32_t>::min();
    m_id = indexer++;
    m_timestamp = Host::Time::time;
    // The cast gives null for any other transform, and positioning is then skipped.
    m_rectTransform = dynamic_cast<Host::RectTransform*>(transform());
    if (Host::RectTransform* rect = m_rectTransform.get())
        rect->setAnchoredPosition({Host::Screen::width * 0.5f, -rect->rect().height});
}

HOST_REFLECT(Notification, "Notification", Host::Component) {
    c.Field("type", &Notification::type);
    c.Field("lifespan", &Notification::lifespan);
}
