#pragma once
// A layer that turns contacts on itself into camera navigation: one finger pans a target transform;
// two fingers pinch-zoom a set of orthographic cameras and, at the same time, twist a camera about
// the world's up axis around the point between the fingers. Only contacts that began on the layer
// itself count (not those on an element inside it).
//
// On the desktop the mouse is a finger, so dragging pans; the wheel zooms (a notch away from the
// user zooms in as spreading two fingers by WHEEL_PIXELS does) and ctrl + wheel twists
// (WHEEL_DEGREES per notch, a notch away turning as a counter-clockwise twist does), both about the
// pointer and only while it is over the layer.
//
// Lifecycle (on top of UILayer's):
//   Start   logs an error when there is no zoom target (panning then counts as at size 5)
//   Update  the wheel

#include "host/Event.h"
#include "host/render/Camera.h"
#include "ui/core/layers/UILayer.h"

#include <cstdint>
#include <map>
#include <string_view>
#include <vector>

namespace Halcyra::UI {

class ScrubbingLayer : public UILayer {
public:
    enum class Gesture : int32_t { None = 0, Pan = 1, RotateZoom = 2 };

    static constexpr float ZOOM_OUT_MAX = 10; // largest orthographic size
    static constexpr float ZOOM_IN_MAX = 2;   // smallest orthographic size
    // Desktop mapping of one wheel notch: a finger spread of this many pixels, a twist of these degrees.
    static constexpr float WHEEL_PIXELS = 4;
    static constexpr float WHEEL_DEGREES = 15;
    static const std::map<std::string_view, std::string_view>& Tooltips();

    // Raised after the zoom targets' size changed.
    Host::Event<> OnZoomChanged;

    // ---- settings (stored, set in the scene) ------------------------------------------------------
    Host::Ref<Host::Transform> panTarget;
    std::vector<Host::Ref<Host::Camera>> zoomTargets; // the first one's size also scales panning
    Host::Ref<Host::Camera> rotateTarget;

    Gesture gesture() const { return m_gesture; }
    float previousDistance() const { return m_previousDistance; }

    void Start() override;
    void Update() override;
    void OnInteraction(std::span<const bool> contains, const Input::Interactions& interactions) override;

private:
    friend struct ScrubbingLayerFields;
    Host::Camera* FirstZoomTarget() const;
    // Sets the zoom targets' size to `size` clamped to the limits; raises OnZoomChanged on a change.
    void Zoom(float size);
    // Turns the rotate target about the world up axis through the world point under `screenPoint`.
    void Twist(Host::Vector2 screenPoint, float degrees);
    void Pan(const Input::Interaction& finger);
    float CanvasScale() const;

    Gesture m_gesture = Gesture::None;
    float m_previousDistance = 0;
};

} // namespace Halcyra::UI
