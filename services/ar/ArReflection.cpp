// The AR service's components in the reflection registry, so scene files can hold them.
#include "host/Reflect.h"
#include "services/ar/ARCameraBackground.h"
#include "services/ar/ARCameraManager.h"
#include "services/ar/ARSession.h"
#include "services/ar/TrackedPoseDriver.h"

using namespace Services::Ar;

HOST_REFLECT(ARSession, "Services.Ar.ARSession", Host::Component) {}
HOST_REFLECT(ARCameraManager, "Services.Ar.ARCameraManager", Host::Component) {}
HOST_REFLECT(ARCameraBackground, "Services.Ar.ARCameraBackground", Host::Component) {}
HOST_REFLECT(TrackedPoseDriver, "Services.Ar.TrackedPoseDriver", Host::Component) {}
