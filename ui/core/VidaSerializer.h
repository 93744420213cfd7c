#pragma once
// The hidden scene component that holds the toolkit's scene-stored data: the style registries, the
// lists' authored contents (preloaded views, items, dropdown summaries, preselections), and the id
// counter with its free list. Ids are 32-bit, start at 1, and 0 means "no id".

#include "host/Component.h"

#include <cstdint>
#include <deque>
#include <map>
#include <memory>
#include <string>
#include <typeindex>
#include <utility>
#include <vector>

namespace Halcyra::UI {

class TextStyle;
class ImageStyle;
namespace List {
class ItemBase;
template <class T> class ValueItem;
} // namespace List

// Styles of one kind by name, in registry order.
template <class T> using StyleMap = std::vector<std::pair<std::string, std::shared_ptr<T>>>;

class VidaSerializer : public Host::Component {
public:
    StyleMap<TextStyle> textStyles;
    StyleMap<ImageStyle> imageStyles;
    // Per list element id: how many views of each view class the list prepares.
    std::map<int32_t, std::map<std::type_index, int32_t>> listViews;
    // Per list element id: its authored items.
    std::map<int32_t, std::vector<std::shared_ptr<List::ItemBase>>> listItems;
    // Per dropdown element id: its summary item.
    std::map<int32_t, std::shared_ptr<List::ValueItem<std::string>>> abstractItems;
    // Per list element id: the ids of the items selected at start.
    std::map<int32_t, std::vector<int32_t>> preselectedItems;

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

    // Loads every style's resources (text styles first, in registry order), then the free ids.
    void OnEnable() override;

private:
    std::deque<int32_t> m_recycledIDs;
};

} // namespace Halcyra::UI
