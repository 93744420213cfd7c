#pragma once
// How editing tools classify the members of list items ("Generics", "Events", "Data", "Style",
// "Other"). The running list never reads it.

#include <string>
#include <string_view>

namespace Halcyra::UI::List {

struct ItemMemberAttribute {
    static constexpr const char* ITEM_GENERIC = "Generics";
    static constexpr const char* ITEM_EVENTS = "Events";
    static constexpr const char* ITEM_DATA = "Data";
    static constexpr const char* ITEM_STYLE = "Style";
    static constexpr const char* ITEM_OTHER = "Other";

    ItemMemberAttribute(std::string classification, bool isGeneric, bool showInInspector,
                        std::string tooltip = {})
        : classification(std::move(classification)), isGeneric(isGeneric), showInInspector(showInInspector),
          tooltip(std::move(tooltip)) {}

    std::string classification;
    bool isGeneric;
    bool showInInspector;
    std::string tooltip;

    // The attribute of a member of a toolkit item class (dotted full name, generic classes without
    // their argument: "Halcyra.UI.List.KeyValueItem"), looked up through its bases; nullptr for none.
    static const ItemMemberAttribute* Of(std::string_view itemClass, std::string_view member);
};

} // namespace Halcyra::UI::List
