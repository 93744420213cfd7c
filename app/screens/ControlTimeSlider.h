#pragma once
// The time slider: the thumb at the top of a vertical meter that the user drags to set the animation
// speed from 0 to 3. It snaps to 1 (with one haptic tick per stay near it), shows the value in a
// tooltip once the finger has moved past a dead zone, stores the factor when the contact ends, and a
// double tap resets it to 1. It drives the host's global time scale.
//
// The scene: the slider is the thumb, its parent the meter bar whose height shows the value, and the
// meter's parent the track whose height is the meter at value 3; the thumb's own height is the meter
// at value 0.
// Lifecycle (on top of UIInteractable's):
//   Awake      subscribes OnTimeFactorChanged (remove, then add); the parent becomes the meter
//   Start      min and max from the rects, then applies the current factor (and time scale)
//   OnDestroy  unsubscribes
// Taps and the tooltip run on real time, so they work while the time scale is 0. Main thread only.

#include "app/screens/TooltipLayer.h"
#include "services/text/TextGraphic.h"
#include "ui/core/UIInteractable.h"

class ControlTimeSlider : public Halcyra::UI::UIInteractable {
public:
    static constexpr float TIME_FACTOR_MAX = 3;
    // Longest contact that counts as a tap, and longest gap between the taps of a double tap.
    static constexpr float TAP_THRESHOLD_SECONDS = 0.25f;
    static constexpr float DOUBLE_TAP_THRESHOLD_SECONDS = 0.5f;
    // Screen pixels a contact moves before the value tooltip shows.
    static constexpr float INTERACTION_DEADZONE_PIXELS = 16;
    // Values strictly inside this band snap to 1.
    static constexpr float SNAP_LOW = 0.9f;
    static constexpr float SNAP_HIGH = 1.1f;

    // ---- authored -----------------------------------------------------------------------------------
    // Shows the value while dragging.
    Host::Ref<TooltipLayer> tooltipLayer;
    // The value text ("{0:F1}").
    Host::Ref<Services::Text::TextGraphic> tooltipText;

    // ---- run time -----------------------------------------------------------------------------------
    // The meter bar (the slider's parent).
    Host::Ref<Host::RectTransform> meterTransform;
    float size = 0;        // current meter height, canvas units
    float offset = 0;      // meter height when the current contact began
    float min = 0;         // meter height at value 0
    float max = 0;         // meter height at value 3
    float value = 1;       // current factor, 0 to 3
    float start = 0;       // real time when the current contact began
    float lastTap = 0;     // real time of the last single tap, 0 after a reset
    bool vibrated = false; // the snap tick was given for the current stay near 1

    // Takes the preference's factor as the value and time scale, and moves the thumb.
    void OnTimeFactorChanged();
    // Meter height for the current value.
    void UpdateThumbPosition();
    // Drags and taps of every contact that began on the slider, wherever it is now.
    void OnInteraction(std::span<const bool> contains,
                       const Halcyra::Input::Interactions& interactions) override;

    void Awake() override;
    void Start() override;
    void OnDestroy() override;

private:
    void Drag(const Halcyra::Input::Interaction& interaction);
    void Release(float now);
    void ResetToOne();
    void ShowTimeScale();
    float CanvasScaleFactor() const;
};
