// The element picker as a learner sees it on a small phone (360 x 640), in English and in Arabic: every
// cell's atomic number and symbol are written inside its tile at a readable size, and the frame
// matches its golden picture.
#include "E2eApp.h"
#include "app/screens/RowItem.h"
#include "app/screens/RowView.h"
#include "host/Scene.h"
#include "host/render/GoldenImage.h"
#include "host/ui/RectTransform.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace {

using State = Halcyra::UI::UILayer::State;

bool Inside(const Host::Rect& inner, const Host::Rect& outer) {
    constexpr float slack = 0.5f;
    return inner.x >= outer.x - slack && inner.y >= outer.y - slack &&
           inner.x + inner.width <= outer.x + outer.width + slack &&
           inner.y + inner.height <= outer.y + outer.height + slack;
}

// The square a tile is drawn in: its rect, narrowed to a centred square (the tile keeps its aspect).
Host::Rect Tile(const Host::SceneObject* icon) {
    Host::Rect r = E2e::App::ScreenRect(icon);
    const float side = std::min(r.width, r.height);
    return {r.x + (r.width - side) / 2, r.y + (r.height - side) / 2, side, side};
}

// Screen pixels per em of a text as laid out.
float ScreenFontSize(Services::Text::TextGraphic* text) {
    const float local = text->rectTransform()->rect().height;
    return local > 0 ? text->layout().fontSize * E2e::App::ScreenRect(text->sceneObject()).height / local : 0;
}

class PickerLook : public ::testing::TestWithParam<const char*> {};

TEST_P(PickerLook, NumbersAndSymbolsAreReadableInsideTheirTiles) {
    const std::string language = GetParam();
    E2e::App app("picker-look-" + language, {.language = language, .width = 360, .height = 640});
    ASSERT_TRUE(app.loaded());
    ASSERT_TRUE(app.LaunchToHud());
    app.Tap("AddButton");
    ASSERT_TRUE(app.Until([&] { return app.LayerState("AtomListLayer") == State::Pushed; }, 2));
    app.Seconds(0.5f);

    int cells = 0;
    for (RowView* view : Host::Scene::Active().FindObjectsOfType<RowView>()) {
        auto* row = dynamic_cast<RowItem*>(view->item());
        if (!row) continue;
        for (int cell = 0; cell < row->atomCount(); ++cell) {
            if (!E2e::App::OnScreen(view->borders[cell]->sceneObject())) continue;
            SCOPED_TRACE("element " + std::to_string(row->AtomItems[cell]->atomicNumberInt));
            ++cells;
            const Host::Rect tile = Tile(view->icons[cell]->sceneObject());
            EXPECT_TRUE(Inside(E2e::App::ScreenRect(view->atomicNumbers[cell]->sceneObject()), tile));
            EXPECT_TRUE(Inside(E2e::App::ScreenRect(view->atomSymbols[cell]->sceneObject()), tile));
            EXPECT_FALSE(view->atomicNumbers[cell]->text.empty());
            EXPECT_GE(ScreenFontSize(view->atomicNumbers[cell].get()), 9.0f);
            EXPECT_GE(ScreenFontSize(view->atomSymbols[cell].get()), 14.0f);
            EXPECT_GE(ScreenFontSize(view->labels[cell].get()), 6.0f);
        }
    }
    EXPECT_GE(cells, 48) << "eight rows of six in view";

    auto frame = app.Picture();
    if (!frame) GTEST_SKIP() << "no GL";
    EXPECT_TRUE(MatchesGoldenIn("e2e/LookGLTestFiles", *frame, "picker-" + language));
}

INSTANTIATE_TEST_SUITE_P(Languages, PickerLook, ::testing::Values("en", "ar"));

} // namespace
