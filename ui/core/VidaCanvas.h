#pragma once
// Marks the canvas the toolkit's elements belong to, with the camera that renders it.
// Requires a canvas on the same object (one is added when missing); `canvas` defaults to it.

#include "host/Component.h"
#include "host/render/Camera.h"
#include "host/ui/Canvas.h"

namespace Halcyra::UI {

class VidaCanvas : public Host::Component {
public:
    Host::Ref<Host::Camera> uiCamera; // renders the canvas; hit tests look through it (none: overlay)
    Host::Ref<Host::Canvas> canvas;   // the canvas itself

    void Awake() override;
};

} // namespace Halcyra::UI
