#pragma once
// Brings a layer in and out through a ripple: every graphic on the owner and below it draws
// with one shared material of the "UIRipple" shader, whose ring the transition drives from the
// point the pointer last touched (the screen centre until then). A graphic counts when it is
// active within the layer; the layer itself may be inactive when the transition is initialised.
//
// Shader properties: _Count (waves in the ring, 3), _Ripple (x, y: centre in screen pixels) and
// _Lerp (1 fully out, 0 fully in). Text graphics keep their own material: their glyphs need the
// text shader, so they fade with the layer's other transitions only.

#include "host/render/Material.h"
#include "ui/core/transitions/VidaTransitionBase.h"

#include <memory>

namespace Halcyra::UI {

class VidaTransitionRipple : public VidaTransitionBase {
public:
    // Made by Initialize; none when the shader is missing.
    std::shared_ptr<Host::Material> material;

    void Initialize(VidaTransitionManager* transitionManager) override;

protected:
    void OnBeginTransitionIn(bool fromFullOut) override;
    void OnTransitionIn(float lerp) override;
    void OnEndTransitionIn(float lerp) override;
    void OnBeginTransitionOut(bool fromFullIn) override;
    void OnTransitionOut(float lerp) override;
    void OnEndTransitionOut(float lerp) override;

private:
    void UpdateCentre();
    void SetLerp(float value);
};

} // namespace Halcyra::UI
