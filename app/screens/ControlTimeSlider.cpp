/*
 * Turns drags on a meter's thumb into the animation speed. OnInteraction hands each event of a
 * contact to Drag, which updates height, value and time scale at once; when the contact ends,
 * Release stores the value in the preference and checks for a double tap. Changes of the
 * preference arrive through OnTimeFactorChanged, which overwrites value and time scale. Height and
 * value are two forms of the same state, tied together by the min and max that Start measures.
 */
#include "app/screens/ControlTimeSlider.h"

#include "app/scene/AppManager.h"
#include "app/scene/PreferenceManager.h"
#include "host/Format.h"
#include "host/Log.h"
#include "host/Reflect.h"
#include "host/SceneObject.h"
#include "host/Time.h"

#include <algorithm>

#include <glm/geometric.hpp>

using Halcyra::Input::Interaction;

namespace {

float Now() {
    return Host::Time::realtimeSinceStartup();
}

// A missing rect counts as height 0, so a missing track ends up in Start's "no room to slide"
// error.
float Height(const Host::RectTransform* rect) {
    return rect ? rect->rect().height : 0;
}

} // namespace

// ---- value and thumb -----------------------------------------------------------------------------------

void ControlTimeSlider::OnTimeFactorChanged() {
    value = PreferenceManager::timeFactor;
    Host::Time::timeScale = value;
    UpdateThumbPosition();
}

void ControlTimeSlider::UpdateThumbPosition() {
    // Linear between the two heights: with min 60 and max 360, value 1 gives 60 + 1/3 * 300 = 160.
    size = min + value / TIME_FACTOR_MAX * (max - min);
    if (meterTransform) meterTransform->SetSizeWithCurrentAnchors(Host::RectTransform::Axis::Vertical, size);
}

void ControlTimeSlider::ShowTimeScale() {
    if (tooltipText) tooltipText->SetText(Host::Format("{0:F1}", Host::Time::timeScale));
}

float ControlTimeSlider::CanvasScaleFactor() const {
    Host::Canvas* c = canvas();
    // Falls back to 1 without a canvas or a positive scale, because Drag divides by the result.
    return c && c->scaleFactor > 0 ? c->scaleFactor : 1;
}

// ---- contacts --------------------------------------------------------------------------------------------

void ControlTimeSlider::OnInteraction(std::span<const bool> contains,
                                      const Halcyra::Input::Interactions& interactions) {
    UIInteractable::OnInteraction(contains, interactions);
    for (const Halcyra::Input::InteractionPtr& interaction : interactions) {
        if (!interaction || interaction->selection != static_cast<Halcyra::Input::IInteractionTarget*>(this))
            continue;
        // Before Release, so that the last position of an ending contact is part of the value that
        // gets stored.
        Drag(*interaction);
        if (interaction->phase == Interaction::Phase::Ended ||
            interaction->phase == Interaction::Phase::Canceled)
            Release(Now());
    }
}

void ControlTimeSlider::Drag(const Interaction& interaction) {
    if (interaction.phase == Interaction::Phase::Began) {
        // The height at the start stays the base for the whole contact.
        offset = size;
        // Counts as already given, so touching a thumb that rests at 1 makes no tick. Outside the
        // snap band the flag is cleared further down in this same call.
        vibrated = true;
        start = Now();
    }
    Host::Vector2 moved = interaction.pixelCoordinates - interaction.pixelOrigin;
    if (glm::length(moved) > INTERACTION_DEADZONE_PIXELS && tooltipLayer) tooltipLayer->Push(true, false);

    // A meter without room (broken rects, reported at start) keeps its value.
    if (max > min) {
        // Uses the whole travel since the contact began, not the step since the last event.
        // Snapping rewrites size, so adding steps to size would hold the thumb at 1 during a slow
        // drag. Pixels are converted to canvas units: from height 160, 60 pixels up at scale 2 add
        // 30, and with min 60 and max 360 the value is (190 - 60) / 300 * 3 = 1.3.
        size = std::clamp(offset + moved.y / CanvasScaleFactor(), min, max);
        value = (size - min) / (max - min) * TIME_FACTOR_MAX;
    }
    // On the same meter, height 168 means 1.08 and snaps to 1. The tick comes once on entering the
    // band, and leaving the band arms it again.
    if (value > SNAP_LOW && value < SNAP_HIGH) {
        value = 1;
        if (!vibrated) {
            AppManager::VibrateSubtle();
            vibrated = true;
        }
    } else {
        vibrated = false;
    }
    // Recomputes the height from the value, which puts a snapped thumb exactly at 1.
    UpdateThumbPosition();
    Host::Time::timeScale = value;
    ShowTimeScale();
}

void ControlTimeSlider::Release(float now) {
    if (tooltipLayer) tooltipLayer->Pop(true);
    PreferenceManager::SetTimeFactor(value);
    // A longer contact is a hold or a drag: its value is stored, but lastTap stays as it was.
    if (now - start >= TAP_THRESHOLD_SECONDS) return;
    // Taps released at 10.0 s and 10.3 s make a pair and reset the value. With the second at 10.6
    // s, it becomes the first tap of a possible new pair instead.
    if (now - lastTap < DOUBLE_TAP_THRESHOLD_SECONDS) {
        if (value != 1) ResetToOne();
    } else {
        lastTap = now;
    }
}

void ControlTimeSlider::ResetToOne() {
    value = 1;
    PreferenceManager::SetTimeFactor(1);
    AppManager::VibrateSubtle();
    Host::Time::timeScale = 1;
    // Forgets the first tap, so that a third quick tap does not pair with it.
    lastTap = 0;
    ShowTimeScale();
    if (tooltipLayer) tooltipLayer->PushAndPop();
}

// ---- lifecycle -----------------------------------------------------------------------------------------

void ControlTimeSlider::Awake() {
    UIInteractable::Awake();
    PreferenceManager::OnTimeFactorChanged -= Host::Delegate<>(this, &ControlTimeSlider::OnTimeFactorChanged);
    PreferenceManager::OnTimeFactorChanged += Host::Delegate<>(this, &ControlTimeSlider::OnTimeFactorChanged);
    Host::Transform* parent = transform()->parent();
    meterTransform =
        Host::Ref<Host::RectTransform>(parent ? dynamic_cast<Host::RectTransform*>(parent) : nullptr);
    if (!meterTransform)
        Host::Log::Error("ControlTimeSlider: " + sceneObject()->Path() + " has no meter (a rect parent)");
}

void ControlTimeSlider::Start() {
    UIInteractable::Start();
    // Both heights must be known before OnTimeFactorChanged below, which computes the thumb
    // position from them.
    min = Height(rectTransform());
    Host::Transform* track = meterTransform ? meterTransform->parent() : nullptr;
    max = Height(track ? dynamic_cast<Host::RectTransform*>(track) : nullptr);
    if (max <= min)
        Host::Log::Error("ControlTimeSlider: " + sceneObject()->Path() +
                         " has no room to slide: the track (" + Host::Format("{0}", max) +
                         ") is not taller than the thumb (" + Host::Format("{0}", min) + ")");
    if (!tooltipLayer)
        Host::Log::Warning("ControlTimeSlider: " + sceneObject()->Path() + " has no tooltip layer");
    size = min;
    OnTimeFactorChanged();
}

void ControlTimeSlider::OnDestroy() {
    PreferenceManager::OnTimeFactorChanged -= Host::Delegate<>(this, &ControlTimeSlider::OnTimeFactorChanged);
    UIInteractable::OnDestroy();
}

HOST_REFLECT(ControlTimeSlider, "ControlTimeSlider", Halcyra::UI::UIInteractable) {
    using S = ControlTimeSlider;
    using Host::Reflect::NotStored;
    c.Field("tooltipLayer", &S::tooltipLayer);
    c.Field("tooltipText", &S::tooltipText);
    // Contact state and measurements, not stored: they are rebuilt at run time.
    c.Field("meterTransform", &S::meterTransform, NotStored);
    c.Field("size", &S::size, NotStored);
    c.Field("offset", &S::offset, NotStored);
    c.Field("min", &S::min, NotStored);
    c.Field("max", &S::max, NotStored);
    c.Field("value", &S::value, NotStored);
    c.Field("start", &S::start, NotStored);
    c.Field("lastTap", &S::lastTap, NotStored);
    c.Field("vibrated", &S::vibrated, NotStored);
    c.Method("OnTimeFactorChanged", &S::OnTimeFactorChanged);
    c.Method("UpdateThumbPosition", &S::UpdateThumbPosition);
}
