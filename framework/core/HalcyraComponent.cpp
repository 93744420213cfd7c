/*
 * At start, a component looks up the scene's engine core, keeps it in Engine and registers itself
 * for module services.
 */
#include "framework/core/HalcyraComponent.h"

#include "framework/core/HalcyraEngineCore.h"
#include "framework/log/LogManager.h"
#include "host/Reflect.h"
#include "host/Scene.h"

namespace Halcyra {

void HalcyraComponent::Start() {
    Engine = Host::Scene::Active().FindObjectOfType<HalcyraEngineCore>();
    if (!Engine) {
        HLOG_ERROR("{0} on \"{1}\" found no HalcyraEngineCore in the scene; it gets no module services",
                   ClassName(), sceneObject()->name());
        // Engine stays null on this path, so derived code must check it before use.
        return;
    }
    Engine->RegisterForServices(this);
}

} // namespace Halcyra

HOST_REFLECT(Halcyra::HalcyraComponent, "Halcyra.HalcyraComponent", Host::Component) {}
