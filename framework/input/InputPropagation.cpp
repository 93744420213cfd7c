// The input module's propagation: hit tests by canvas order, selection changes, delivery.
#include "framework/input/HalcyraInputManager.h"

#include <algorithm>

namespace Halcyra::Input {

void HalcyraInputManager::Propagate(const Interactions& records) {
    const size_t elementCount = m_elements.size();
    const size_t recordCount = records.size();
    const size_t flagCount = elementCount * recordCount;
    if (flagCount > m_flagsCapacity) {
        m_flags = std::make_unique<bool[]>(flagCount);
        m_flagsCapacity = flagCount;
    }
    // Element by element, so each element's hit map is read once for all the contacts.
    for (size_t e = 0; e < elementCount; ++e) {
        bool* flags = m_flags.get() + e * recordCount;
        IInteractionTarget* element = m_elements[e].get();
        for (size_t r = 0; r < recordCount; ++r)
            flags[r] = element && element->ContainsPixelCoordinates(records[r]->pixelCoordinates);
    }

    std::vector<TargetRef> previous = std::move(m_selections);
    m_selections.clear();
    for (size_t r = 0; r < recordCount; ++r) {
        Interaction& record = *records[r];
        IInteractionTarget* target = FindTarget(r, recordCount);
        if (target && std::find(m_selections.begin(), m_selections.end(), target) == m_selections.end())
            m_selections.emplace_back(target);
        if (record.phase == Interaction::Phase::Began) record.selection = TargetRef(target);
    }

    // A listener may destroy this module (a scene change): stop delivering once it is gone.
    Host::Ref<HalcyraInputManager> self(this);
    m_propagating = true;
    OnInteraction.Invoke(records);
    if (!self || !DeliverSelectionChanges(records, std::move(previous))) return;

    // Elements registered meanwhile have no flags; they are first called at the next propagation.
    for (size_t e = 0; e < elementCount; ++e) {
        if (IInteractionTarget* element = m_elements[e].get())
            element->OnInteraction(std::span<const bool>(m_flags.get() + e * recordCount, recordCount),
                                   records);
        if (!self) return;
    }
    m_propagating = false;
    CompactElements();
}

IInteractionTarget* HalcyraInputManager::FindTarget(size_t recordIndex, size_t recordCount) {
    IInteractionTarget* best = nullptr;
    const std::vector<int>* bestOrder = nullptr;
    for (size_t e = 0; e < m_elements.size(); ++e) {
        if (!m_flags[e * recordCount + recordIndex]) continue;
        IInteractionTarget* element = m_elements[e].get();
        if (!element->activeInHierarchy() || element->culledInHierarchy() ||
            !element->selectableInHierarchy())
            continue;
        const std::vector<int>& order = element->GetCanvasOrder();
        if (!best || IsDrawnAbove(order, *bestOrder)) {
            best = element;
            bestOrder = &order;
        }
    }
    return best;
}

bool HalcyraInputManager::DeliverSelectionChanges(const Interactions& records,
                                                  std::vector<TargetRef> previous) {
    // Walk a copy: a callback may destroy elements (which only empties their refs) or this module.
    Host::Ref<HalcyraInputManager> self(this);
    const std::vector<TargetRef> current = m_selections;
    for (const TargetRef& selected : current) {
        auto was = std::find(previous.begin(), previous.end(), selected);
        if (was != previous.end()) {
            previous.erase(was);
            continue;
        }
        for (const InteractionPtr& record : records) {
            if (IInteractionTarget* element = selected.get(); element && record->selection == element)
                element->OnSelected(record);
            if (!self) return false;
        }
    }
    for (const TargetRef& deselected : previous) {
        if (IInteractionTarget* element = deselected.get()) element->OnDeselected();
        if (!self) return false;
    }
    return true;
}

} // namespace Halcyra::Input
