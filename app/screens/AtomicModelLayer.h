#pragma once
// The model toggle: switches the electrons between the Bohr rings and the quantum cloud and names the
// new model in a short tooltip. Its background and two icons follow the electron display preference,
// whoever changes it; the icon of the current model sits pressed.
//
// Lifecycle (on top of UILayer's):
//   Awake      takes its own image; subscribes OnElectronDisplayChanged (remove, then add)
//   Start      records the icons' resting positions (pressed: 8 px lower), then applies the mode
//   OnDestroy  unsubscribes
// Main thread only.

#include "app/screens/TooltipLayer.h"
#include "host/Math.h"
#include "host/ui/Graphic.h"
#include "ui/core/layers/UILayer.h"

#include <memory>

class AtomicModelLayer : public Halcyra::UI::UILayer {
public:
    // How far the icon of the current model sinks below its resting position.
    static constexpr float PRESSED_OFFSET = 8;

    // ---- authored -----------------------------------------------------------------------------------
    // The two model icons.
    Host::Ref<Host::Image> bohrImage;
    Host::Ref<Host::Image> quantumImage;
    // The messages naming each model.
    Host::Ref<TooltipLayer> bohrTooltip;
    Host::Ref<TooltipLayer> quantumTooltip;
    // The background while Bohr, and while Quantum is shown.
    std::shared_ptr<Host::Sprite> topSprite;
    std::shared_ptr<Host::Sprite> bottomSprite;

    // ---- run time -----------------------------------------------------------------------------------
    // The layer's own background image (taken at creation).
    Host::Ref<Host::Image> image;
    // The icons' resting and pressed anchored positions (taken before the first frame).
    Host::Vector2 bohrUpPosition{0, 0};
    Host::Vector2 bohrDownPosition{0, 0};
    Host::Vector2 quantumUpPosition{0, 0};
    Host::Vector2 quantumDownPosition{0, 0};

    // The toggle's tap action: switches to the other model, shows its tooltip, hides the other one
    // and gives the haptic tick.
    void Toggle();
    // Background sprite and icon positions for the current mode.
    void OnElectronDisplayChanged();

    void Awake() override;
    void Start() override;
    void OnDestroy() override;
};
