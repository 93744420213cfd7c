/*
 * Places its object along the camera ray under the pointer on each update while a touch or mouse
 * button is held.
 */
#include "app/scene/PointerChaseTarget.h"

#include "host/Reflect.h"
#include "host/Transform.h"
#include "host/input/Input.h"
#include "host/render/Camera.h"

void PointerChaseTarget::Update() {
    Host::Camera* camera = Host::Camera::main();
    if (!camera) return;
    Host::Vector2 pointer;
    // A touch takes precedence over the mouse; with neither, the return below leaves the position
    // alone.
    if (Host::Input::touchCount() > 0)
        pointer = Host::Input::GetTouch(0).position;
    else if (Host::Input::GetMouseButton(0))
        pointer = Host::Input::mousePosition();
    else
        return;
    Host::Ray ray = camera->ScreenPointToRay(pointer);
    transform()->setPosition(ray.origin + ray.direction * distance);
}

HOST_REFLECT(PointerChaseTarget, "PointerChaseTarget", Host::Component) {
    c.Field("distance", &PointerChaseTarget::distance);
}
