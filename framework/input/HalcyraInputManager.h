#pragma once
// The input module: turns the host's touches and mouse presses into Interaction records once per
// frame, finds the UI element each contact is aimed at, and delivers the records to global listeners
// and to every registered element. Also turns the back key (Escape) into OnBackButtonPressed.
//
// Per frame (Update), in this order:
//   1. back key pressed this frame: raise OnBackButtonPressed
//   2. drop the records that ended or were cancelled last frame
//   3. touches: map fingers to records (adopting orphaned records), create and update records
//   4. mouse (left button): create, update and end its record
//   5. propagate, when a record was dropped in step 2 or any record is live
// Propagation, per record: every registered element containing the point is flagged; the target is
// the active, unculled, selectable one with the greatest canvas order (equal orders: the earlier
// registered). Then OnInteraction is raised, new targets get OnSelected for the records that began on
// them, former targets get OnDeselected, and every element gets OnInteraction with its flags.
// A record lives from its Began frame to the frame after its Ended/Canceled one.
//
// Touch and mouse records are kept apart: an idle source drops only its own records, and touches
// adopt only touch records, so a desktop with both a touch screen and a mouse tracks each correctly.

#include "framework/core/HalcyraModuleAttribute.h"
#include "framework/core/HalcyraModuleBase.h"
#include "framework/input/Interaction.h"
#include "host/Event.h"

#include <deque>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

namespace Halcyra::Input {

class HalcyraInputManager : public HalcyraModuleBase {
public:
    static constexpr HalcyraModuleAttribute ModuleAttribute{ModuleRequirementTypes::IsRequired};

    bool includeMouseInput = true; // read the left mouse button
    bool includeTouchInput = true; // read touches (when the device supports them)

    // Raised once per propagation with every current record, those that ended this frame included.
    static Host::Event<const Interactions&> OnInteraction;
    // Raised once per press of the back key.
    static Host::Event<> OnBackButtonPressed;
    // Subscribe (removing it first, so it is never held twice) and unsubscribe a back-key listener.
    static void RegisterOnBackButtonPressedListener(const Host::Delegate<>& listener);
    static void UnregisterOnBackButtonPressedListener(const Host::Delegate<>& listener);

    // The live records, in the order they were created.
    static const Interactions& interactions();
    // The live record with that id; false and none when there is none.
    static bool GetInteraction(int interactionID, InteractionPtr& interaction);
    // Position of the most recently processed contact; (-1, -1) before the first one.
    static Host::Vector2 pointerPixelCoordinates();

    // Elements that are the target of at least one contact, as of the last propagation.
    const std::vector<TargetRef>& selections() const { return m_selections; }
    // Registered elements in registration order.
    const std::vector<TargetRef>& elements() const { return m_elements; }

    // Appends an element unless it is already registered; it must be a host object (a component).
    void RegisterUI(IInteractionTarget* element);
    // Removes an element if registered.
    void UnregisterUI(IInteractionTarget* element);

    std::string ModulePurpose() const override;
    void EnsureDependenciesExist() override;
    // Stops touches from generating mouse events and starts with no contacts and no selections.
    void InitializeModule() override;

    void Update() override;

private:
    // ---- per-frame step (InputFrame.cpp) -------------------------------------------------------------
    size_t DropRemovals();
    void ReadTouches();
    void ReadTouch(int index);
    InteractionPtr AdoptOrphan(int fingerId, Host::Vector2 position);
    void ReadMouse();
    void UpdateMouseRecord(Interaction& record, Interaction::Phase phase);
    static void DropRecordsOf(Interaction::Source source);
    static Interactions& LiveRecords();
    static void AddRecord(InteractionPtr record);
    static void SetPointer(Host::Vector2 pixelCoordinates);
    static InteractionPtr FindRecord(int id);

    // ---- propagation (InputPropagation.cpp) ----------------------------------------------------------
    void Propagate(const Interactions& records);
    // The topmost selectable element whose flag is set for the record.
    IInteractionTarget* FindTarget(size_t recordIndex, size_t recordCount);
    // False when a callback destroyed this module.
    bool DeliverSelectionChanges(const Interactions& records, std::vector<TargetRef> previous);
    void CompactElements();

    std::vector<TargetRef> m_selections;
    std::vector<TargetRef> m_elements;
    std::unordered_map<int, int> m_touchIDtoInteractionID;
    std::deque<int> m_removals;
    int m_mouseID = -1;
    int m_indexer = 0;
    bool m_mouseReleasePending = false; // pressed and released within one frame: end it next frame

    std::unique_ptr<bool[]> m_flags; // element-major: flags[element * records + record]
    size_t m_flagsCapacity = 0;
    bool m_propagating = false; // unregistering leaves a hole until the propagation ends
    bool m_elementsHaveHoles = false;
};

} // namespace Halcyra::Input
