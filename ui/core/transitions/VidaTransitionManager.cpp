/*
 * Hands itself to the existing transitions at module initialisation, then passes each frame's
 * unscaled time on to whichever of them have subscribed to Tick.
 */
#include "ui/core/transitions/VidaTransitionManager.h"

#include "framework/core/ModuleRegistry.h"
#include "host/Reflect.h"
#include "host/Scene.h"
#include "host/Time.h"
#include "ui/core/transitions/VidaTransitionBase.h"

HALCYRA_REGISTER_MODULE(Halcyra::UI::VidaTransitionManager, Halcyra::ModuleOrder::VidaTransitionManager);

HOST_REFLECT(Halcyra::UI::VidaTransitionManager, "Halcyra.UI.VidaTransitionManager",
             Halcyra::HalcyraModuleBase) {}

namespace Halcyra::UI {

void VidaTransitionManager::InitializeModule() {
    // The list is a copy, so a transition created during this loop is not initialised by it.
    for (VidaTransitionBase* transition : VidaTransitionBase::AllTransitions())
        transition->Initialize(this);
}

void VidaTransitionManager::Update() {
    Tick(Host::Time::unscaledDeltaTime);
}

VidaTransitionManager* VidaTransitionManager::Find() {
    return Host::Scene::Active().FindObjectOfType<VidaTransitionManager>(true);
}

} // namespace Halcyra::UI
