#include "DemoAtoms.h"

#include "app/scene/AtomController.h"
#include "app/scene/AtomManager.h"
#include "app/screens/AtomPlacementLayer.h"
#include "host/Log.h"
#include "host/Scene.h"
#include "host/Transform.h"
#include "host/render/Camera.h"

namespace AtomRoom {

namespace {
AtomController* TemplateOf(int atomicNumber) {
    for (auto& root : Host::Templates::All())
        if (auto* atom = root->GetComponent<AtomController>(); atom && atom->atomicNumber == atomicNumber)
            return atom;
    return nullptr;
}
} // namespace

int PlaceDemoAtoms(int count) {
    static const int elements[] = {6, 8, 26, 79, 1, 11, 92, 118};
    AtomManager* manager = AtomManager::self.get();
    Host::Camera* camera = Host::Camera::main();
    if (!manager || !camera) {
        Host::Log::Error("atomroom: --demo-atoms needs the atom manager and the AR camera in the scene");
        return 0;
    }
    int placed = 0;
    for (int i = 0; i < count && i < 8; ++i) {
        AtomController* atomTemplate = TemplateOf(elements[i]);
        if (!atomTemplate) continue;
        manager->Add(atomTemplate, elements[i]);
        AtomController* atom = AtomManager::selectedController.get();
        if (!atom) continue;
        // Side by side in front of the camera, a little below eye height. It is moved while it is
        // still being placed and the scene tick runs once, so its shells follow it there as they follow
        // a hand-held atom; a standing atom's shells stay where placement left them.
        Host::Transform* cam = camera->transform();
        float x = (static_cast<float>(i % 4) - 1.5f) * 0.28f;
        float z = 0.9f + static_cast<float>(i / 4) * 0.35f;
        Host::Vector3 level = glm::normalize(Host::Vector3(cam->forward().x, 0, cam->forward().z));
        atom->transform()->setPosition(cam->position() + cam->right() * x + Host::Vector3(0, -0.25f, 0) +
                                       level * z);
        manager->SpatialUpdate();
        // The placing tap pops the prompt, whose pop ends the placement.
        if (manager->placeAtomPanel) manager->placeAtomPanel->Pop(true);
        if (AtomManager::selectedController) {
            Host::Log::Warning("atomroom: the placement prompt did not end the placement; ending it here");
            manager->StopPlacingAtom();
        }
        ++placed;
    }
    Host::Log::Info("atomroom: placed " + std::to_string(placed) + " demo atoms");
    return placed;
}

} // namespace AtomRoom
