/*
 * Drives a dropdown through code, touches and keys and checks its size, its selection row, its
 * events and its log. DropdownScene builds a canvas with one closed dropdown, applies the test's
 * settings before the scene wakes, and then adds the items. The tests open it with Open, a tap or
 * a key, and read the result from its rect and from the row's view. Input takes effect only when a
 * frame is run, so the helpers queue an event and then step the scene.
 */
#include "ui/controls/list/VidaDropdown.h"

#include "host/World.h"
#include "host/input/Input.h"
#include "support/LogCapture.h"
#include "ui/controls/list/ListTestSupport.h"
#include "ui/controls/list/ValueItem.h"

#include <gtest/gtest.h>

namespace {

using Halcyra::UI::Frame;
using Halcyra::UI::List::ValueItem;
using Halcyra::UI::List::ValueView;
using Halcyra::UI::List::VidaDropdown;
using Halcyra::UI::List::VidaList;
using Host::TouchPhase;
using Mode = VidaList::SelectionMode;
using TextItem = std::shared_ptr<ValueItem<std::string>>;

// A 200-wide dropdown whose top-left corner is at (100, 500) on the 800 x 600 canvas, closed to one
// 40-tall row, with `n` text items of height 40 ("Item 0" ...).
struct DropdownScene {
    UITestScene scene;
    std::shared_ptr<LogTest::RecordingLogger> log = std::make_shared<LogTest::RecordingLogger>();
    Host::SceneObject* object = nullptr;
    VidaDropdown* dropdown = nullptr;
    std::vector<TextItem> items;

    template <class F> DropdownScene(int n, F configure) {
        // The logger goes into a shared list before the dropdown wakes, so errors from its start
        // are recorded too. The destructor takes it out again, which keeps it from collecting the
        // messages of later tests.
        Halcyra::Log::LogManager::ActiveLogs.push_back(log);
        object = scene.Panel("Dropdown", {100, 500, 200, 40});
        auto* rect = static_cast<Host::RectTransform*>(object->transform());
        // With the pivot at the top-left corner, a change of size leaves that corner at (100, 500)
        // and the dropdown grows downwards. The position is set again afterwards because it is
        // measured to the pivot.
        rect->setPivot({0, 1});
        rect->setAnchoredPosition({100, 500});
        dropdown = object->AddComponent<VidaDropdown>();
        dropdown->scrollbar = VidaList::Scrollbar::Never;
        // The settings have to be in place before Activate wakes the dropdown; the items follow
        // after it and so pass through AddItem on a running list.
        configure(*dropdown);
        scene.Activate();
        for (int i = 0; i < n; ++i) {
            items.push_back(std::make_shared<ValueItem<std::string>>(std::to_string(i), 40));
            items.back()->value = "Item " + std::to_string(i);
            dropdown->AddItem(items.back());
        }
        Frames(2);
    }
    explicit DropdownScene(int n) : DropdownScene(n, [](VidaDropdown&) {}) {}
    ~DropdownScene() { std::erase(Halcyra::Log::LogManager::ActiveLogs, log); }

    static void Frames(int n) { UITestScene::Frames(n); }
    Host::Rect rect() const { return dropdown->rectTransform()->rect(); }
    std::string RowText() const {
        // The row has no view when nothing can be shown in it, so the cast may give null; the
        // fallback text then makes a failed comparison readable.
        auto* view = dynamic_cast<ValueView*>(dropdown->selectionView());
        return view && view->value() ? view->value()->text : "<no row>";
    }
    std::vector<std::string> Errors() const {
        std::vector<std::string> out;
        for (const auto& c : log->calls)
            if (c.level == Halcyra::Log::LogVerbosity::Error) out.push_back(c.formatted);
        return out;
    }
    // Screen point of the row, and of the n-th item below it while open.
    static Host::Vector2 Row() { return {150, 480}; }
    // Screen y runs upwards. The row covers 460 to 500, so entry 0 has its centre at 440 and entry
    // 2 at 440 - 80 = 360. This holds while the column is not scrolled.
    static Host::Vector2 Entry(int n) { return {150, 440 - 40.0f * n}; }
};

// Each phase gets a frame of its own so that it arrives as a separate step. The finger is lifted
// where it last moved to, which leaves no final movement to turn into momentum.
void DragAndRelease(Host::Vector2 from, Host::Vector2 to) {
    Host::Input::QueueTouch(0, TouchPhase::Began, from);
    UITestScene::Frame();
    Host::Input::QueueTouch(0, TouchPhase::Moved, to);
    UITestScene::Frame();
    Host::Input::QueueTouch(0, TouchPhase::Ended, to);
    UITestScene::Frame();
    UITestScene::Frame();
}

TEST(VidaDropdown, AutomaticOpensByTheColumnsScrollRangeAndLogsEachChangeOnce) {
    DropdownScene s(5, [](VidaDropdown& d) { d.allowEmptySelection = false; });
    ASSERT_NE(s.dropdown->selectionView(), nullptr);
    EXPECT_EQ(s.RowText(), "Item 0") << "without an empty selection the first item is chosen";
    EXPECT_FLOAT_EQ(s.rect().height, 40);
    EXPECT_FLOAT_EQ(s.dropdown->rectTransform()->rect().height, 40);

    // Made after the scene, so the capture holds just the messages of the opening and closing
    // below and none from the setup.
    LogCapture host;
    int opened = 0, closed = 0;
    s.dropdown->OnOpen += [&] { ++opened; };
    s.dropdown->OnClose += [&] { ++closed; };
    s.dropdown->Open();
    s.dropdown->Open();
    EXPECT_TRUE(s.dropdown->open());
    // The row of 40 plus five items of 40 gives 240. The second Open finds the dropdown open
    // already and neither grows it again nor raises the event again.
    EXPECT_FLOAT_EQ(s.rect().height, 240);
    EXPECT_FLOAT_EQ(s.rect().width, 200);
    EXPECT_EQ(opened, 1);
    // Open, the column starts below the row: item 2 sits 40 + 80 below the top.
    auto* third = s.dropdown->LinkedView(s.items[2].get());
    ASSERT_NE(third, nullptr);
    EXPECT_EQ(third->rectTransform()->anchoredPosition(), Host::Vector2(0, -120));
    EXPECT_FALSE(third->culledInHierarchy());
    EXPECT_EQ(s.dropdown->selectionView()->rectTransform()->anchoredPosition(), Host::Vector2(0, 0));

    s.dropdown->Close();
    s.dropdown->Close();
    EXPECT_FLOAT_EQ(s.rect().height, 40);
    EXPECT_EQ(closed, 1);
    EXPECT_EQ(host.Of(Host::LogType::Log),
              (std::vector<std::string>{"opening Dropdown", "closing Dropdown"}));
    EXPECT_TRUE(s.Errors().empty());
}

TEST(VidaDropdown, ManualGrowsByTheExpansionAndShrinksBack) {
    DropdownScene s(5, [](VidaDropdown& d) {
        d.allowEmptySelection = false;
        // Left 10, top 20, right 10, bottom 30 are added to the closed size of 200 x 40: the
        // height becomes 40 + 20 + 30 = 90 and the width 200 + 10 + 10 = 220. Closing has to take
        // off the same amounts.
        d.SetExpansionToManual(Frame(10, 20, 10, 30));
    });
    s.dropdown->Open();
    EXPECT_FLOAT_EQ(s.rect().height, 90);
    EXPECT_FLOAT_EQ(s.rect().width, 220);
    s.dropdown->Close();
    EXPECT_FLOAT_EQ(s.rect().height, 40);
    EXPECT_FLOAT_EQ(s.rect().width, 200);
    s.dropdown->SetExpansionToAutomatic();
    EXPECT_EQ(s.dropdown->expansionMethod, VidaDropdown::Expansion::Automatic);
}

TEST(VidaDropdown, TheRowFollowsASingleSelectionAndThePlaceholderWhenEmpty) {
    DropdownScene s(5); // an empty selection is allowed by default
    EXPECT_EQ(s.RowText(), "None");
    EXPECT_TRUE(s.dropdown->GetSelection().empty());
    EXPECT_FLOAT_EQ(s.dropdown->abstractItem()->height(), 40) << "as tall as the closed list";

    // The placeholder row opens like any other: tap it, pick the third entry.
    UITestScene::Tap(DropdownScene::Row());
    ASSERT_TRUE(s.dropdown->open());
    UITestScene::Tap(DropdownScene::Entry(2));
    EXPECT_EQ(s.dropdown->GetSelection(), VidaList::Items{s.items[2]});
    EXPECT_EQ(s.RowText(), "Item 2");
    // The row stands for the selected item itself here, not for the placeholder item as in the
    // simplified mode.
    EXPECT_EQ(s.dropdown->rowItem(), s.items[2].get());
    EXPECT_TRUE(s.dropdown->open()) << "picking does not close";
    // The row's view is its own: the item's column view is another one.
    EXPECT_NE(s.dropdown->LinkedView(s.items[2].get()), s.dropdown->selectionView());

    // Picking it again empties the selection: the placeholder is back in the row.
    UITestScene::Tap(DropdownScene::Entry(2));
    EXPECT_TRUE(s.dropdown->GetSelection().empty());
    EXPECT_EQ(s.RowText(), "None");

    // Multi-select: a second item leaves the row as it was.
    s.dropdown->SetSelectionMode(Mode::MultiSelect);
    // The selection is empty at this point, so item 1 is the first one picked and takes the row;
    // item 3 then joins the selection without changing it.
    s.dropdown->SelectItem(1);
    s.dropdown->SelectItem(3);
    EXPECT_EQ(s.dropdown->GetSelection().size(), 2u);
    EXPECT_EQ(s.RowText(), "Item 1");
}

TEST(VidaDropdown, SimplifiedModeShowsTheItemsTextThroughThePlaceholder) {
    DropdownScene s(3, [](VidaDropdown& d) {
        d.simplifySelection = true;
        d.emptySelectionText = "Pick one";
    });
    EXPECT_EQ(s.RowText(), "Pick one");
    s.dropdown->SelectItem(1);
    EXPECT_EQ(s.RowText(), "Item 1");
    // In this mode the row keeps showing the placeholder item and just its value changes: "Pick
    // one", then "Item 1", then "Pick one" once the second pick has emptied the selection.
    EXPECT_EQ(s.dropdown->rowItem(), s.dropdown->abstractItem().get());
    EXPECT_EQ(s.dropdown->abstractItem()->value, "Item 1");
    s.dropdown->SelectItem(1);
    EXPECT_EQ(s.RowText(), "Pick one");
}

TEST(VidaDropdown, TapsOnTheRowToggleDragsDoNotAndATapOutsideCloses) {
    DropdownScene s(5);
    UITestScene::Tap(DropdownScene::Row());
    EXPECT_TRUE(s.dropdown->open());
    UITestScene::Tap(DropdownScene::Row());
    EXPECT_FALSE(s.dropdown->open());

    // The drag runs from y 480 down to 380 and ends outside the closed row, so the press must not
    // count as a tap.
    DragAndRelease(DropdownScene::Row(), DropdownScene::Row() + Host::Vector2(0, -100));
    EXPECT_FALSE(s.dropdown->open()) << "a drag from the row is no tap";

    UITestScene::Tap(DropdownScene::Row());
    ASSERT_TRUE(s.dropdown->open());
    // The dropdown spans x 100 to 300, so x 600 lies beside it. The tap closes it and must not
    // pick an entry on the way.
    UITestScene::Tap({600, 100});
    EXPECT_FALSE(s.dropdown->open());
    EXPECT_TRUE(s.dropdown->GetSelection().empty());

    // Closed, the column is hidden and a tap where an entry was picks nothing.
    auto* first = s.dropdown->LinkedView(s.items[0].get());
    // A closed dropdown may or may not keep a view linked to the first item. Both are accepted,
    // but a view that is kept must be hidden.
    if (first) {
        EXPECT_TRUE(first->culledInHierarchy());
    }
    UITestScene::Tap(DropdownScene::Entry(0));
    EXPECT_TRUE(s.dropdown->GetSelection().empty());

    // The O key toggles.
    Host::Input::QueueKey(Host::KeyCode::O, true);
    UITestScene::Frame();
    EXPECT_TRUE(s.dropdown->open());
    // The key has to be released, with a frame in between, before it can count as pressed a second
    // time.
    Host::Input::QueueKey(Host::KeyCode::O, false);
    UITestScene::Frame();
    Host::Input::QueueKey(Host::KeyCode::O, true);
    UITestScene::Frame();
    EXPECT_FALSE(s.dropdown->open());
}

TEST(VidaDropdown, ScrollingTheOpenColumnPassesItemsUnderTheRow) {
    // The bottom expansion of 120 opens the dropdown to 160, while ten items need 400 below the
    // row. The column therefore has a range to scroll.
    DropdownScene s(10, [](VidaDropdown& d) { d.SetExpansionToManual(Frame(0, 0, 0, 120)); });
    s.dropdown->Open();
    EXPECT_FLOAT_EQ(s.rect().height, 160);
    EXPECT_GT(s.dropdown->scrollMax(), 0);
    // Open, the dropdown spans y 340 to 500, so entry 2 at 360 is inside it. Moving the finger up
    // by 80 moves the content up, which makes the scroll position positive.
    DragAndRelease(DropdownScene::Entry(2), DropdownScene::Entry(2) + Host::Vector2(0, 80));
    EXPECT_GT(s.dropdown->scrollPosition(), 0);
    EXPECT_EQ(s.RowText(), "None") << "scrolling selects nothing";
    EXPECT_TRUE(s.dropdown->open());
}

TEST(VidaDropdown, BadSetupsLogOneErrorNamingTheDropdownAndKeepRunning) {
    {
        DropdownScene s(0);
        EXPECT_EQ(s.RowText(), "None");
        // With the placeholder in the row there is something to open from, so an empty dropdown
        // logs the error and opens all the same. In the second scene no row exists, and there the
        // error goes with a refusal to open.
        s.dropdown->Open();
        EXPECT_EQ(s.Errors(),
                  (std::vector<std::string>{"Halcyra: VidaDropdown - Open - \"Dropdown\" has no items"}));
        EXPECT_TRUE(s.dropdown->open());
        s.dropdown->Close();
    }
    Host::World::Reset(); // a fresh scene
    {
        // No empty selection, no simplified row and nothing to select: there is no row to open from.
        DropdownScene s(0, [](VidaDropdown& d) { d.allowEmptySelection = false; });
        EXPECT_EQ(s.dropdown->selectionView(), nullptr);
        s.dropdown->Open();
        EXPECT_EQ(s.Errors(),
                  (std::vector<std::string>{
                      "Halcyra: VidaDropdown - Open - \"Dropdown\" has no selection row to open from"}));
        EXPECT_FALSE(s.dropdown->open());
        // With an empty selection not allowed, the added item is selected at once. That gives the
        // dropdown its row within a frame, and Open works from then on.
        s.dropdown->AddItem(std::make_shared<ValueItem<std::string>>("late", 40));
        DropdownScene::Frames(1);
        ASSERT_NE(s.dropdown->selectionView(), nullptr) << "the first item added is selected";
        s.dropdown->Open();
        EXPECT_TRUE(s.dropdown->open());
    }
}

} // namespace
