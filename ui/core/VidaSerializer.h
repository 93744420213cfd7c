#pragma once
// The hidden scene component that holds the toolkit's scene-stored data: the style registries, the
// lists' authored contents (preloaded views, items, dropdown summaries, preselections), and the id
// counter with its free list. Ids are 32-bit, start at 1, and 0 means "no id".
//
// The scene file keeps the collections as eight byte arrays (VidaSerializerGraph.h). Saving
// (OnBeforeSerialize, run on SceneFile::OnBeforeSave) writes every collection, an empty one too, so
// what the author deleted stays deleted; style fields of items are also written as links (item id,
// field, style name). Loading (OnAfterDeserialize, run at Awake, before the enabled step) reads each
// non-empty array, then points every linked field of the items in listItems at the registered style
// of that name. An object reached from several collections when saved (a style held by items of two
// lists, a registered style held by a dropdown summary) is one object again after loading. An
// array that cannot be read is reported with one error naming it and its
// collection stays empty. Lifecycle: Awake loads; OnEnable loads the styles' resources, collects free
// ids and follows saves; OnDisable stops following them.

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
    // A style held by an item's field, by name.
    struct StyleLink {
        struct Field {
            std::string className; // dotted full name of the class declaring the field
            std::string name;
            bool operator==(const Field&) const = default;
        };
        Field field;
        std::string style;
        bool operator==(const StyleLink&) const = default;
    };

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
    // Rebuilds the free list: every id below `indexer` that no UI element and no authored item (list
    // contents and dropdown summaries) holds. Reading an element's id here gives one to an element
    // that had none.
    void SearchForUnusedIDs();

    // The stored forms of the collections, in this order; each empty until first saved.
    std::vector<uint8_t> textStyleBytes, imageStyleBytes, listVisualBytes, listItemBytes, abstractItemBytes,
        preselectedItemBytes, itemTextStylesBytes, itemImageStylesBytes;

    // The save and load steps (see above).
    void OnBeforeSerialize();
    void OnAfterDeserialize();

    void Awake() override;
    // Loads every style's resources (text styles first, in registry order), then the free ids.
    void OnEnable() override;
    void OnDisable() override;

private:
    std::deque<int32_t> m_recycledIDs;
};

} // namespace Halcyra::UI
