/*
 * On waking, looks for a canvas on its own object, adds one if there is none, and adopts it unless
 * `canvas` was already assigned.
 */
#include "ui/core/VidaCanvas.h"

#include "host/Reflect.h"

namespace Halcyra::UI {

void VidaCanvas::Awake() {
    auto* own = GetComponent<Host::Canvas>();
    if (!own) own = sceneObject()->AddComponent<Host::Canvas>();
    if (!canvas) canvas = own;
}

} // namespace Halcyra::UI

HOST_REFLECT(Halcyra::UI::VidaCanvas, "Halcyra.UI.VidaCanvas", Host::Component) {
    c.Field("uiCamera", &Halcyra::UI::VidaCanvas::uiCamera);
    c.Field("canvas", &Halcyra::UI::VidaCanvas::canvas);
}
