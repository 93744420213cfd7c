/*
 * Handles the remove-all press and keeps the button's functional state in step with the atom
 * registry. A press tests the registry, clears it if it holds atoms, swaps the two readouts and
 * ends with a vibration. The press code does not touch the button: that is left to
 * OnNumAtomsChanged, which the registry's event calls.
 */
#include "app/screens/RemoveAllButtonController.h"

#include "app/scene/AppManager.h"
#include "app/scene/AtomManager.h"
#include "host/Log.h"
#include "host/Reflect.h"
#include "host/SceneObject.h"

namespace {
// A missing readout to show is logged, yet the other one is still popped, so an outdated message
// does not stay up.
void Swap(RemoveAllButtonController& controller, const Host::Ref<TooltipLayer>& shown,
          const Host::Ref<TooltipLayer>& hidden) {
    if (shown)
        shown->Push(true, false);
    else
        Host::Log::Warning("RemoveAllButtonController: " + controller.sceneObject()->Path() +
                           " has no readout to show");
    if (hidden) hidden->Pop(true);
}
} // namespace

void RemoveAllButtonController::OnRemoveAllPressed() {
    // Tested before RemoveAll, since afterwards both cases would look alike.
    if (AtomManager::GetAtoms().empty()) {
        Swap(*this, neutralReadoutLayer, positiveReadoutLayer);
    } else {
        AtomManager::RemoveAll();
        Swap(*this, positiveReadoutLayer, neutralReadoutLayer);
    }
    AppManager::VibrateSubtle();
}

void RemoveAllButtonController::OnNumAtomsChanged() {
    if (button)
        button->SetFunctional(!AtomManager::GetAtoms().empty());
    else
        Host::Log::Warning("RemoveAllButtonController: " + sceneObject()->Path() + " has no button");
}

void RemoveAllButtonController::Awake() {
    AtomManager::OnNumAtomsChanged -= Host::Delegate<>(this, &RemoveAllButtonController::OnNumAtomsChanged);
    AtomManager::OnNumAtomsChanged += Host::Delegate<>(this, &RemoveAllButtonController::OnNumAtomsChanged);
}

void RemoveAllButtonController::Start() {
    // The event reports only later changes, so the starting count is read here.
    OnNumAtomsChanged();
}

void RemoveAllButtonController::OnDestroy() {
    // The registry's event is static and outlives this controller.
    AtomManager::OnNumAtomsChanged -= Host::Delegate<>(this, &RemoveAllButtonController::OnNumAtomsChanged);
}

HOST_REFLECT(RemoveAllButtonController, "RemoveAllButtonController", Host::Component) {
    c.Field("button", &RemoveAllButtonController::button);
    c.Field("neutralReadoutLayer", &RemoveAllButtonController::neutralReadoutLayer);
    c.Field("positiveReadoutLayer", &RemoveAllButtonController::positiveReadoutLayer);
    c.Method("OnRemoveAllPressed", &RemoveAllButtonController::OnRemoveAllPressed);
    c.Method("OnNumAtomsChanged", &RemoveAllButtonController::OnNumAtomsChanged);
}
