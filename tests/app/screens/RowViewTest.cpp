// The picker row's view: six cells built once, laid out within a row 1048 x 164, drawn with the
// shipped font and the framed cell sprite, none of them a hit target.
#include "PickerTestSupport.h"

#include "host/ui/Graphic.h"

#include <gtest/gtest.h>

namespace {

using PickerTest::Picker;

// The rect of a child in the view's local space (origin at the view's top-left pivot, y up).
Host::Rect InView(const Host::Graphic* graphic, const RowView* view) {
    Host::Vector3 corners[4];
    graphic->rectTransform()->GetWorldCorners(corners);
    Host::Vector3 a = view->transform()->InverseTransformPoint(corners[0]);
    Host::Vector3 b = view->transform()->InverseTransformPoint(corners[2]);
    return {a.x, a.y, b.x - a.x, b.y - a.y};
}

TEST(RowView, LaysOutTheSecondCellInARow1048Wide) {
    Picker picker(12);
    RowView* view = picker.ViewOf(0);
    ASSERT_TRUE(view);
    const float cell = 1048.0f / 6, left = cell, height = 164; // cell 1
    // A part of the cell, in fractions of its width and of the row's height, y up from the bottom.
    auto part = [&](float x0, float y0, float x1, float y1) {
        return Host::Rect{left + x0 * cell, -height + y0 * height, (x1 - x0) * cell, (y1 - y0) * height};
    };
    struct Case {
        const char* child;
        const Host::Graphic* graphic;
        Host::Rect expected; // x, y from the row's top-left corner (y up), width, height
    };
    const Case cases[] = {
        {"background", view->borders[1].get(), {left + 24, -height + 24, cell - 48, height - 48}},
        {"icon", view->icons[1].get(), part(0.21f, 0.29f, 0.79f, 0.89f)},
        {"label", view->labels[1].get(), part(0.1f, 0.06f, 0.9f, 0.29f)},
        {"atomic number", view->atomicNumbers[1].get(), part(0.26f, 0.6f, 0.75f, 0.875f)},
        {"atomic symbol", view->atomSymbols[1].get(), part(0.22f, 0.3f, 0.78f, 0.72f)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.child);
        ASSERT_TRUE(c.graphic);
        EXPECT_EQ(c.graphic->sceneObject()->name(), c.child);
        EXPECT_EQ(c.graphic->sceneObject()->parent(), view->sceneObject());
        EXPECT_FALSE(c.graphic->raycastTarget);
        Host::Rect r = InView(c.graphic, view);
        EXPECT_NEAR(r.x, c.expected.x, 1e-3);
        EXPECT_NEAR(r.y, c.expected.y, 1e-3);
        EXPECT_NEAR(r.width, c.expected.width, 1e-3);
        EXPECT_NEAR(r.height, c.expected.height, 1e-3);
    }
    // Thirty children, cell by cell in table order.
    ASSERT_EQ(view->sceneObject()->children().size(), 30u);
    EXPECT_EQ(view->sceneObject()->children()[5]->name(), "background");
    EXPECT_EQ(view->sceneObject()->children()[29]->name(), "atomic symbol");
}

TEST(RowView, DrawsWithTheShippedFontAndFramedCell) {
    AppTest::LogCapture log;
    Picker picker(6);
    RowView* view = picker.ViewOf(0);
    ASSERT_TRUE(view);
    ASSERT_TRUE(RowView::roboto);
    EXPECT_EQ(view->labels[0]->font, "NotoSans-Regular SDF");
    EXPECT_TRUE(view->labels[0]->resizeTextForBestFit);
    ASSERT_TRUE(RowView::itemBorder);
    auto texture = std::dynamic_pointer_cast<Host::Texture2D>(RowView::itemBorder->texture);
    ASSERT_TRUE(texture);
    EXPECT_FALSE(texture->isFallback());
    EXPECT_TRUE(RowView::itemBorder->hasBorder());
    EXPECT_EQ(view->borders[0]->type, Host::Image::Type::Sliced);
    // Both load once, for every view.
    EXPECT_EQ(picker.ViewOf(1)->borders[0]->sprite, RowView::itemBorder);
    for (const std::string& error : log.Errors())
        EXPECT_EQ(error.find("item-border"), std::string::npos) << error;
}

} // namespace
