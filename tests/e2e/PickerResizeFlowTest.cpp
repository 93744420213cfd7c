// The element picker when the window changes shape under it: upright, turned to landscape and back,
// every row in view spans the list again and every tile has the one size of its neighbours.
#include "E2eApp.h"
#include "app/scene/AtomManager.h"
#include "app/screens/RowItem.h"
#include "app/screens/RowView.h"
#include "host/Scene.h"
#include "host/Screen.h"
#include "host/ui/RectTransform.h"
#include "ui/controls/list/VidaList.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

namespace {

using State = Halcyra::UI::UILayer::State;

// Screen size of a canvas object's rect, in pixels.
Host::Vector2 ScreenSize(const Host::SceneObject* object) {
    auto a = E2e::App::ScreenPoint(object, {0, 0});
    auto b = E2e::App::ScreenPoint(object, {1, 1});
    return a && b ? Host::Vector2(std::abs(b->x - a->x), std::abs(b->y - a->y)) : Host::Vector2(0, 0);
}

struct PickerShape {
    int rows = 0;
    float listWidth = 0; // pixels
    float narrowestRow = 1e9f, widestRow = 0;
    float lowestRow = 1e9f, tallestRow = 0;
    float smallestTile = 1e9f, largestTile = 0; // the square an element's tile is drawn in
};

// What the rows and tiles in view measure on the screen now.
PickerShape Measure() {
    PickerShape shape;
    const Host::SceneObject* list = AtomManager::self->atomList->sceneObject();
    shape.listWidth = ScreenSize(list).x;
    for (RowView* view : Host::Scene::Active().FindObjectsOfType<RowView>()) {
        auto* row = dynamic_cast<RowItem*>(view->item());
        if (!row || view->culled() || !E2e::App::OnScreen(view->sceneObject())) continue;
        ++shape.rows;
        const Host::Vector2 size = ScreenSize(view->sceneObject());
        shape.narrowestRow = std::min(shape.narrowestRow, size.x);
        shape.widestRow = std::max(shape.widestRow, size.x);
        shape.lowestRow = std::min(shape.lowestRow, size.y);
        shape.tallestRow = std::max(shape.tallestRow, size.y);
        for (int cell = 0; cell < row->atomCount(); ++cell) {
            const Host::Vector2 icon = ScreenSize(view->icons[cell]->sceneObject());
            const float tile = std::min(icon.x, icon.y);
            shape.smallestTile = std::min(shape.smallestTile, tile);
            shape.largestTile = std::max(shape.largestTile, tile);
        }
    }
    return shape;
}

// Rows and tiles in view all alike, and the rows spanning the list.
void ExpectEven(const PickerShape& shape) {
    ASSERT_GT(shape.rows, 0);
    EXPECT_NEAR(shape.narrowestRow, shape.widestRow, 0.5f) << "every row in view has the same width";
    EXPECT_NEAR(shape.lowestRow, shape.tallestRow, 0.5f) << "every row in view has the same height";
    EXPECT_NEAR(shape.smallestTile, shape.largestTile, 0.5f) << "every tile in view has the same size";
    EXPECT_LE(shape.widestRow, shape.listWidth + 0.5f) << "no row sticks out of the list";
    EXPECT_GE(shape.narrowestRow, shape.listWidth * 0.9f) << "every row spans the list";
}

void Resize(E2e::App& app, int width, int height) {
    Host::Screen::width = width;
    Host::Screen::height = height;
    app.Seconds(0.5f);
}

TEST(PickerResizeFlow, PickerLaidOutAgainAfterAResize) {
    E2e::App app("picker-resize", {.width = 540, .height = 960});
    ASSERT_TRUE(app.loaded());
    ASSERT_TRUE(app.LaunchToHud());
    app.Tap("AddButton");
    ASSERT_TRUE(app.Until([&] { return app.LayerState("AtomListLayer") == State::Pushed; }, 2));
    app.Seconds(0.5f);
    const PickerShape upright = Measure();
    ASSERT_GT(upright.rows, 3);
    app.Shot("upright");

    struct Step {
        const char* name;
        int width, height;
    };
    for (Step step :
         {Step{"landscape", 960, 540}, Step{"upright-again", 540, 960}, Step{"wide", 1366, 768}}) {
        SCOPED_TRACE(step.name);
        Resize(app, step.width, step.height);
        app.Shot(step.name);
        const PickerShape now = Measure();
        ExpectEven(now);
        if (step.width == 540) {
            EXPECT_NEAR(now.tallestRow, upright.tallestRow, 0.5f) << "back upright, rows as at first";
            EXPECT_NEAR(now.largestTile, upright.largestTile, 0.5f);
        }
    }

    // Rows that get their views only now, scrolled into view, match the rows shown during the resize.
    const PickerShape wide = Measure();
    ASSERT_NE(app.ScrollPickerTo(60), nullptr);
    app.Shot("wide-scrolled");
    const PickerShape scrolled = Measure();
    ExpectEven(scrolled);
    EXPECT_NEAR(scrolled.tallestRow, wide.tallestRow, 0.5f);
    EXPECT_NEAR(scrolled.largestTile, wide.largestTile, 0.5f);
}

} // namespace
