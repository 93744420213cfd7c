// Placing a new atom: cloned from its template, it hangs in front of the AR camera until the prompt's
// tap leaves it in the world; the back key cancels it.
#include "app/scene/AppManager.h"
#include "app/scene/AtomComputer.h"
#include "app/scene/AtomController.h"
#include "app/scene/AtomManager.h"
#include "app/scene/LabelController.h"
#include "app/scene/TrackedPoseDriver.h"
#include "app/screens/AtomPlacementLayer.h"
#include "framework/navigation/Backstack.h"
#include "host/Log.h"
#include "host/Transform.h"

namespace {
// The atom hangs this far in front of the camera while being placed.
constexpr float PLACEMENT_DISTANCE = 0.8f;
} // namespace

void AtomManager::SubscribeSpatialUpdate() {
    TrackedPoseDriver::OnUpdate -= Host::Delegate<>(this, &AtomManager::SpatialUpdate);
    TrackedPoseDriver::OnUpdate += Host::Delegate<>(this, &AtomManager::SpatialUpdate);
}

void AtomManager::UnsubscribeSpatialUpdate() {
    TrackedPoseDriver::OnUpdate -= Host::Delegate<>(this, &AtomManager::SpatialUpdate);
}

void AtomManager::Add(AtomController* atomTemplate, int atomicNumber) {
    if (selectedController) return;
    if (!atomTemplate) {
        Host::Log::Warning("AtomManager.Add(): no atom template for element " + std::to_string(atomicNumber));
        return;
    }
    if (!arTransform) {
        Host::Log::Warning("AtomManager.Add(): no AR camera transform to place element " +
                           std::to_string(atomicNumber) + " in front of");
        return;
    }
    AtomController* atom = Host::Instantiate(atomTemplate, arTransform->sceneObject(), true);
    selectedController = atom;
    atom->transform()->setLocalPosition({0, 0, PLACEMENT_DISTANCE});
    atoms.emplace_back(atom);
    atom->Initialize(atomicNumber);
    SwapPanelsForPrompt();
    Halcyra::Backstack::Push(
        BID_ADD_ATOM,
        [manager = Host::Ref<AtomManager>(this)] {
            if (manager) manager->CancelAtomPlacement();
        },
        true);
    AppManager::VibrateSubtle();
    AtomComputer::Add(atom);
    OnNumAtomsChanged.Invoke();
}

void AtomManager::SwapPanelsForPrompt() {
    if (atomListPanel) atomListPanel->Pop(true);
    if (placeAtomPanel) placeAtomPanel->Push(true, false);
    if (atomListPanel) atomListPanel->transform()->SetAsLastSibling();
}

void AtomManager::SpatialUpdate() {
    if (!selectedController) return;
    AtomController* placing = selectedController.get();
    AtomComputer::Update(std::span<AtomController* const>(&placing, 1));
}

void AtomManager::StopPlacingAtom() {
    if (!selectedController) return;
    AtomController* atom = selectedController.get();
    atom->transform()->SetParent(nullptr, true);
    if (atom->label) atom->label->ShowButtons();
    selectedController = nullptr;
    Halcyra::Backstack::Remove(BID_ADD_ATOM);
}

void AtomManager::CancelAtomPlacement() {
    // Removing the atom being placed also removes the back key's entry and pops the prompt.
    if (selectedController) Remove(selectedController.get());
}
