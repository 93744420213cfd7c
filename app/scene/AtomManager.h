#pragma once
// The atom registry: the placed atoms (at most eight) and the pools of proton and neutron spheres that
// nuclei are built from; and placement: a new atom hangs in front of the AR camera until the prompt's
// tap leaves it in the world, or the back key cancels it (AtomPlacement.cpp).
//
// Class-wide state (one manager per scene). The pools are stacks of inactive particles kept as children
// of the manager; 300 of each are made ahead at creation, more only when a pool is empty. Every change
// of the number of atoms raises OnNumAtomsChanged, synchronously. Main thread only; reset with
// Host::World.

#include "host/Component.h"
#include "host/Event.h"
#include "host/Object.h"

#include <array>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

class AtomController;
class AtomPlacementLayer;

namespace Host {
class Transform;
}
namespace Halcyra::UI {
class UILayer;
}
namespace Halcyra::UI::List {
class VidaList;
}

class AtomManager : public Host::Component {
public:
    // Most atoms at once.
    static constexpr int MAX_ATOMS = 8;
    // Capacity of the proton pool and of the electron table: eight atoms of up to 118.
    static constexpr int MAX_PARTICLES = 944;
    // Capacity of the neutron pool: eight atoms of the most neutrons an element has (177, tennessine
    // and livermorium).
    static constexpr int MAX_NEUTRONS = 8 * 177;
    // Capacity of the shell table: eight atoms of up to seven shells.
    static constexpr int MAX_ORBITS = 56;
    // Particles of each kind made ahead at creation.
    static constexpr int WARM_PARTICLES = 300;

    // Raised after every change of the number of atoms (add, remove, remove all).
    static inline Host::Event<> OnNumAtomsChanged;
    // The atom being placed, or none.
    static inline Host::Ref<AtomController> selectedController;
    // Placed atoms, the one being placed included, in order of adding.
    static inline std::vector<Host::Ref<AtomController>> atoms;
    // The two pools, used as stacks: the first `recycled...Count` entries are in use.
    static inline std::array<Host::Ref<Host::Transform>, MAX_PARTICLES> recycledProtons;
    static inline std::array<Host::Ref<Host::Transform>, MAX_NEUTRONS> recycledNeutrons;
    static inline std::int32_t recycledProtonCount = 0;
    static inline std::int32_t recycledNeutronCount = 0;
    // The one manager; none before creation and after destruction.
    static inline Host::Ref<AtomManager> self;

    // One proton sphere and one neutron sphere, each with a rigid body (scene editor).
    Host::Ref<Host::SceneObject> protonTemplate;
    Host::Ref<Host::SceneObject> neutronTemplate;

    // Removes one placed atom: unregisters it from the electron computer, destroys it (its particles go
    // back to the pools as it goes) and raises OnNumAtomsChanged. An atom that is not placed: nothing.
    // Removing the atom being placed ends its placement as cancelling does (Remove and RemoveAll alike).
    static void Remove(AtomController* controller);
    // Removes every atom and raises OnNumAtomsChanged once; with no atoms does nothing.
    static void RemoveAll();
    static const std::vector<Host::Ref<AtomController>>& GetAtoms() { return atoms; }

    // A particle for a nucleus: the pool's last one, activated, or a new one from the template when the
    // pool is empty. Null (logged) without a manager or template.
    static Host::Transform* GetProton();
    static Host::Transform* GetNeutron();
    // Gives a particle back: a child of the manager, at rest, inactive. Without a manager: nothing.
    static void RecycleProton(Host::Transform* proton);
    static void RecycleNeutron(Host::Transform* neutron);

    // ---- placement --------------------------------------------------------------------------------------
    // Idle (no selectedController) or placing. Creation first of all subscribes SpatialUpdate to the
    // scene tick; destruction unsubscribes it.

    // The back-stack identifier of an atom being placed.
    static inline const std::string BID_ADD_ATOM = "BID-ADD-ATOM";

    // The AR camera's transform: a new atom follows it until placed (scene editor).
    Host::Ref<Host::Transform> arTransform;
    // The layer showing the element picker (scene editor).
    Host::Ref<Halcyra::UI::UILayer> atomListPanel;
    // The placement prompt, whose pop ends placement (scene editor).
    Host::Ref<AtomPlacementLayer> placeAtomPanel;

    // Starts placing a clone of `atomTemplate` 0.8 in front of the camera: counted, built, the picker
    // swapped for the prompt, "BID-ADD-ATOM" pushed, registered with the electron computer; raises
    // OnNumAtomsChanged. Ignored while another atom is being placed.
    void Add(AtomController* atomTemplate, int atomicNumber);
    // Leaves the atom being placed at its world pose and shows its label buttons; idle: nothing.
    void StopPlacingAtom();
    // Removes the atom being placed and pops the prompt (the back key's action); idle: nothing.
    void CancelAtomPlacement();
    // The scene tick: keeps the shells of the atom being placed centred on it.
    void SpatialUpdate();

    // ---- picker fill (AtomPickerFill.cpp) -----------------------------------------------------------------
    // Before the first frame the picker list gets a row ("Row"), and a further one ("Row2", "Row3" ...)
    // after every sixth template; every template gets a record (AtomItem) under atomContainer.

    // Height of a new picker row until its first view sizes it.
    static constexpr float PICKER_ROW_HEIGHT = 128;
    // The element picker (scene editor).
    Host::Ref<Halcyra::UI::List::VidaList> atomList;
    // The parent of the per-element records (scene editor).
    Host::Ref<Host::Transform> atomContainer;
    // The 118 atom templates in picker order (scene editor).
    std::vector<Host::Ref<AtomController>> atomTemplates;

    // Adds the rows and records of atomTemplates to atomList (Start does it once). Without a list or a
    // container: logged, nothing added.
    void FillAtomList();

    void Awake() override;
    void Start() override;
    void OnDestroy() override;

private:
    void SubscribeSpatialUpdate();
    void UnsubscribeSpatialUpdate();
    void SwapPanelsForPrompt();
    static void EndPlacementOfRemovedAtom();
    static void PopPlacementPrompt();

    struct Pool;
    static Pool Protons();
    static Pool Neutrons();
    static Host::Transform* Take(Pool pool);
    static void Recycle(Pool pool, Host::Transform* particle);
    void WarmPools();
};
