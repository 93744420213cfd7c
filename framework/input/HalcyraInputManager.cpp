// The input module's class-wide state, registration of elements and its module hooks.
#include "framework/input/HalcyraInputManager.h"

#include "framework/core/HalcyraEngineCore.h"
#include "framework/core/ModuleRegistry.h"
#include "framework/log/LogManager.h"
#include "host/Reflect.h"
#include "host/Transform.h"
#include "host/World.h"
#include "host/input/Input.h"
#include "host/ui/EventSystem.h"

#include <algorithm>

namespace Halcyra::Input {

// Static, so listeners can subscribe without a module instance; a handler stays until it is
// removed or the world reset clears the events.
Host::Event<const Interactions&> HalcyraInputManager::OnInteraction;
Host::Event<> HalcyraInputManager::OnBackButtonPressed;

namespace {
// Contact state kept outside the instance, which lets the static accessors answer even when no
// module exists.
struct Shared {
    Interactions interactions;
    Host::Vector2 pointer{-1, -1};
};
Shared& S() {
    static Shared s;
    return s;
}
Host::WorldReset reset{"Halcyra.Input.HalcyraInputManager", [] {
                           // A fresh Shared drops the records and puts the pointer back to (-1,
                           // -1). The events are not part of it and are cleared separately.
                           S() = Shared();
                           HalcyraInputManager::OnInteraction.Clear();
                           HalcyraInputManager::OnBackButtonPressed.Clear();
                       }};
} // namespace

// ---- class-wide state ----------------------------------------------------------------------------------

void HalcyraInputManager::RegisterOnBackButtonPressedListener(const Host::Delegate<>& listener) {
    OnBackButtonPressed -= listener;
    OnBackButtonPressed += listener;
}

void HalcyraInputManager::UnregisterOnBackButtonPressedListener(const Host::Delegate<>& listener) {
    OnBackButtonPressed -= listener;
}

const Interactions& HalcyraInputManager::interactions() {
    // This is the live list, not a snapshot: its contents change as records are added and dropped,
    // so copy it to keep a frame's state.
    return S().interactions;
}

bool HalcyraInputManager::GetInteraction(int interactionID, InteractionPtr& interaction) {
    // Overwrites the caller's pointer on a miss too, so no earlier record lingers in it.
    interaction = FindRecord(interactionID);
    return interaction != nullptr;
}

Host::Vector2 HalcyraInputManager::pointerPixelCoordinates() {
    return S().pointer;
}

void HalcyraInputManager::SetPointer(Host::Vector2 pixelCoordinates) {
    S().pointer = pixelCoordinates;
}

Interactions& HalcyraInputManager::LiveRecords() {
    return S().interactions;
}

InteractionPtr HalcyraInputManager::FindRecord(int id) {
    for (const InteractionPtr& record : S().interactions)
        if (record->id == id) return record;
    return nullptr;
}

void HalcyraInputManager::AddRecord(InteractionPtr record) {
    S().interactions.push_back(std::move(record));
}

void HalcyraInputManager::DropRecordsOf(Interaction::Source source) {
    // Erasing this way keeps the remaining records in order, which preserves the creation order
    // that interactions() promises.
    std::erase_if(S().interactions, [source](const InteractionPtr& r) { return r->source == source; });
}

// ---- registered elements ------------------------------------------------------------------------------

void HalcyraInputManager::RegisterUI(IInteractionTarget* element) {
    if (!element) return;
    TargetRef ref(element);
    // An element that cannot be tracked yields an empty reference, which would be
    // indistinguishable from a hole and be removed by CompactElements.
    if (!ref) {
        HLOG_ERROR("HalcyraInputManager.RegisterUI: the element is not a host object; it cannot be tracked");
        return;
    }
    // A repeated registration keeps the element's first position, which matters because the
    // earlier one wins between equal canvas orders.
    if (std::find(m_elements.begin(), m_elements.end(), ref) != m_elements.end()) return;
    m_elements.push_back(ref);
}

void HalcyraInputManager::UnregisterUI(IInteractionTarget* element) {
    auto it = std::find(m_elements.begin(), m_elements.end(), element);
    // The null test is needed because a null argument could match a hole left in the list.
    if (!element || it == m_elements.end()) return;
    if (m_propagating) {
        // The propagation walks the list by index; leave a hole and close it when it ends.
        *it = TargetRef();
        m_elementsHaveHoles = true;
    } else {
        m_elements.erase(it);
    }
}

void HalcyraInputManager::CompactElements() {
    // Removes all empty references and shifts the later ones down, so it must not run while a
    // propagation is still indexing the list.
    std::erase_if(m_elements, [](const TargetRef& e) { return !e; });
    m_elementsHaveHoles = false;
}

// ---- module hooks ---------------------------------------------------------------------------------------

std::string HalcyraInputManager::ModulePurpose() const {
    return "Handles sending input events to VidaUI widgets";
}

namespace {
// The component of type T on `own`, else a new one on the core's object; kept under the core's object.
template <class T> void EnsureUnderCore(Host::SceneObject* own, Host::SceneObject* core) {
    T* component = own->GetComponent<T>();
    if (!component) component = core->AddComponent<T>();
    Host::SceneObject* holder = component->sceneObject();
    // Moves the whole holder object, not just the component; a holder that already counts as a
    // child of the core keeps its place.
    if (holder != core && !holder->transform()->IsChildOf(core->transform()))
        holder->transform()->SetParent(core->transform());
}
} // namespace

void HalcyraInputManager::EnsureDependenciesExist() {
    // Must run first: it fills Engine, and without a core the method returns without ensuring
    // anything.
    HalcyraModuleBase::EnsureDependenciesExist();
    HalcyraEngineCore* core = Engine.get();
    if (!core || !core->UseEngineInputEventSystem) return;
    // The module manager calls this while the core's object is inactive, so components added to
    // that object are in place before it is activated again.
    EnsureUnderCore<Host::EventSystem>(sceneObject(), core->sceneObject());
    EnsureUnderCore<Host::StandaloneInputModule>(sceneObject(), core->sceneObject());
}

void HalcyraInputManager::InitializeModule() {
    // With the simulation on, one finger could produce a touch record and a mouse record for the
    // same contact.
    Host::Input::simulateMouseWithTouches = false;
    S().pointer = {-1, -1};
    // Selections and records are cleared, but registered elements are kept, so those that
    // registered before initialization still take part.
    m_selections.clear();
    S().interactions.clear();
}

} // namespace Halcyra::Input

// Rank 300 lists this module after ranks 100 and 200. Modules are initialized in that order too,
// unless a declared dependency pulls one forward.
HALCYRA_REGISTER_MODULE(Halcyra::Input::HalcyraInputManager, Halcyra::ModuleOrder::HalcyraInputManager);

namespace {
using Halcyra::Input::HalcyraInputManager;
} // namespace

HOST_REFLECT(HalcyraInputManager, "Halcyra.Input.HalcyraInputManager", Halcyra::HalcyraModuleBase) {
    // Only the two input switches are exposed by name; contacts, selections and registered
    // elements are run-time state and stay out.
    c.Field("includeMouseInput", &HalcyraInputManager::includeMouseInput);
    c.Field("includeTouchInput", &HalcyraInputManager::includeTouchInput);
}
