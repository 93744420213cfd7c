// The pointer event dispatcher, its input adapter and the standard button in the reflection
// registry (the canvas classes register in UIReflection.cpp).
#include "host/Reflect.h"
#include "host/ui/EventSystem.h"

using namespace Host;

HOST_REFLECT(EventSystem, "Host.EventSystem", Component) {}
HOST_REFLECT(StandaloneInputModule, "Host.StandaloneInputModule", Component) {}
HOST_REFLECT(Button, "Host.Button", Component) { c.Field("interactable", &Button::interactable); }
