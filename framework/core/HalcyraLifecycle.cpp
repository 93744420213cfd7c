/*
 * Relays the frame tick to plain subscribers; the world reset clears them all, so each must
 * subscribe again afterwards.
 */
#include "framework/core/HalcyraLifecycle.h"

#include "host/Reflect.h"
#include "host/World.h"

namespace Halcyra {

namespace {
Host::WorldReset reset{"Halcyra.HalcyraLifecycle", [] { HalcyraLifecycle::Update.Clear(); }};
}

void HalcyraLifecycle::InvokeUpdate() {
    if (!Update.Empty()) Update.Invoke();
}

} // namespace Halcyra

HOST_REFLECT(Halcyra::HalcyraUpdate, "Halcyra.HalcyraUpdate", Host::Component) {}
