#include "ui/controls/list/ImageItem.h"

#include "services/text/FontRegistry.h"
#include "ui/controls/list/KeyValueItem.h"
#include "ui/controls/list/ListTestSupport.h"
#include "ui/controls/list/ValueItem.h"
#include "ui/controls/list/VidaListText.h"

#include <gtest/gtest.h>

#include <optional>

namespace {

using namespace ListTest;
using Halcyra::UI::Frame;
using Halcyra::UI::List::ImageItem;
using Halcyra::UI::List::ImageView;
using Halcyra::UI::List::KeyValueItem;
using Halcyra::UI::List::KeyValueView;
using Halcyra::UI::List::ValueItem;
using Halcyra::UI::List::ValueView;
using Halcyra::UI::List::VidaListText;
using Services::Text::TextAnchor;

TEST(ImageItemTest, AppliesItsStyleToTheViewsImage) {
    ListScene s;
    auto item = std::make_shared<ImageItem>("picture", 80);
    EXPECT_EQ(item->imageStyle->name, "imageStyle");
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
