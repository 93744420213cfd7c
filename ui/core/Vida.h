#pragma once
// The toolkit's class-wide front end to its scene-stored data: element and item ids, the style
// registries, and the lists' authored contents. Every operation first makes sure a serializer exists:
// the one cached, else one found in the scene, else a new one on a scene object named
// HIDDEN_OBJECT_VIDA_SERIALIZER.
//
// Style operations are generic over the style kind, TextStyle or ImageStyle (one registry each); for
// any other kind they return none, false or an empty result.

#include "host/Reflect.h"
#include "ui/core/VidaSerializer.h"

#include <algorithm>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeindex>
#include <vector>

namespace Halcyra::UI {

class UIElement;

class Vida {
public:
    static constexpr const char* HIDDEN_OBJECT_VIDA_SERIALIZER = "HIDDEN_OBJECT_VIDA_SERIALIZER";

    // The serializer in use (found or created on first use, again after it was destroyed).
    static VidaSerializer* serializer();
    // The next free element id.
    static int32_t GetID();
    // The first existing UI element (in scene or not, active or not) whose id is `id`, or nullptr.
    // Reading ids on the way gives one to every element visited that had none.
    static UIElement* FindVida(int32_t id);

    // ---- authored list contents, by the list's element id ---------------------------------------------
    // How many views of each view class the list prepares.
    static bool TryGetPreloadedViews(int32_t id, std::map<std::type_index, int32_t>& views);
    // The list's authored items.
    static bool TryGetPreloadedItems(int32_t id, std::vector<std::shared_ptr<List::ItemBase>>& items);
    // The ids of the items selected at start.
    static bool TryGetPreselectedItems(int32_t id, std::vector<int32_t>& selection);
    // A dropdown's summary item.
    static bool TryGetPreloadedAbstract(int32_t id, std::shared_ptr<List::ValueItem<std::string>>& item);

    // ---- styles -----------------------------------------------------------------------------------------
    template <class T> static bool StyleExists(std::string_view name);
    // A new style T(name) with its defaults, registered; none when the name is taken.
    template <class T> static std::shared_ptr<T> CreateStyle(std::string_view name);
    template <class T> static std::shared_ptr<T> GetStyle(std::string_view name);
    // All styles (names) of the kind, in registry order.
    template <class T> static std::vector<std::shared_ptr<T>> GetStyles();
    template <class T> static std::vector<std::string> GetStyleNames();
    // Unregisters the style; items holding it keep it. False when absent.
    template <class T> static bool RemoveStyle(std::string_view name);
    // Registers a copy of the style under `newName` (its paths and colour bytes left empty), drops
    // the old name, and points every authored item's public field of that kind holding the old style
    // at the new one. None, changing nothing, when `oldName` is absent or `newName` is taken.
    template <class T>
    static std::shared_ptr<T> ChangeStyleName(std::string_view oldName, std::string_view newName);

private:
    static void CheckSerializer();
    template <class T> static StyleMap<T>* Styles();
    template <class T> static typename StyleMap<T>::iterator Find(StyleMap<T>& map, std::string_view name) {
        return std::find_if(map.begin(), map.end(), [&](const auto& entry) { return entry.first == name; });
    }
    // Calls `relink` with every public field, declared as `fieldType`, of every authored list item.
    static void ForEachItemField(const std::string& fieldType,
                                 const std::function<void(void* field)>& relink);
};

// ---- templates
// ---------------------------------------------------------------------------------------------

template <class T> StyleMap<T>* Vida::Styles() {
    CheckSerializer();
    if constexpr (std::is_same_v<T, TextStyle>)
        return &serializer()->textStyles;
    else if constexpr (std::is_same_v<T, ImageStyle>)
        return &serializer()->imageStyles;
    else
        return nullptr;
}

template <class T> bool Vida::StyleExists(std::string_view name) {
    auto* map = Styles<T>();
    return map && Find(*map, name) != map->end();
}

template <class T> std::shared_ptr<T> Vida::CreateStyle(std::string_view name) {
    auto* map = Styles<T>();
    if constexpr (std::is_same_v<T, TextStyle> || std::is_same_v<T, ImageStyle>) {
        if (Find(*map, name) != map->end()) return nullptr;
        auto style = std::make_shared<T>(std::string(name));
        map->emplace_back(std::string(name), style);
        return style;
    } else {
        return nullptr;
    }
}

template <class T> std::shared_ptr<T> Vida::GetStyle(std::string_view name) {
    auto* map = Styles<T>();
    if (!map) return nullptr;
    auto it = Find(*map, name);
    return it == map->end() ? nullptr : it->second;
}

template <class T> std::vector<std::shared_ptr<T>> Vida::GetStyles() {
    std::vector<std::shared_ptr<T>> styles;
    if (auto* map = Styles<T>())
        for (const auto& entry : *map)
            styles.push_back(entry.second);
    return styles;
}

template <class T> std::vector<std::string> Vida::GetStyleNames() {
    std::vector<std::string> names;
    if (auto* map = Styles<T>())
        for (const auto& entry : *map)
            names.push_back(entry.first);
    return names;
}

template <class T> bool Vida::RemoveStyle(std::string_view name) {
    auto* map = Styles<T>();
    if (!map) return false;
    auto it = Find(*map, name);
    if (it == map->end()) return false;
    map->erase(it);
    return true;
}

template <class T>
std::shared_ptr<T> Vida::ChangeStyleName(std::string_view oldName, std::string_view newName) {
    auto* map = Styles<T>();
    if constexpr (std::is_same_v<T, TextStyle> || std::is_same_v<T, ImageStyle>) {
        auto old = Find(*map, oldName);
        if (old == map->end() || Find(*map, newName) != map->end()) return nullptr;
        std::shared_ptr<T> previous = old->second;
        auto renamed = std::make_shared<T>(std::string(newName));
        if (previous) previous->CopyTo(*renamed);
        map->emplace_back(std::string(newName), renamed);
        map->erase(Find(*map, oldName));
        ForEachItemField(Host::Reflect::TypeName<std::shared_ptr<T>>(), [&](void* field) {
            auto& held = *static_cast<std::shared_ptr<T>*>(field);
            if (held && held->name == oldName) held = renamed;
        });
        return renamed;
    } else {
        return nullptr;
    }
}

} // namespace Halcyra::UI
