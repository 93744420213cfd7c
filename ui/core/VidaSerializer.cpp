#include "ui/core/VidaSerializer.h"

#include "host/Log.h"
#include "host/Reflect.h"
#include "ui/core/UIElement.h"
#include "ui/core/styles/ImageStyle.h"
#include "ui/core/styles/TextStyle.h"

#include <algorithm>
#include <limits>
#include <vector>

namespace Halcyra::UI {

namespace {
constexpr size_t kMaxRecycled = size_t{1} << 16;
} // namespace

int32_t VidaSerializer::GetID() {
    if (m_recycledIDs.empty()) {
        if (indexer != std::numeric_limits<int32_t>::max()) return indexer++;
        SearchForUnusedIDs();
        if (m_recycledIDs.empty()) {
            Host::Log::Warning("VidaSerializer - ran out of possible IDs!");
            return 0;
        }
    }
    int32_t id = m_recycledIDs.front();
    m_recycledIDs.pop_front();
    return id;
}

void VidaSerializer::DecrementIDIndexer() {
    if (indexer > 1) --indexer;
}

void VidaSerializer::SearchForUnusedIDs() {
    // Collect the held ids first: reading them may hand out new ones (from the old free list or
    // above the range below).
    std::vector<int32_t> held;
    for (UIElement* element : UIElement::AllElements())
        held.push_back(element->id());
    std::sort(held.begin(), held.end());
    // Walk the gaps between held ids. The list keeps at most the smallest kMaxRecycled free ids, so a
    // nearly exhausted counter never builds a queue of billions; the rest are found by a later search.
    std::deque<int32_t> unused;
    int32_t next = 1;
    auto addUpTo = [&](int32_t end) { // ids [next, end)
        for (; next < end && unused.size() < kMaxRecycled; ++next)
            unused.push_back(next);
    };
    for (int32_t id : held) {
        if (id >= indexer || unused.size() >= kMaxRecycled) break;
        if (id >= next) {
            addUpTo(id);
            next = id + 1;
        }
    }
    addUpTo(indexer);
    m_recycledIDs = std::move(unused);
}

void VidaSerializer::OnEnable() {
    for (const auto& [name, style] : StyleMap<TextStyle>(textStyles))
        if (style) style->LoadResources();
    for (const auto& [name, style] : StyleMap<ImageStyle>(imageStyles))
        if (style) style->LoadResources();
    SearchForUnusedIDs();
}

} // namespace Halcyra::UI

HOST_REFLECT(Halcyra::UI::VidaSerializer, "Halcyra.UI.VidaSerializer", Host::Component) {
    c.Field("indexer", &Halcyra::UI::VidaSerializer::indexer, Host::Reflect::Private);
}
