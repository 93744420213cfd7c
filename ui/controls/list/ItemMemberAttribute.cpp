/*
 * Keeps a fixed table from a class name and a member name to that member's classification, and
 * answers lookups in it. A lookup tries the given class first and the base item class second, so a
 * member listed under the base is found for any class name. The table is built on first use and
 * not changed afterwards, so the returned pointers stay good while the program runs.
 */
#include "ui/controls/list/ItemMemberAttribute.h"

#include <map>
#include <string>
#include <utility>

namespace Halcyra::UI::List {

namespace {
using A = ItemMemberAttribute;
using Key = std::pair<std::string, std::string>;

// Rows name generic classes without their argument. A name such as
// "Halcyra.UI.List.ValueItem<int>" matches no row of its own and reaches only the base rows.
const std::map<Key, A, std::less<>>& Table() {
    static const std::string base = "Halcyra.UI.List.ItemBase";
    static const std::string image = "Halcyra.UI.List.ImageItem";
    static const std::string keyValue = "Halcyra.UI.List.KeyValueItem";
    static const std::string value = "Halcyra.UI.List.ValueItem";
    static const std::map<Key, A, std::less<>> table{
        {{base, "identifier"}, A(A::ITEM_OTHER, false, true)},
        {{base, "id"}, A(A::ITEM_OTHER, false, false)},
        {{base, "height"}, A(A::ITEM_STYLE, false, true)},
        {{base, "itemSequence"}, A(A::ITEM_EVENTS, false, true)},
        {{image, "imageStyle"}, A(A::ITEM_STYLE, false, true)},
        {{keyValue, "key"}, A(A::ITEM_DATA, false, true)},
        {{keyValue, "value"}, A(A::ITEM_DATA, true, true)},
        {{keyValue, "keyStyle"}, A(A::ITEM_STYLE, false, true)},
        {{keyValue, "valueStyle"}, A(A::ITEM_STYLE, false, true)},
        {{keyValue, "backgroundStyle"}, A(A::ITEM_STYLE, false, true)},
        {{keyValue, "padding"}, A(A::ITEM_STYLE, false, true)},
        {{keyValue, "division"},
         A(A::ITEM_STYLE, false, true,
           "The midpoint between the key and value Text objects. Higher values give more space to the key "
           "(left) while lower values give more space to the value (right).")},
        {{value, "value"}, A(A::ITEM_DATA, true, true)},
        {{value, "valueStyle"}, A(A::ITEM_STYLE, false, true)},
        {{value, "backgroundStyle"}, A(A::ITEM_STYLE, false, true)},
        {{value, "padding"}, A(A::ITEM_STYLE, false, true)},
    };
    return table;
}

const A* Find(std::string_view itemClass, std::string_view member) {
    auto it = Table().find(Key(itemClass, member));
    return it == Table().end() ? nullptr : &it->second;
}
} // namespace

const ItemMemberAttribute* ItemMemberAttribute::Of(std::string_view itemClass, std::string_view member) {
    // For ValueItem and "height" the first lookup misses and the base row answers with the style
    // classification. A row under the class itself would win over the base row.
    if (const A* own = Find(itemClass, member)) return own;
    return Find("Halcyra.UI.List.ItemBase", member);
}

} // namespace Halcyra::UI::List
