/*
 * Decides what a press of the add button opens and keeps the button's look in step with the number
 * of atoms. Both OnPress and OnNumAtomsChanged ask RoomIsFull, so the look and the action follow
 * the same limit.
 */
#include "app/screens/AddButtonController.h"

#include "app/scene/AppManager.h"
#include "app/scene/AtomManager.h"
#include "host/Log.h"
#include "host/Reflect.h"
#include "host/SceneObject.h"

namespace {
bool RoomIsFull() {
    // Full from the limit upwards: seven atoms leave room, eight do not.
    return AtomManager::GetAtoms().size() >= static_cast<size_t>(AtomManager::MAX_ATOMS);
}
} // namespace

void AddButtonController::OnPress() {
    if (RoomIsFull()) {
        if (tooltipLayer)
            tooltipLayer->Push(true, false);
        else
            Host::Log::Warning("AddButtonController: " + sceneObject()->Path() + " has no tooltip layer");
    } else if (atomListLayer) {
        atomListLayer->Push(true, true);
    } else {
        Host::Log::Warning("AddButtonController: " + sceneObject()->Path() + " has no atom list layer");
    }
    // Runs on every press, even when the layer to open is missing and only a warning was logged.
    AppManager::VibrateSubtle();
}

void AddButtonController::OnNumAtomsChanged() {
    if (button)
        button->SetFunctional(!RoomIsFull());
    else
        Host::Log::Warning("AddButtonController: " + sceneObject()->Path() + " has no button");
}

void AddButtonController::Awake() {
    AtomManager::OnNumAtomsChanged -= Host::Delegate<>(this, &AddButtonController::OnNumAtomsChanged);
    AtomManager::OnNumAtomsChanged += Host::Delegate<>(this, &AddButtonController::OnNumAtomsChanged);
}

void AddButtonController::Start() {
    // The event reports changes only, so the starting count is applied here.
    OnNumAtomsChanged();
}

void AddButtonController::OnDestroy() {
    // The event is static and outlives this controller, so the handler must go with it.
    AtomManager::OnNumAtomsChanged -= Host::Delegate<>(this, &AddButtonController::OnNumAtomsChanged);
}

HOST_REFLECT(AddButtonController, "AddButtonController", Host::Component) {
    c.Field("atomListLayer", &AddButtonController::atomListLayer);
    c.Field("button", &AddButtonController::button);
    c.Field("tooltipLayer", &AddButtonController::tooltipLayer);
    c.Method("OnPress", &AddButtonController::OnPress);
    c.Method("OnNumAtomsChanged", &AddButtonController::OnNumAtomsChanged);
}
