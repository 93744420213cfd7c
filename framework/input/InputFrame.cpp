// The input module's per-frame step: back key, dropping ended records, touches, mouse.
#include "framework/input/HalcyraInputManager.h"

#include "host/input/Input.h"

#include <algorithm>
#include <limits>
#include <unordered_set>

namespace Halcyra::Input {

namespace {
using Phase = Interaction::Phase;
using Source = Interaction::Source;

Phase ToPhase(Host::TouchPhase phase) {
    return static_cast<Phase>(static_cast<int>(phase));
}

float SquaredDistance(Host::Vector2 a, Host::Vector2 b) {
    Host::Vector2 d = a - b;
    return d.x * d.x + d.y * d.y;
}
} // namespace

void HalcyraInputManager::Update() {
    if (Host::Input::GetKeyDown(Host::KeyCode::Escape)) OnBackButtonPressed.Invoke();
    size_t dropped = DropRemovals();
    if (includeTouchInput && Host::Input::touchSupported()) ReadTouches();
    if (includeMouseInput && Host::Input::mousePresent()) ReadMouse();
    if (dropped > 0 || !interactions().empty()) {
        // The array belongs to this frame's delivery, not to the module (a listener may destroy it).
        const Interactions records = interactions();
        Propagate(records);
    }
}

size_t HalcyraInputManager::DropRemovals() {
    size_t waiting = m_removals.size();
    for (size_t i = 0; i < waiting; ++i) {
        int id = m_removals.front();
        m_removals.pop_front();
        std::erase_if(m_touchIDtoInteractionID, [id](const auto& entry) { return entry.second == id; });
        InteractionPtr record = FindRecord(id);
        if (record) std::erase(LiveRecords(), record);
    }
    return waiting;
}

// ---- touches --------------------------------------------------------------------------------------------

void HalcyraInputManager::ReadTouches() {
    if (Host::Input::touchCount() == 0) {
        DropRecordsOf(Source::Touch);
        return;
    }
    // A listener may change the touch list between touches; re-read the count every time.
    for (int i = 0; i < Host::Input::touchCount(); ++i)
        ReadTouch(i);
}

void HalcyraInputManager::ReadTouch(int index) {
    const Host::Touch touch = Host::Input::GetTouch(index);
    Phase phase = ToPhase(touch.phase);
    InteractionPtr record;
    int id = 0;

    auto mapped = m_touchIDtoInteractionID.find(touch.fingerId);
    if (mapped != m_touchIDtoInteractionID.end()) {
        id = mapped->second;
        record = FindRecord(id);
        if (phase == Phase::Began && record) {
            // The finger began again although its end was never reported: end the old contact and
            // start a new one, so no two records share an id.
            record->phase = Phase::Canceled;
            m_removals.push_back(id);
            m_touchIDtoInteractionID.erase(mapped);
            record = nullptr;
        } else if (!record) {
            // Its record was dropped while the finger entry survived: the contact starts again
            // under the same id.
            phase = Phase::Began;
        }
    }
    bool isMapped = m_touchIDtoInteractionID.count(touch.fingerId) > 0;
    if (!isMapped && phase != Phase::Began) {
        record = AdoptOrphan(touch.fingerId, touch.position);
        if (record) {
            id = record->id;
            isMapped = true;
        } else {
            phase = Phase::Began;
        }
    }
    if (!isMapped) {
        id = ++m_indexer;
        m_touchIDtoInteractionID[touch.fingerId] = id;
    }

    if (phase == Phase::Began) {
        record = std::make_shared<Interaction>(id, touch.position, Host::Vector2(0), Host::Vector2(0),
                                               Phase::Began, Source::Touch, nullptr);
        AddRecord(record);
    } else {
        record->pixelCoordinates = touch.position;
        record->pixelFrameDelta = touch.deltaPosition;
        record->pixelOriginDelta = touch.position - record->pixelOrigin;
        record->phase = phase;
        if (phase == Phase::Ended || phase == Phase::Canceled) m_removals.push_back(id);
    }
    SetPointer(record->pixelCoordinates);
}

InteractionPtr HalcyraInputManager::AdoptOrphan(int fingerId, Host::Vector2 position) {
    std::unordered_set<int> held;
    for (const Host::Touch& t : Host::Input::touches()) {
        auto it = m_touchIDtoInteractionID.find(t.fingerId);
        if (it != m_touchIDtoInteractionID.end()) held.insert(it->second);
    }
    InteractionPtr nearest;
    float nearestDistance = std::numeric_limits<float>::infinity();
    for (const InteractionPtr& record : interactions()) {
        if (record->source != Source::Touch || held.count(record->id)) continue;
        float distance = SquaredDistance(record->pixelCoordinates, position);
        if (!nearest || distance < nearestDistance) {
            nearest = record;
            nearestDistance = distance;
        }
    }
    if (!nearest) return nullptr;
    int id = nearest->id;
    std::erase_if(m_touchIDtoInteractionID, [id](const auto& entry) { return entry.second == id; });
    m_touchIDtoInteractionID[fingerId] = id;
    return nearest;
}

// ---- mouse ----------------------------------------------------------------------------------------------

void HalcyraInputManager::ReadMouse() {
    bool pressed = Host::Input::GetMouseButtonDown(0);
    bool released = Host::Input::GetMouseButtonUp(0);
    bool held = Host::Input::GetMouseButton(0) && !(pressed && released);
    if (m_mouseReleasePending) {
        // Pressed and released within the last frame: this frame delivers the release.
        m_mouseReleasePending = false;
        if (InteractionPtr record = FindRecord(m_mouseID)) {
            UpdateMouseRecord(*record, Phase::Ended);
            m_removals.push_back(m_mouseID);
            SetPointer(record->pixelCoordinates);
        }
        if (!pressed) return;
    }
    if (!(pressed || held || released)) {
        DropRecordsOf(Source::Mouse);
        return;
    }

    InteractionPtr record = FindRecord(m_mouseID);
    if (pressed || (!record && held)) {
        // A hold without a record (the press came before the module started, or its record was
        // dropped) starts a new contact.
        m_mouseID = ++m_indexer;
        record = std::make_shared<Interaction>(m_mouseID, Host::Input::mousePosition(), Host::Vector2(0),
                                               Host::Vector2(0), Phase::Began, Source::Mouse, nullptr);
        AddRecord(record);
        m_mouseReleasePending = pressed && released;
    } else if (!record) {
        return; // a release whose press this module never saw
    } else if (released) {
        UpdateMouseRecord(*record, Phase::Ended);
        m_removals.push_back(m_mouseID);
    } else {
        UpdateMouseRecord(*record, Phase::Moved);
    }
    SetPointer(record->pixelCoordinates);
}

void HalcyraInputManager::UpdateMouseRecord(Interaction& record, Interaction::Phase phase) {
    Host::Vector2 position = Host::Input::mousePosition();
    record.pixelFrameDelta = position - record.pixelCoordinates;
    record.pixelCoordinates = position;
    record.pixelOriginDelta = position - record.pixelOrigin;
    float moved = record.pixelFrameDelta.x * record.pixelFrameDelta.x +
                  record.pixelFrameDelta.y * record.pixelFrameDelta.y;
    if (phase == Phase::Moved && moved < 1e-10f) phase = Phase::Stationary;
    record.phase = phase;
}

} // namespace Halcyra::Input
