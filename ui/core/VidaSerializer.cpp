/*
 * Hands out ids for elements and items, and moves the style registries and list contents between
 * live objects and stored byte arrays. Awake reads the arrays, so that OnEnable can load style
 * resources and work out which ids are free; from then on each scene save calls OnBeforeSerialize
 * to write them again. Reading goes styles, items, links, because a link is applied to an item
 * already read and points it at a registered style. A failure in one array is logged and the
 * others still go through.
 */
#include "ui/core/VidaSerializer.h"

#include "framework/log/LogManager.h"
#include "host/Log.h"
#include "host/Reflect.h"
#include "host/SceneFile.h"
#include "ui/controls/list/ValueItem.h"
#include "ui/core/UIElement.h"
#include "ui/core/VidaSerializerGraph.h"
#include "ui/core/styles/ImageStyle.h"
#include "ui/core/styles/TextStyle.h"

#include <algorithm>
#include <limits>
#include <vector>

namespace Halcyra::UI {

namespace {
// Bounds one search to 65536 free ids. GetID searches again once the list is empty and the counter
// has reached its maximum.
constexpr size_t kMaxRecycled = size_t{1} << 16;
} // namespace

int32_t VidaSerializer::GetID() {
    if (m_recycledIDs.empty()) {
        // The counter stops at the int32 maximum instead of overflowing, so that value itself is
        // not handed out. From then on ids come from gaps below it that nothing holds any more.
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
    // Stops at 1, because 0 means no id. The id taken back must not be in use, since a later GetID
    // will give it out again.
    if (indexer > 1) --indexer;
}

void VidaSerializer::SearchForUnusedIDs() {
    // Collect the held ids first: reading them may hand out new ones (from the old free list or
    // above the range below).
    std::vector<int32_t> held;
    for (UIElement* element : UIElement::AllElements())
        held.push_back(element->id());
    // Authored items keep their ids across reloads: none may be handed out again.
    for (const auto& [list, items] : listItems)
        for (const auto& item : items)
            if (item) held.push_back(item->id());
    for (const auto& [dropdown, item] : abstractItems)
        if (item) held.push_back(item->id());
    std::sort(held.begin(), held.end());
    // Walk the gaps between held ids. The list keeps at most the smallest kMaxRecycled free ids, so a
    // nearly exhausted counter never builds a queue of billions; the rest are found by a later search.
    std::deque<int32_t> unused;
    // Starting at 1 also makes the walk pass over a held 0 or negative id, which fails the `id >=
    // next` test below.
    int32_t next = 1;
    auto addUpTo = [&](int32_t end) { // ids [next, end)
        for (; next < end && unused.size() < kMaxRecycled; ++next)
            unused.push_back(next);
    };
    // With indexer 8 and held ids 2, 3, 3, 6 the walk adds 1, passes over the second 3 because
    // next is already 4, adds 4 and 5, and the last call adds 7.
    for (int32_t id : held) {
        // The ids are sorted, so the first one at or above the counter ends the walk. Staying
        // below the counter also keeps `id + 1` from overflowing.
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
    // Walks a copy of the registry, so a style whose loading changes the registry cannot
    // invalidate the loop.
    for (const auto& [name, style] : StyleMap<TextStyle>(textStyles))
        if (style) style->LoadResources();
    for (const auto& [name, style] : StyleMap<ImageStyle>(imageStyles))
        if (style) style->LoadResources();
    SearchForUnusedIDs();
    // Removing before adding keeps a single subscription when this runs twice without OnDisable in
    // between; otherwise one save would write everything twice.
    Host::SceneFile::OnBeforeSave -= Host::Delegate<>(this, &VidaSerializer::OnBeforeSerialize);
    Host::SceneFile::OnBeforeSave += Host::Delegate<>(this, &VidaSerializer::OnBeforeSerialize);
}

void VidaSerializer::OnDisable() {
    Host::SceneFile::OnBeforeSave -= Host::Delegate<>(this, &VidaSerializer::OnBeforeSerialize);
}

void VidaSerializer::Awake() {
    OnAfterDeserialize();
}

// ---- saving and loading -------------------------------------------------------------------------------

namespace {

namespace Graph = SerializerGraph;
using Links = Graph::TextLinks;

// Writes one array; a collection that cannot be written keeps its old bytes (logged).
template <class Write> void Store(const char* array, std::vector<uint8_t>& bytes, Write write) {
    try {
        // The new bytes are built completely before the assignment, so an exception thrown while
        // writing leaves the old ones untouched.
        bytes = write();
    } catch (const std::exception& e) {
        Log::LogManager::LogError("VidaSerializer: {0} could not be written ({1}); it keeps its old contents",
                                  std::string(array), std::string(e.what()));
    }
}

// Reads one array into `target` when it holds bytes; a refused array leaves the collection empty.
template <class T, class Read>
bool Restore(const char* array, const std::vector<uint8_t>& bytes, T& target, Read read) {
    // An empty array leaves the target as it is, while a refused one clears it below. Both return
    // false, so the caller skips the work that follows a successful read.
    if (bytes.empty()) return false;
    std::string error;
    if (auto value = read(std::span<const uint8_t>(bytes), error)) {
        target = std::move(*value);
        return true;
    }
    target = T{};
    Log::LogManager::LogError("VidaSerializer: {0} could not be read ({1}); its collection stays empty",
                              std::string(array), error);
    return false;
}

// Every field declared as `styleType` of the item (public or not), with the object it belongs to.
template <class F> void ForEachStyleField(const List::ItemBase& item, const std::string& styleType, F visit) {
    const Host::Reflect::ClassInfo* info = Host::Reflect::Registry::Of(std::type_index(typeid(item)));
    if (!info) return;
    // The dynamic_cast finds the start of the whole object, which is what `info`, looked up by
    // runtime type, describes. Upcast then moves to the part that declares the field. Dropping
    // const lets BuildLinks read and Relink assign through the same walk.
    void* object = dynamic_cast<void*>(const_cast<List::ItemBase*>(&item));
    for (const Host::Reflect::FieldInfo* field : info->AllFields()) {
        if (!field->address || field->type != styleType) continue;
        if (void* owner = Host::Reflect::Upcast(info, object, field->owner))
            visit(*field, field->address(owner));
    }
}

template <class Style> Links BuildLinks(const VidaSerializer& s) {
    const std::string type = Host::Reflect::TypeName<std::shared_ptr<Style>>();
    Links links;
    auto visit = [&](const List::ItemBase& item) {
        ForEachStyleField(item, type, [&](const Host::Reflect::FieldInfo& field, void* address) {
            const auto& style = *static_cast<const std::shared_ptr<Style>*>(address);
            // Empty style fields make no link. Items with the same id would share one list of
            // links.
            if (style) links[item.id()].push_back({{field.owner->fullName, field.name}, style->name});
        });
    };
    for (const auto& [list, items] : s.listItems)
        for (const auto& item : items)
            if (item) visit(*item);
    for (const auto& [dropdown, item] : s.abstractItems)
        if (item) visit(*item);
    return links;
}

template <class Style> void Relink(VidaSerializer& s, const Links& links, const StyleMap<Style>& registry) {
    const std::string type = Host::Reflect::TypeName<std::shared_ptr<Style>>();
    for (const auto& [id, list] : links) {
        List::ItemBase* found = nullptr;
        for (const auto& [listId, items] : s.listItems) {
            for (const auto& item : items)
                if (item && item->id() == id) {
                    found = item.get();
                    break;
                }
            if (found) break;
        }
        // A link whose item is not in listItems, or whose style name is not registered, is
        // skipped; the field then keeps the style it was read with.
        if (!found) continue;
        for (const VidaSerializer::StyleLink& link : list) {
            auto registered = std::find_if(registry.begin(), registry.end(),
                                           [&](const auto& entry) { return entry.first == link.style; });
            if (registered == registry.end()) continue;
            ForEachStyleField(*found, type, [&](const Host::Reflect::FieldInfo& field, void* address) {
                // The class name is compared too, because a base class and a derived class may
                // each declare a field of the same name.
                if (field.name == link.field.name && field.owner->fullName == link.field.className)
                    *static_cast<std::shared_ptr<Style>*>(address) = registered->second;
            });
        }
    }
}

} // namespace

void VidaSerializer::OnBeforeSerialize() {
    // One set of ids for the whole save: an object reached from several arrays comes back as one.
    Graph::SharedObjects shared;
    // The styles' own hooks run before the array is written, so the bytes include whatever the
    // hooks change.
    for (const auto& [name, style] : textStyles)
        if (style) style->OnBeforeSerialize();
    Store("textStyleBytes", textStyleBytes, [&] { return Graph::WriteTextStyles(textStyles, &shared); });
    for (const auto& [name, style] : imageStyles)
        if (style) style->OnBeforeSerialize();
    Store("imageStyleBytes", imageStyleBytes, [&] { return Graph::WriteImageStyles(imageStyles, &shared); });
    Store("listVisualBytes", listVisualBytes, [&] { return Graph::WriteListViews(listViews); });
    Store("listItemBytes", listItemBytes, [&] { return Graph::WriteListItems(listItems, &shared); });
    Store("abstractItemBytes", abstractItemBytes,
          [&] { return Graph::WriteAbstractItems(abstractItems, &shared); });
    Store("preselectedItemBytes", preselectedItemBytes,
          [&] { return Graph::WritePreselectedItems(preselectedItems); });
    Store("itemTextStylesBytes", itemTextStylesBytes,
          [&] { return Graph::WriteTextLinks(BuildLinks<TextStyle>(*this)); });
    Store("itemImageStylesBytes", itemImageStylesBytes,
          [&] { return Graph::WriteImageLinks(BuildLinks<ImageStyle>(*this)); });
}

void VidaSerializer::OnAfterDeserialize() {
    // Items made while reading draw ids from the counter; their stored ids replace those, so the
    // counter and free list are put back afterwards.
    int32_t keptIndexer = indexer;
    std::deque<int32_t> keptRecycled = m_recycledIDs;
    Graph::SharedObjects shared;
    // Wraps a reader that also takes the shared set into the two-argument form Restore calls.
    auto sharing = [&](auto read) {
        return [&shared, read](Graph::ByteSpan bytes, std::string& error) {
            return read(bytes, error, &shared);
        };
    };
    // Styles are read before items, so the registry's objects are the ones that later arrays adopt
    // when they meet the same object id.
    if (Restore("textStyleBytes", textStyleBytes, textStyles, sharing(Graph::ReadTextStyles)))
        for (const auto& [name, style] : textStyles)
            if (style) style->OnAfterDeserialize();
    if (Restore("imageStyleBytes", imageStyleBytes, imageStyles, sharing(Graph::ReadImageStyles)))
        for (const auto& [name, style] : imageStyles)
            if (style) style->OnAfterDeserialize();
    Restore("listVisualBytes", listVisualBytes, listViews, Graph::ReadListViews);
    Restore("listItemBytes", listItemBytes, listItems, sharing(Graph::ReadListItems));
    Restore("abstractItemBytes", abstractItemBytes, abstractItems, sharing(Graph::ReadAbstractItems));
    Restore("preselectedItemBytes", preselectedItemBytes, preselectedItems, Graph::ReadPreselectedItems);
    Links links;
    if (Restore("itemTextStylesBytes", itemTextStylesBytes, links, Graph::ReadTextLinks))
        Relink(*this, links, textStyles);
    links.clear();
    if (Restore("itemImageStylesBytes", itemImageStylesBytes, links, Graph::ReadImageLinks))
        Relink(*this, links, imageStyles);
    // If the counter stood at 12 and reading drew five ids, it would now be 17; it goes back to
    // 12.
    indexer = keptIndexer;
    m_recycledIDs = std::move(keptRecycled);
}

} // namespace Halcyra::UI

// The counter and the byte arrays are registered, not the live collections, which is why these
// must be turned into bytes before a save. The free list is left out as well, since OnEnable
// rebuilds it.
HOST_REFLECT(Halcyra::UI::VidaSerializer, "Halcyra.UI.VidaSerializer", Host::Component) {
    using Halcyra::UI::VidaSerializer;
    using Host::Reflect::Private;
    c.Field("indexer", &VidaSerializer::indexer, Private);
    c.Field("textStyleBytes", &VidaSerializer::textStyleBytes, Private);
    c.Field("imageStyleBytes", &VidaSerializer::imageStyleBytes, Private);
    c.Field("listVisualBytes", &VidaSerializer::listVisualBytes, Private);
    c.Field("listItemBytes", &VidaSerializer::listItemBytes, Private);
    c.Field("abstractItemBytes", &VidaSerializer::abstractItemBytes, Private);
    c.Field("preselectedItemBytes", &VidaSerializer::preselectedItemBytes, Private);
    c.Field("itemTextStylesBytes", &VidaSerializer::itemTextStylesBytes, Private);
    c.Field("itemImageStylesBytes", &VidaSerializer::itemImageStylesBytes, Private);
}
