/*
 * Looks up list item members by class name and member name and checks the group each is filed
 * under. One loop runs the table of expected groups, and the checks after it cover a lookup that
 * finds nothing, one full tooltip text and a constant.
 */
#include "ui/controls/list/ItemMemberAttribute.h"

#include <gtest/gtest.h>

namespace {

using Halcyra::UI::List::ItemMemberAttribute;

TEST(ItemMemberAttributeTest, ClassifiesTheToolkitItemsMembers) {
    const struct {
        const char* itemClass;
        const char* member;
        const char* classification;
    } cases[] = {
        {"Halcyra.UI.List.ItemBase", "identifier", "Other"},
        {"Halcyra.UI.List.ItemBase", "id", "Other"},
        {"Halcyra.UI.List.ItemBase", "height", "Style"},
        {"Halcyra.UI.List.ItemBase", "itemSequence", "Events"},
        {"Halcyra.UI.List.ImageItem", "imageStyle", "Style"},
        {"Halcyra.UI.List.ImageItem", "height", "Style"}, // inherited
        {"Halcyra.UI.List.KeyValueItem", "key", "Data"},
        {"Halcyra.UI.List.KeyValueItem", "value", "Data"},
        {"Halcyra.UI.List.KeyValueItem", "division", "Style"},
        {"Halcyra.UI.List.ValueItem", "value", "Data"},
        {"Halcyra.UI.List.ValueItem", "padding", "Style"},
    };
    for (const auto& c : cases) {
        const ItemMemberAttribute* a = ItemMemberAttribute::Of(c.itemClass, c.member);
        // Stops the test here on a missing entry, since the next line reads through the pointer;
        // the streamed text names the pair that failed.
        ASSERT_NE(a, nullptr) << c.itemClass << "." << c.member;
        EXPECT_EQ(a->classification, c.classification) << c.itemClass << "." << c.member;
    }
    // KeyValueItem has a division and ValueItem has none, so the same member name gives a result
    // or null depending on the class asked for.
    EXPECT_EQ(ItemMemberAttribute::Of("Halcyra.UI.List.ValueItem", "division"), nullptr);
    EXPECT_EQ(ItemMemberAttribute::Of("Halcyra.UI.List.KeyValueItem", "division")->tooltip,
              "The midpoint between the key and value Text objects. Higher values give more space to the key "
              "(left) while lower values give more space to the value (right).");
    EXPECT_STREQ(ItemMemberAttribute::ITEM_GENERIC, "Generics");
}

} // namespace
