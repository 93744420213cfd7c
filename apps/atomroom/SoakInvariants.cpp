/*
 * Compares the app's tables, lists and back stack with each other and reports the first
 * contradiction as text. Check looks at logged errors, the atom list, the particles, the electron
 * tables and the back stack, in that order, and stops at the first failure. The constructor hooks
 * the log, so an error logged between two calls is kept for the next Check. The object also
 * carries the last atom and particle totals from call to call, since some tests and counters
 * compare against them.
 */
#include "SoakInvariants.h"

#include "app/scene/AtomComputer.h"
#include "app/scene/AtomController.h"
#include "app/scene/AtomManager.h"
#include "app/scene/AtomShellData.h"
#include "framework/navigation/Backstack.h"
#include "host/SceneObject.h"
#include "host/Transform.h"
#include "ui/core/UIElement.h"
#include "ui/core/layers/UILayer.h"

#include <algorithm>
#include <set>
#include <vector>

namespace AtomRoom {

namespace {

using Broken = std::optional<std::string>;

Broken Atoms() {
    int alive = 0;
    for (const auto& atom : AtomManager::atoms) {
        // Check relies on this: once Atoms passes, the size of the list is the number of standing
        // atoms.
        if (!atom) return "a destroyed atom is still listed";
        ++alive;
    }
    if (alive > AtomManager::MAX_ATOMS) return std::to_string(alive) + " atoms stand, more than eight";
    if (AtomManager::selectedController &&
        std::find(AtomManager::atoms.begin(), AtomManager::atoms.end(), AtomManager::selectedController) ==
            AtomManager::atoms.end())
        return "the atom being placed is not listed";
    return std::nullopt;
}

// Every particle is either pooled (inactive, under the manager) or in one atom (active), never both, and
// none goes missing: the sum never falls.
Broken Particles(int& lastTotal) {
    // Without a manager nothing is compared and lastTotal stays, so the next full count is still
    // held against it.
    if (!AtomManager::self) return std::nullopt;
    // One set for both pools and all the atoms, so a particle found in any two places fails its
    // second insert.
    std::set<const Host::Transform*> seen;
    int total = 0;
    auto pooled = [&](const auto& stack, int count, const char* kind) -> Broken {
        // The count, not the stack's size, says how many entries are in use; those past it are
        // ignored.
        if (count < 0 || count > static_cast<int>(stack.size()))
            return std::string(kind) + " pool count out of range";
        for (int i = 0; i < count; ++i) {
            const Host::Transform* p = stack[i].get();
            if (!p) continue; // destroyed with a scene unload; skipped when taken
            if (!seen.insert(p).second) return std::string("a ") + kind + " is pooled twice";
            if (p->sceneObject()->activeSelf()) return std::string("a pooled ") + kind + " is active";
            ++total;
        }
        return std::nullopt;
    };
    if (auto b = pooled(AtomManager::recycledProtons, AtomManager::recycledProtonCount, "proton")) return b;
    if (auto b = pooled(AtomManager::recycledNeutrons, AtomManager::recycledNeutronCount, "neutron"))
        return b;
    for (const auto& atom : AtomManager::atoms) {
        if (!atom) continue;
        if (static_cast<int>(atom->protons.size()) != atom->atomicNumber ||
            static_cast<int>(atom->neutrons.size()) != AtomShellData::NeutronCount(atom->atomicNumber))
            return "atom " + std::to_string(atom->atomicNumber) + " holds " +
                   std::to_string(atom->protons.size()) + " protons and " +
                   std::to_string(atom->neutrons.size()) + " neutrons";
        for (const auto* list : {&atom->protons, &atom->neutrons})
            for (const auto& p : *list) {
                if (!p) return "atom " + std::to_string(atom->atomicNumber) + " lost a particle";
                if (!seen.insert(p.get()).second)
                    return "a particle of atom " + std::to_string(atom->atomicNumber) +
                           " is also pooled or shared";
                ++total;
            }
    }
    // The total may grow, and then becomes the new floor: after 24 and then 30, a count of 29
    // fails.
    if (total < lastTotal)
        return "particles went missing: " + std::to_string(lastTotal) + " last frame, " +
               std::to_string(total) + " now";
    lastTotal = total;
    return std::nullopt;
}

Broken ElectronTables() {
    std::vector<const AtomController*> registered;
    for (const auto& atom : AtomComputer::atomControllers)
        if (atom) registered.push_back(atom.get());
    std::vector<const AtomController*> placed;
    for (const auto& atom : AtomManager::atoms)
        if (atom) placed.push_back(atom.get());
    // Sorts a copy, so that only membership is compared and an atom listed twice on one side still
    // shows. `registered` itself must keep its order, because the tables below are walked in it.
    auto sorted = [](auto v) {
        std::sort(v.begin(), v.end());
        return v;
    };
    if (sorted(registered) != sorted(placed))
        return "the electron computer holds " + std::to_string(registered.size()) + " atoms, the room " +
               std::to_string(placed.size());
    // Running positions in the two tables, which must be packed without gaps. An atom with
    // orbitals 2 and 4 coming first needs shell 0 at start 0 and shell 1 at start 2, electrons 2
    // to 5 pointing to shell 1, and totals of 2 shells and 6 electrons.
    int orbit = 0, electron = 0;
    for (const AtomController* atom : registered)
        for (int count : atom->orbitals) {
            // Has to come before the entries are read, as it keeps both indexes within the limits.
            if (orbit >= AtomManager::MAX_ORBITS || electron + count > AtomManager::MAX_PARTICLES)
                return "the shell tables overflow";
            const auto& o = AtomComputer::electronOrbitsData[orbit];
            if (o.start != electron || o.count != count || o.atomicNumber != atom->atomicNumber)
                return "shell " + std::to_string(orbit) + " does not match atom " +
                       std::to_string(atom->atomicNumber);
            for (int e = electron; e < electron + count; ++e)
                if (AtomComputer::electronsData[e].orbitIndex != orbit)
                    return "electron " + std::to_string(e) + " is not on shell " + std::to_string(orbit);
            ++orbit;
            electron += count;
        }
    if (AtomComputer::numElectronOrbits != orbit || AtomComputer::numElectrons != electron)
        return "the tables count " + std::to_string(AtomComputer::numElectronOrbits) + " shells and " +
               std::to_string(AtomComputer::numElectrons) + " electrons, the atoms " + std::to_string(orbit) +
               " and " + std::to_string(electron);
    return std::nullopt;
}

Broken LayersAndBackstack() {
    using Halcyra::UI::UILayer;
    std::vector<UILayer*> layers;
    for (auto* element : Halcyra::UI::UIElement::AllElements())
        if (auto* layer = dynamic_cast<UILayer*>(element)) {
            int state = static_cast<int>(layer->state());
            if (state < 0 || state > 3)
                return "layer '" + layer->ToString() + "' is in state " + std::to_string(state);
            layers.push_back(layer);
        }
    for (const std::string& id : Halcyra::Backstack::LiveIdentifiers()) {
        // This entry stands for a placement and not for a layer, so it is checked against the
        // selected atom and skips the layer search.
        if (id == AtomManager::BID_ADD_ATOM) {
            if (!AtomManager::selectedController)
                return "\"" + id + "\" is on the back stack with no atom being placed";
            continue;
        }
        // The check runs one way: each other entry needs a shown layer, but a shown layer without
        // an entry is not reported.
        auto layer = std::find_if(layers.begin(), layers.end(),
                                  [&](UILayer* l) { return l->BackstackIdentifier() == id; });
        if (layer == layers.end()) return "back-stack entry " + id + " names no layer";
        auto state = (*layer)->state();
        if (state != UILayer::State::Pushed && state != UILayer::State::Pushing)
            return "back-stack entry " + id + " names layer '" + (*layer)->ToString() +
                   "', which is not shown";
    }
    // The reverse of the test in the loop; together they demand that the entry is there exactly
    // while an atom is being placed.
    if (AtomManager::selectedController) {
        auto live = Halcyra::Backstack::LiveIdentifiers();
        if (std::find(live.begin(), live.end(), AtomManager::BID_ADD_ATOM) == live.end())
            return "an atom is being placed without \"" + AtomManager::BID_ADD_ATOM + "\" on the back stack";
    }
    return std::nullopt;
}

} // namespace

// Keeps only the first error, clipped to 300. The handler captures `this`, so the object must stay
// at its address while hooked.
SoakInvariants::SoakInvariants()
    : m_onLog([this](const std::string& text, const std::string&, Host::LogType type) {
          if (!m_error && (type == Host::LogType::Error || type == Host::LogType::Exception ||
                           type == Host::LogType::Assert))
              m_error = Host::Log::Clip(text, 300);
      }) {
    Host::Log::messageReceived += m_onLog;
}

SoakInvariants::~SoakInvariants() {
    // Without this the log would go on calling a handler that points to a destroyed object.
    Host::Log::messageReceived -= m_onLog;
}

std::optional<std::string> SoakInvariants::Check() {
    // The error is not cleared here, so later calls report it again.
    if (m_error) return "an error was logged: " + *m_error;
    if (auto b = Atoms()) return b;
    const int standing = static_cast<int>(AtomManager::atoms.size());
    m_mostAtoms = std::max(m_mostAtoms, standing);
    // Net change since the last call: 3 to 5 adds two, while one atom added and another removed in
    // between count as nothing.
    if (standing > m_atoms) m_added += standing - m_atoms;
    if (standing < m_atoms) m_removed += m_atoms - standing;
    // Counts arrivals at the limit, not calls spent there, so m_atoms may only be updated after
    // this line.
    if (standing == AtomManager::MAX_ATOMS && m_atoms < AtomManager::MAX_ATOMS) ++m_timesFull;
    m_atoms = standing;
    if (auto b = Particles(m_particles)) return b;
    if (auto b = ElectronTables()) return b;
    return LayersAndBackstack();
}

} // namespace AtomRoom
