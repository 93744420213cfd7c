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

// Screen width of a canvas object's rect, in pixels.
float ScreenWidth(const Host::SceneObject* object) {
    auto a = E2e::App::ScreenPoint(object, {0, 0});
    auto b = E2e::App::ScreenPoint(object, {1, 0});
    return a && b ? std::abs(b->x - a->x) : 0;
}

struct PickerShape {
    int rows = 0;
    float listWidth = 0; // pixels
    float narrowestRow = 1e9f, widestRow = 0;
    float smallestTile = 1e9f, largestTile = 0;
};

// What the rows and tiles in view measure on the screen now.
PickerShape Measure() {
    PickerShape shape;
    const Host::SceneObject* list = AtomManager::self->atomList->sceneObject();
    shape.listWidth = ScreenWidth(list);
    for (RowView* view : Host::Scene::Active().FindObjectsOfType<RowView>()) {
        auto* row = dynamic_cast<RowItem*>(view->item());
        if (!row || view->culled() || !E2e::App::OnScreen(view->sceneObject())) continue;
        ++shape.rows;
        const float width = ScreenWidth(view->sceneObject());
        shape.narrowestRow = std::min(shape.narrowestRow, width);
        shape.widestRow = std::max(shape.widestRow, width);
        for (int cell = 0; cell < row->atomCount(); ++cell) {
            const float tile = ScreenWidth(view->borders[cell]->sceneObject());
            shape.smallestTile = std::min(shape.smallestTile, tile);
            shape.largestTile = std::max(shape.largestTile, tile);
        }
    }
    return shape;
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
        ASSERT_GT(now.rows, 0);
        EXPECT_NEAR(now.narrowestRow, now.widestRow, 0.5f) << "every row in view has the same width";
        EXPECT_NEAR(now.smallestTile, now.largestTile, 0.5f) << "every tile in view has the same size";
        EXPECT_LE(now.widestRow, now.listWidth + 0.5f) << "no row sticks out of the list";
        EXPECT_GE(now.narrowestRow, now.listWidth * 0.9f) << "every row spans the list";
    }

    // Dragging after the resizes still scrolls through the rows at the new width.
    ASSERT_NE(app.ScrollPickerTo(118), nullptr);
    const PickerShape scrolled = Measure();
    EXPECT_NEAR(scrolled.smallestTile, scrolled.largestTile, 0.5f);
}

} // namespace
