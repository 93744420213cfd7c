// The picker rows: what a row shows in its view, how it sizes itself from the list's width, which
// presses place an element, and relabelling on a language change while (and only while) a view shows it.
#include "PickerTestSupport.h"

#include "app/scene/AtomController.h"
#include "app/scene/AtomManager.h"

#include <gtest/gtest.h>

namespace {

using PickerTest::LocalizationManager;
using PickerTest::Picker;

const Host::Color kWhite{1, 1, 1, 1};
const Host::Color kClear{0, 0, 0, 0};

std::vector<Host::Graphic*> CellGraphics(RowView* view, int cell) {
    return {view->borders[cell].get(), view->icons[cell].get(), view->labels[cell].get(),
            view->atomicNumbers[cell].get(), view->atomSymbols[cell].get()};
}

TEST(RowItem, ARowOfFourShowsItsElementsAndClearsTheLastTwoCells) {
    Picker picker(4);
    RowView* view = picker.ViewOf(0);
    ASSERT_TRUE(view);
    for (int cell = 0; cell < RowView::CELL_COUNT; ++cell) {
        SCOPED_TRACE(cell);
        for (Host::Graphic* graphic : CellGraphics(view, cell))
            EXPECT_EQ(graphic->color, cell < 4 ? kWhite : kClear) << graphic->sceneObject()->name();
    }
    EXPECT_EQ(view->labels[2]->text, "Lithium");
    EXPECT_EQ(view->atomicNumbers[2]->text, "Atomic number: 3");
    EXPECT_EQ(view->atomSymbols[2]->text, "Li");
    EXPECT_EQ(view->icons[2]->sprite, picker.templates[2]->icon);
    EXPECT_EQ(view->borders[0]->sprite, RowView::itemBorder);
}

TEST(RowItem, SizesItsCellsFromTheListWidth) {
    Picker picker(12, 1048);
    EXPECT_FLOAT_EQ(picker.Row(0)->atomSize, 100);
    EXPECT_FLOAT_EQ(picker.Row(0)->height(), 164);
    EXPECT_FLOAT_EQ(picker.ViewOf(0)->rectTransform()->rect().height, 164);
    // The next row starts below the resized one.
    EXPECT_FLOAT_EQ(picker.ViewOf(1)->rectTransform()->anchoredPosition().y, -164);
}

// A tap at a spot of the first row; the element it places (0: none).
struct PressCase {
    const char* name;
    int cell;
    float fx, fy; // fractions of the cell's background, from its bottom-left
    int placed;
};

void PrintTo(const PressCase& c, std::ostream* os) {
    *os << c.name;
}

class RowItemPress : public ::testing::TestWithParam<PressCase> {};

TEST_P(RowItemPress, PlacesTheElementUnderTheFinger) {
    const PressCase& c = GetParam();
    Picker picker(4);
    RowView* view = picker.ViewOf(0);
    ASSERT_TRUE(view);
    int presses = 0;
    picker.Row(0)->OnPressed +=
        Host::Delegate<Halcyra::UI::List::ItemBase*, const Halcyra::Input::InteractionPtr&>(
            [&](Halcyra::UI::List::ItemBase*, const Halcyra::Input::InteractionPtr&) { ++presses; });
    UITestScene::Tap(Picker::PointIn(view->borders[c.cell].get(), c.fx, c.fy));
    EXPECT_EQ(presses, 1) << "the tap must reach the row";
    AtomController* placed = AtomManager::selectedController.get();
    if (!c.placed) {
        EXPECT_FALSE(placed);
        EXPECT_TRUE(AtomManager::atoms.empty());
        return;
    }
    ASSERT_TRUE(placed);
    EXPECT_EQ(placed->atomicNumber, c.placed);
    EXPECT_EQ(AtomManager::atoms.size(), 1u);
    EXPECT_EQ(placed->transform()->parent(), picker.atoms.camera->transform());
    EXPECT_EQ(placed->protons.size(), static_cast<size_t>(c.placed));
}

// The backgrounds are inset 32 from the cell's edges: just outside one is the frame margin.
INSTANTIATE_TEST_SUITE_P(, RowItemPress,
                         ::testing::Values(PressCase{"FirstCell", 0, 0.5f, 0.5f, 1},
                                           PressCase{"ThirdCellCorner", 2, 0.05f, 0.95f, 3},
                                           PressCase{"FourthCell", 3, 0.5f, 0.5f, 4},
                                           PressCase{"EmptyFifthCell", 4, 0.5f, 0.5f, 0},
                                           PressCase{"EmptySixthCell", 5, 0.5f, 0.5f, 0},
                                           PressCase{"MarginRightOfFirst", 0, 1.1f, 0.5f, 0},
                                           PressCase{"MarginBelowSecond", 1, 0.5f, -0.1f, 0},
                                           PressCase{"MarginAboveSecond", 1, 0.5f, 1.1f, 0}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(RowItem, ASecondPressWhilePlacingAddsNothing) {
    Picker picker(4);
    RowView* view = picker.ViewOf(0);
    UITestScene::Tap(Picker::PointIn(view->borders[0].get()));
    // No picker layer in this scene: the list stays up and takes the second tap.
    UITestScene::Tap(Picker::PointIn(view->borders[1].get()));
    ASSERT_EQ(AtomManager::atoms.size(), 1u);
    EXPECT_EQ(AtomManager::selectedController->atomicNumber, 1);
}

TEST(RowItem, ALanguageChangeRelabelsTheRowsThatAreShown) {
    Picker picker(118);
    const size_t listenersBefore = AppManager::OnLocalize.Count();
    // 600 units show the first rows only; row 10 has no view and no listener.
    ASSERT_TRUE(picker.ViewOf(0));
    ASSERT_FALSE(picker.ViewOf(9));
    size_t shown = picker.list->Links().size();
    EXPECT_EQ(listenersBefore, shown);

    LocalizationManager::SetDeviceLanguageOverride("de");
    picker.root->OnApplicationPause(false);
    RowView* first = picker.ViewOf(0);
    EXPECT_EQ(first->labels[0]->text, "Hydrogen-de");
    EXPECT_EQ(first->atomicNumbers[5]->text, "Ordnungszahl: 6");

    // Scrolled to it, row 10 takes a view (maybe one another row gave up) and shows German texts.
    float top = 0;
    for (int i = 0; i < 9; ++i)
        top += picker.Row(i)->height();
    picker.list->ScrollTo(top);
    Picker::Frames(3);
    RowView* tenth = picker.ViewOf(9);
    ASSERT_TRUE(tenth);
    EXPECT_EQ(tenth->labels[0]->text, "Caesium-de"); // element 55
    EXPECT_EQ(AppManager::OnLocalize.Count(), picker.list->Links().size());
    EXPECT_FALSE(picker.ViewOf(0));

    // Back in English: only rows with a view write, each into its own view.
    LocalizationManager::SetDeviceLanguageOverride("en");
    picker.root->OnApplicationPause(false);
    EXPECT_EQ(tenth->labels[0]->text, "Caesium");
    EXPECT_EQ(tenth->atomicNumbers[0]->text, "Atomic number: 55");
}

TEST(RowItem, ARowDroppedWhileShownStopsListening) {
    Picker picker(12);
    const size_t before = AppManager::OnLocalize.Count();
    std::shared_ptr<RowItem> first = picker.Row(0);
    picker.list->RemoveItem(first);
    EXPECT_EQ(AppManager::OnLocalize.Count(), before - 1);
    first.reset();
    picker.root->OnApplicationPause(false); // reaches only live rows
    EXPECT_EQ(AppManager::OnLocalize.Count(), before - 1);
}

TEST(RowItem, ASeventhElementIsRefused) {
    AppTest::LogCapture log;
    RowItem row("Extra", 128);
    for (int i = 0; i < 7; ++i)
        row.addAtomItem(nullptr);
    EXPECT_EQ(row.atomCount(), 6);
    EXPECT_EQ(log.Warnings(),
              std::vector<std::string>{"RowItem.addAtomItem(): row 'Extra' already shows 6 elements"});
}

} // namespace
