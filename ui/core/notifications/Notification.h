#pragma once
// A banner shown by a NotificationLayer: its own scene object (authored from the banner template in
// content/scenes/NotificationBanner.json), with a priority class and a lifespan.
//
// Ids come from one class-wide counter starting at 0; after the largest int32 it wraps to the
// smallest, so the largest is never handed out. At creation (Awake) the banner takes its id, the
// game time as its timestamp, and moves below its anchor, centred on the screen's width, so it
// starts out of sight. The layer moves it from then on; the creator owns the scene object.

#include "host/Component.h"
#include "host/ui/RectTransform.h"

#include <cstdint>

class Notification : public Host::Component {
public:
    // Higher is more urgent.
    enum class Type : int32_t { Status = 0, Tip = 1, Warning = 2, Immediate = 3 };

    Type type = Type::Status;
    // Seconds still to show; counts down while the banner is the layer's current one. Zero or
    // below never counts down: the banner stays until removed. Exactly -1 (or any negative value
    // when pre-empted) makes it permanent: it waits in the queue instead of being dropped.
    float lifespan = -1;

    int32_t id() const { return m_id; }
    float timestamp() const { return m_timestamp; }
    Host::RectTransform* rectTransform() const { return m_rectTransform.get(); }

    // Queue order: negative when this sorts first. Higher type first, then the older one; equal
    // type and timestamp compare equal. Against none (or a destroyed banner) -1.
    int CompareTo(const Notification* other) const;

    void Awake() override;

    // The id the next banner takes; tests start the counter where they need it.
    static void SetNextId(int32_t next);

private:
    int32_t m_id = 0;
    float m_timestamp = 0;
    Host::Ref<Host::RectTransform> m_rectTransform;
};
