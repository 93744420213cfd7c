// The atom registry. Index: 1. class-wide state  2. creation and destruction  3. removal  4. pools
#include "app/scene/AtomManager.h"

#include "app/scene/AtomComputer.h"
#include "app/scene/AtomController.h"
#include "app/screens/AtomPlacementLayer.h"
#include "framework/navigation/Backstack.h"
#include "host/Log.h"
#include "host/Reflect.h"
#include "host/SceneObject.h"
#include "host/Transform.h"
#include "host/World.h"
#include "host/physics/Physics.h"
#include "ui/controls/list/VidaList.h"
#include "ui/core/layers/UILayer.h"

#include <algorithm>
#include <utility>

// ---- 1. class-wide state --------------------------------------------------------------------------------

namespace {
// Class-wide state outlives a scene, so a world reset has to empty it. Clearing the counts alone
// would make the pools look empty but leave references to old particles in their slots.
Host::WorldReset reset{"AtomManager", [] {
                           AtomManager::OnNumAtomsChanged.Clear();
                           AtomManager::selectedController = nullptr;
                           AtomManager::atoms.clear();
                           AtomManager::recycledProtons.fill(nullptr);
                           AtomManager::recycledNeutrons.fill(nullptr);
                           AtomManager::recycledProtonCount = 0;
                           AtomManager::recycledNeutronCount = 0;
                           AtomManager::self = nullptr;
                       }};
} // namespace

// One of the two pools: its stack, its count and the template its new particles come from.
struct AtomManager::Pool {
    // A Pool is passed by value, yet Take and Recycle change the real pool, because the span and
    // the count refer to the class-wide array and counter.
    std::span<Host::Ref<Host::Transform>> stack;
    std::int32_t& count;
    // A pointer to member rather than a template reference: the templates belong to the manager
    // instance, while a Pool can be made when there is none. Take resolves it only after checking
    // `self`.
    Host::Ref<Host::SceneObject> AtomManager::*source;
    const char* kind;
};

// ---- 2. creation and destruction ------------------------------------------------------------------------

void AtomManager::Awake() {
    SubscribeSpatialUpdate();
    // Must come before WarmPools: Recycle returns at once without a manager, which would leave the
    // new particles active in the scene and outside the pool.
    self = this;
    WarmPools();
}

void AtomManager::WarmPools() {
    if (!protonTemplate) Host::Log::Error("AtomManager: no proton template; the proton pool stays empty");
    if (!neutronTemplate) Host::Log::Error("AtomManager: no neutron template; the neutron pool stays empty");
    for (int i = 0; i < WARM_PARTICLES; ++i) {
        // New particles go in through the normal recycling path, so they start as inactive
        // children of the manager, like returned ones.
        if (protonTemplate) RecycleProton(Host::Instantiate(protonTemplate.get())->transform());
        if (neutronTemplate) RecycleNeutron(Host::Instantiate(neutronTemplate.get())->transform());
    }
}

void AtomManager::OnDestroy() {
    UnsubscribeSpatialUpdate();
    // Atoms destroyed after this (at shutdown) drop their particles instead of recycling them.
    if (self == this) self = nullptr;
}

// ---- 3. removal -----------------------------------------------------------------------------------------

void AtomManager::Remove(AtomController* controller) {
    auto it = std::find_if(atoms.begin(), atoms.end(), [controller](const Host::Ref<AtomController>& a) {
        return a.get() == controller;
    });
    // The null test is separate because a list entry whose atom is already destroyed reads as null
    // and would match a null argument.
    if (!controller || it == atoms.end()) return;
    atoms.erase(it);
    // Comes before Destroy, while the electron computer can still find the atom in its own list
    // and compact its tables.
    AtomComputer::Remove(controller);
    Host::Destroy(controller->sceneObject());
    const bool wasPlacing = selectedController == controller;
    // Placement ends before the event, so listeners see the shorter list and no selected atom. The
    // prompt is popped last, when its own ending of the placement finds nothing left to do.
    if (wasPlacing) EndPlacementOfRemovedAtom();
    OnNumAtomsChanged.Invoke();
    if (wasPlacing) PopPlacementPrompt();
}

void AtomManager::RemoveAll() {
    if (atoms.empty()) return;
    AtomComputer::RemoveAll();
    for (const Host::Ref<AtomController>& atom : atoms)
        if (atom) Host::Destroy(atom->sceneObject());
    atoms.clear();
    // No comparison as in Remove is needed: the atom being placed is itself in `atoms`, so it has
    // gone with the rest.
    const bool wasPlacing = static_cast<bool>(selectedController);
    if (wasPlacing) EndPlacementOfRemovedAtom();
    OnNumAtomsChanged.Invoke();
    if (wasPlacing) PopPlacementPrompt();
}

// The atom being placed is gone, however it went: placement ends as cancelling ends it, so neither the
// back key's entry nor the prompt outlives the atom.
void AtomManager::EndPlacementOfRemovedAtom() {
    selectedController = nullptr;
    // Without this the back key would first spend a press on cancelling an atom that no longer
    // exists.
    Halcyra::Backstack::Remove(BID_ADD_ATOM);
}

void AtomManager::PopPlacementPrompt() {
    if (self && self->placeAtomPanel) self->placeAtomPanel->Pop(true);
}

// ---- 4. pools -------------------------------------------------------------------------------------------

Host::Transform* AtomManager::GetProton() {
    return Take(Protons());
}

Host::Transform* AtomManager::GetNeutron() {
    return Take(Neutrons());
}

void AtomManager::RecycleProton(Host::Transform* proton) {
    Recycle(Protons(), proton);
}

void AtomManager::RecycleNeutron(Host::Transform* neutron) {
    Recycle(Neutrons(), neutron);
}

Host::Transform* AtomManager::Take(Pool pool) {
    // Entries whose particle was destroyed meanwhile (with a scene unload) are skipped.
    while (pool.count > 0) {
        // The count drops first, as the top entry lies just below it: a count of 5 yields slot 4.
        // Exchanging with null leaves no reference in the pool to a particle now in use.
        Host::Ref<Host::Transform> particle = std::exchange(pool.stack[--pool.count], nullptr);
        if (!particle) continue;
        particle->sceneObject()->SetActive(true);
        return particle.get();
    }
    // Reached only when the pool has run dry; a pooled particle is handed out even without a
    // manager.
    if (!self) {
        Host::Log::Error(std::string("AtomManager: no manager to make a ") + pool.kind + " from");
        return nullptr;
    }
    Host::SceneObject* source = (self.get()->*pool.source).get();
    if (!source) {
        Host::Log::Error(std::string("AtomManager: no ") + pool.kind + " template to make a " + pool.kind +
                         " from");
        return nullptr;
    }
    // A particle made here is not counted yet. It joins the pool when its atom gives it back, so
    // the pool can grow beyond the warm stock up to its capacity.
    return Host::Instantiate(source)->transform();
}

void AtomManager::Recycle(Pool pool, Host::Transform* particle) {
    if (!self || !particle) return;
    if (pool.count >= static_cast<std::int32_t>(pool.stack.size())) {
        // More particles than eight atoms use: the surplus one goes rather than overrun the pool.
        Host::Log::Warning(std::string("AtomManager: the ") + pool.kind + " pool is full; '" +
                           particle->sceneObject()->name() + "' is destroyed");
        Host::Destroy(particle->sceneObject());
        return;
    }
    // The mirror of Take: with a count of 3 the particle goes into slot 3 and the count becomes 4.
    pool.stack[pool.count++] = particle;
    particle->SetParent(self->transform(), false);
    // Otherwise the particle would carry the speed from its old nucleus into the next one.
    // Constraints are not reset here; AtomController::OnDestroy lifts the one it set.
    if (auto* body = particle->GetComponent<Host::Rigidbody>()) body->setVelocity({0, 0, 0});
    particle->sceneObject()->SetActive(false);
}

AtomManager::Pool AtomManager::Protons() {
    // The values follow the order of Pool's members; the count binds by reference, so it has to be
    // the class-wide counter itself, not a copy.
    return {recycledProtons, recycledProtonCount, &AtomManager::protonTemplate, "proton"};
}

AtomManager::Pool AtomManager::Neutrons() {
    return {recycledNeutrons, recycledNeutronCount, &AtomManager::neutronTemplate, "neutron"};
}

HOST_REFLECT(AtomManager, "AtomManager", Host::Component) {
    c.Field("protonTemplate", &AtomManager::protonTemplate);
    c.Field("neutronTemplate", &AtomManager::neutronTemplate);
    c.Field("arTransform", &AtomManager::arTransform);
    c.Field("atomListPanel", &AtomManager::atomListPanel);
    c.Field("placeAtomPanel", &AtomManager::placeAtomPanel);
    c.Field("atomList", &AtomManager::atomList);
    c.Field("atomContainer", &AtomManager::atomContainer);
    c.Field("atomTemplates", &AtomManager::atomTemplates);
    c.Method("StopPlacingAtom", &AtomManager::StopPlacingAtom);
    c.Method("CancelAtomPlacement", &AtomManager::CancelAtomPlacement);
}
