/*
 * Works as a small state machine that Update advances. AddNotification and RemoveNotification
 * mostly just edit the queue and flip m_showing; the slide, the letting go and the promotion of
 * the next banner follow in later frames. m_lerp carries the slide from frame to frame, and
 * m_hadCurrent tells a slot emptied on purpose from one whose banner was destroyed elsewhere.
 */
#include "ui/core/notifications/NotificationLayer.h"

#include "host/Reflect.h"
#include "host/Time.h"

#include <algorithm>

namespace {

// A banner is permanent for pre-emption when its lifespan is negative.
bool Permanent(const Notification& n) {
    // A lifespan of 0 does not count down in Update either, but it is not permanent here, so such
    // a banner is not requeued when pre-empted.
    return n.lifespan < 0;
}

} // namespace

std::vector<Notification*> NotificationLayer::queue() const {
    std::vector<Notification*> out;
    for (const auto& n : m_queue)
        if (n) out.push_back(n.get());
    return out;
}

void NotificationLayer::ForgetDestroyedCurrent() {
    // A destroyed banner leaves m_current empty while m_hadCurrent is still set.
    if (!m_hadCurrent || m_current) return;
    m_hadCurrent = false;
    m_showing = false;
    m_lerp = 0;
}

void NotificationLayer::AddNotification(Notification* n) {
    if (!n) return;
    // Must run before the slot is reused: with m_lerp left at 1, Update would take the new banner
    // for fully shown and never place it.
    ForgetDestroyedCurrent();
    Notification* shown = m_current.get();
    if (!shown) {
        m_current = n;
        m_hadCurrent = true;
        m_showing = true;
        return;
    }
    if (n->type > shown->type) {
        // Inserted before the new banner, so the queue becomes new, shown, rest. A banner already
        // sliding out is not requeued: it has ended, or an earlier pre-emption has already queued
        // it.
        if (Permanent(*shown) && m_showing) m_queue.insert(m_queue.begin(), Host::Ref<Notification>(shown));
        m_queue.insert(m_queue.begin(), Host::Ref<Notification>(n));
        m_showing = false;
        return;
    }
    if (n->lifespan == -1) {
        m_queue.emplace_back(n);
        std::stable_sort(m_queue.begin(), m_queue.end(),
                         [](const auto& a, const auto& b) { return a ? a->CompareTo(b.get()) < 0 : false; });
    }
}

bool NotificationLayer::HasNotification(int32_t id) const {
    if (m_current && m_current->id() == id) return true;
    return std::any_of(m_queue.begin(), m_queue.end(), [&](const auto& n) { return n && n->id() == id; });
}

void NotificationLayer::RemoveNotification(int32_t id) {
    if (m_current && m_current->id() == id) {
        // The banner stays in m_current until its slide ends, so HasNotification still finds it
        // meanwhile.
        m_showing = false;
        return;
    }
    auto it = std::find_if(m_queue.begin(), m_queue.end(), [&](const auto& n) { return n && n->id() == id; });
    if (it != m_queue.end()) m_queue.erase(it);
}

bool NotificationLayer::IsShowingNotification() const {
    return m_current || std::any_of(m_queue.begin(), m_queue.end(), [](const auto& n) { return bool(n); });
}

void NotificationLayer::Awake() {
    UILayer::Awake();
    m_showing = false;
    m_interpolator = std::make_shared<Halcyra::DecelerateInterpolator>();
}

void NotificationLayer::PlaceCurrent() {
    Notification* n = m_current.get();
    Host::RectTransform* rect = n ? n->rectTransform() : nullptr;
    if (!rect) return;
    float t = std::clamp(m_interpolator ? m_interpolator->Interpolate(m_lerp) : m_lerp, 0.0f, 1.0f);
    rect->setAnchoredPosition(hidePosition + (showPosition - hidePosition) * t);
}

void NotificationLayer::Update() {
    UILayer::Update();
    ForgetDestroyedCurrent();
    float dt = Host::Time::unscaledDeltaTime;
    // A lifespan that lands on exactly 0 ends too: zero would otherwise mean "stays until removed".
    if (Notification* n = m_current.get(); n && n->lifespan > 0) {
        n->lifespan -= dt;
        if (n->lifespan <= 0) m_showing = false;
    }
    if (m_showing) {
        if (m_lerp >= 1) return;
        // With dt = 0.05 each frame adds 0.2, so a full slide takes about five frames.
        m_lerp = std::min(1.0f, m_lerp + 4 * dt);
        PlaceCurrent();
    } else if (m_lerp > 0) {
        // May pass below 0 (0.1 becomes -0.1 at dt = 0.05); PlaceCurrent clamps the eased result,
        // and the next frame takes the branch that lets the banner go.
        m_lerp -= 4 * dt;
        PlaceCurrent();
    } else {
        m_current = nullptr;
        m_hadCurrent = false;
        while (!m_queue.empty()) {
            // Copied out first, because the erase destroys the queue's own reference.
            Host::Ref<Notification> next = m_queue.front();
            m_queue.erase(m_queue.begin());
            if (!next) continue; // destroyed while it waited
            m_current = next;
            m_hadCurrent = true;
            m_showing = true;
            break;
        }
    }
}

HOST_REFLECT(NotificationLayer, "NotificationLayer", Halcyra::UI::UILayer) {
    c.Field("showPosition", &NotificationLayer::showPosition);
    c.Field("hidePosition", &NotificationLayer::hidePosition);
}
