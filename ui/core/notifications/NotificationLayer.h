#pragma once
// A layer that shows one Notification at a time and keeps the others waiting, most urgent first and
// then oldest first. A more urgent banner pre-empts the one on screen; a permanent banner pushed
// aside waits at the front of the queue and comes back after it.
//
// Each frame (Update, on unscaled time): the current banner's lifespan counts down (ending it hides
// the banner), then the current banner slides towards showPosition or hidePosition at 4 units of
// progress a second (0.25 s a slide, eased by the layer's DecelerateInterpolator); once hidden it
// is let go, and one frame later the queue's front becomes current. The layer moves its banners but
// never destroys them; a banner destroyed by its creator is let go at once.
// Main thread only.

#include "ui/core/layers/UILayer.h"
#include "ui/core/notifications/Notification.h"

#include "framework/interpolators/Interpolators.h"
#include "host/Math.h"

#include <cstdint>
#include <memory>
#include <vector>

class NotificationLayer : public Halcyra::UI::UILayer {
public:
    // Anchored positions of a fully shown and a hidden banner (scene editor).
    Host::Vector2 showPosition{0, 0};
    Host::Vector2 hidePosition{0, 0};

    Notification* current() const { return m_current.get(); }
    // True while the current banner is (or is becoming) fully shown.
    bool showing() const { return m_showing; }
    // Slide progress: 0 hidden, 1 shown.
    float lerp() const { return m_lerp; }
    // Waiting banners, front first.
    std::vector<Notification*> queue() const;

    // No current banner: it becomes current at once. More urgent than the current one: it goes
    // next, the current one slides out (and waits to come back when it is permanent and was
    // showing). Otherwise it waits in the queue when its lifespan is exactly -1, else it is dropped.
    void AddNotification(Notification* notification);
    bool HasNotification(int32_t id) const;
    // The current banner slides out, or a waiting one leaves the queue; an unknown id changes nothing.
    void RemoveNotification(int32_t id);
    // A banner is current or waiting.
    bool IsShowingNotification() const;

    void Awake() override;
    void Update() override;

private:
    void PlaceCurrent();
    // A banner whose scene object its creator destroyed is let go.
    void ForgetDestroyedCurrent();

    Host::Ref<Notification> m_current;
    bool m_hadCurrent = false;
    bool m_showing = false;
    std::vector<Host::Ref<Notification>> m_queue;
    std::shared_ptr<Halcyra::DecelerateInterpolator> m_interpolator;
    float m_lerp = 0;
};
