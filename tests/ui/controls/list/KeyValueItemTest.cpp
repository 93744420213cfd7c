/*
 * Puts one key and value item into a live list, runs a frame so that the list links a view to it,
 * and checks the texts and the geometry that the item's settings give that view.
 */
#include "ui/controls/list/KeyValueItem.h"

#include "ui/controls/list/ListTestSupport.h"

#include <gtest/gtest.h>

namespace {

using namespace ListTest;
using Halcyra::UI::Frame;
using Halcyra::UI::List::KeyValueItem;
using Halcyra::UI::List::KeyValueView;
using Services::Text::TextAnchor;

TEST(KeyValueItemTest, SplitsTheRowAtTheDivision) {
    ListScene s;
    auto item = std::make_shared<KeyValueItem<float>>("row", 60);
    EXPECT_EQ(item->valueStyle->alignment, TextAnchor::MiddleRight);
    EXPECT_EQ(item->keyStyle->alignment, TextAnchor::MiddleLeft);
    EXPECT_EQ(item->division, 0.5f);
    item->key = "Mass";
    item->value = 12.5f;
    item->division = 0.7f;
    // The four numbers are left, top, right and bottom, as the offsets below show: 2 and 5 end up
    // in the key's offsetMin, -4 and -3 in the value's offsetMax.
    item->padding = Frame(2, 3, 4, 5);
    s.list->AddItem(item);
    ListScene::Frame();
    auto* view = Shown<KeyValueView>(s, item);
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(view->key()->text, "Mass");
    EXPECT_EQ(view->value()->text, "12.5");
    EXPECT_EQ(view->key()->alignment, TextAnchor::MiddleLeft);
    EXPECT_EQ(view->value()->alignment, TextAnchor::MiddleRight);
    auto* key = view->key()->rectTransform();
    auto* value = view->value()->rectTransform();
    EXPECT_EQ(key->anchorMin(), Host::Vector2(0, 0));
    EXPECT_EQ(key->anchorMax(), Host::Vector2(0.7f, 1));
    EXPECT_EQ(value->anchorMin(), Host::Vector2(0.7f, 0));
    EXPECT_EQ(value->anchorMax(), Host::Vector2(1, 1));
    EXPECT_EQ(key->offsetMin(), Host::Vector2(2, 5));
    // The padding insets just the outer edges of the row. At the division both offsets are 0, so
    // the key's width is 300 * 0.7 - 2 = 208.
    EXPECT_EQ(key->offsetMax(), Host::Vector2(0, -3));
    EXPECT_EQ(value->offsetMin(), Host::Vector2(0, 5));
    EXPECT_EQ(value->offsetMax(), Host::Vector2(-4, -3));
    EXPECT_FLOAT_EQ(key->rect().width, 300 * 0.7f - 2);
}

} // namespace
