// Registration of the module base with the reflection registry (scene files name modules by class).
#include "framework/core/HalcyraEngineCore.h"
#include "framework/core/HalcyraModuleBase.h"
#include "host/Reflect.h"

HOST_REFLECT(Halcyra::HalcyraModuleBase, "Halcyra.HalcyraModuleBase", Host::Component) {
    c.Field("Engine", &Halcyra::HalcyraModuleBase::Engine);
}
