/*
 * Checks how a value item writes its value, styles and padding into the view the list gives it,
 * and that items leave views of another kind alone. Each test adds an item and runs one frame,
 * because the view is linked during layout and does not exist before. Later changes to the value
 * reach the linked view through Sync, without another frame.
 */
#include "ui/controls/list/ValueItem.h"

#include "ui/controls/list/ImageItem.h"
#include "ui/controls/list/KeyValueItem.h"
#include "ui/controls/list/ListTestSupport.h"

#include <gtest/gtest.h>

#include <optional>

namespace {

using namespace ListTest;
using Halcyra::UI::Frame;
using Halcyra::UI::List::ImageItem;
using Halcyra::UI::List::KeyValueItem;
using Halcyra::UI::List::ValueItem;
using Halcyra::UI::List::ValueView;
using Services::Text::TextAnchor;

TEST(ValueItemTest, ShowsTheValuesTextInsetByThePadding) {
    ListScene s;
    auto item = std::make_shared<ValueItem<int>>("n", 50);
    item->value = 42;
    // Left 4, top 3, right 6, bottom 5. With the text's anchors stretched over the whole view,
    // this becomes offsetMin (4, 5) and offsetMax (-6, -3); right and top turn negative because
    // they pull inwards from the far corner.
    item->padding = Frame(4, 3, 6, 5);
    item->valueStyle->fontSize = 20;
    item->backgroundStyle->color = {0, 1, 0, 1};
    s.list->AddItem(item);
    ListScene::Frame();
    auto* view = Shown<ValueView>(s, item);
    ASSERT_NE(view, nullptr);
    ASSERT_TRUE(view->value() && view->background());
    EXPECT_EQ(view->value()->sceneObject()->name(), "value");
    EXPECT_EQ(view->value()->sceneObject()->parent(), view->sceneObject());
    // The background sits on the view's own object while the text is a child of it, so the padding
    // moves the text and leaves the background at full size.
    EXPECT_EQ(view->background()->sceneObject(), view->sceneObject());
    EXPECT_EQ(view->value()->text, "42");
    EXPECT_EQ(view->value()->fontSize, 20);
    EXPECT_EQ(view->value()->alignment, TextAnchor::MiddleLeft);
    EXPECT_EQ(view->background()->color, (Host::Color{0, 1, 0, 1}));
    auto* rect = view->value()->rectTransform();
    EXPECT_EQ(rect->anchorMin(), Host::Vector2(0, 0));
    EXPECT_EQ(rect->anchorMax(), Host::Vector2(1, 1));
    EXPECT_EQ(rect->offsetMin(), Host::Vector2(4, 5));
    EXPECT_EQ(rect->offsetMax(), Host::Vector2(-6, -3));
    // The view clips its text and background.
    EXPECT_EQ(view->clips().size(), 2u);

    item->value = 7;
    item->Sync();
    EXPECT_EQ(view->value()->text, "7");
}

TEST(ValueItemTest, NoValueShowsAnEmptyText) {
    ListScene s;
    // The optional starts out empty, and an empty one is written as an empty text and not as 0.
    auto item = std::make_shared<ValueItem<std::optional<float>>>("none", 50);
    s.list->AddItem(item);
    ListScene::Frame();
    auto* view = Shown<ValueView>(s, item);
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(view->value()->text, "");
    item->value = 1.5f;
    item->Sync();
    EXPECT_EQ(view->value()->text, "1.5");
}

TEST(ValueItemTest, ItemsRefuseViewsOfAnotherType) {
    ListScene s;
    auto value = std::make_shared<ValueItem<std::string>>("v", 50);
    value->value = "text";
    s.list->AddItem(value);
    ListScene::Frame();
    auto* view = Shown<ValueView>(s, value);
    ASSERT_NE(view, nullptr);
    auto image = std::make_shared<ImageItem>("i", 50);
    // The view is already linked to the value item. The refused attach must leave both sides as
    // they were: the image item lists no view and the view keeps its item.
    image->AttachView(view);
    EXPECT_TRUE(image->views().empty());
    EXPECT_EQ(view->item(), value.get());
    image->SyncTo(view); // ignored too
    auto key = std::make_shared<KeyValueItem<int>>("k", 50);
    // SyncTo is called directly here, past the attach check, so each item has to test the view's
    // type itself. Had the key item written its value, the text would no longer read "text".
    key->SyncTo(view);
    EXPECT_EQ(view->value()->text, "text");
}

} // namespace
