/*
 * Checks that the colour and type set in an item's style reach the image of the view that the list
 * makes for it.
 */
#include "ui/controls/list/ImageItem.h"

#include "ui/controls/list/ListTestSupport.h"

#include <gtest/gtest.h>

namespace {

using namespace ListTest;
using Halcyra::UI::Frame;
using Halcyra::UI::List::ImageItem;
using Halcyra::UI::List::ImageView;

TEST(ImageItemTest, AppliesItsStyleToTheViewsImage) {
    ListScene s;
    auto item = std::make_shared<ImageItem>("picture", 80);
    EXPECT_EQ(item->imageStyle->name, "imageStyle");
    // Both values are changed before the item is added, so the view has to take them from the
    // item's style when it is bound.
    item->imageStyle->color = {0.5f, 0.5f, 0.5f, 1};
    item->imageStyle->type = Host::Image::Type::Sliced;
    s.list->AddItem(item);
    ListScene::Frame();
    auto* view = Shown<ImageView>(s, item);
    ASSERT_NE(view, nullptr);
    ASSERT_NE(view->image(), nullptr);
    EXPECT_EQ(view->image()->sceneObject(), view->sceneObject());
    EXPECT_EQ(view->image()->color, item->imageStyle->color);
    EXPECT_EQ(view->image()->type, Host::Image::Type::Sliced);
}

} // namespace
