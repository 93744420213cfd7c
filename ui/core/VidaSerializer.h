#pragma once
// The hidden scene component that holds the toolkit's scene-stored data; here its id counter and
// free list. Ids are 32-bit, start at 1, and 0 means "no id".

#include "host/Component.h"

#include <cstdint>
#include <deque>

namespace Halcyra::UI {

class VidaSerializer : public Host::Component {
public:
    // The next id never handed out yet; stored with the scene.
    int32_t indexer = 1;

    // Free ids below `indexer`, smallest first; rebuilt when the serializer is enabled.
    const std::deque<int32_t>& recycledIDs() const { return m_recycledIDs; }

    // The smallest free id, else the next new one; 0 (with a warning) when the id space is used up.
    int32_t GetID();
    // Takes back the newest id (indexer - 1) when there is one.
    void DecrementIDIndexer();
    // Rebuilds the free list: every id below `indexer` that no UI element holds. Reading an element's
    // id here gives one to an element that had none.
    void SearchForUnusedIDs();

    void OnEnable() override;

private:
    std::deque<int32_t> m_recycledIDs;
};

} // namespace Halcyra::UI
