/*
 * Deactivates its own scene object when the component awakes.
 */
#include "app/screens/HideOnPublish.h"

#include "host/Reflect.h"

void HideOnPublish::Awake() {
    sceneObject()->SetActive(false);
}

HOST_REFLECT(HideOnPublish, "HideOnPublish", Host::Component) {}
