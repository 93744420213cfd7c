/*
 * Tests a scrolling list whose items borrow views from a pool while they are in sight. Most tests
 * build a ListScene, add items, run frames and then read positions, links, selection or recorded
 * events. The list is 600 tall and rows are 100 unless a test says otherwise, which fixes the
 * numbers used throughout. Input and ordinary layouts take effect in a frame, whereas
 * RefreshLayout(true) lays out on the spot. Places are measured from the list's top-left corner,
 * with y negative downwards.
 */
#include "ui/controls/list/VidaList.h"

#include "host/Time.h"
#include "host/input/Input.h"
#include "ui/controls/list/ListTestSupport.h"
#include "ui/core/Vida.h"

#include <gtest/gtest.h>

#include <cmath>
#include <stdexcept>

namespace {

using namespace ListTest;
using Halcyra::UI::Frame;
using Halcyra::UI::Vida;
using Mode = VidaList::SelectionMode;
using Host::TouchPhase;

// Queues one event for finger 0 and runs the frame that handles it. A press therefore takes at
// least two calls, and the time it lasts is counted in frames.
void Touch(TouchPhase phase, Host::Vector2 at) {
    Host::Input::QueueTouch(0, phase, at);
    UITestScene::Frame();
}

// ---- layout
// ------------------------------------------------------------------------------------------------

TEST(VidaListTest, EmptyListHasNoScrollRangeAndHidesTheAutomaticScrollbar) {
    ListScene s;
    EXPECT_EQ(s.list->scrollMax(), 0);
    ASSERT_NE(s.list->scrollbarBackground(), nullptr) << "Start creates the scrollbar unless Never";
    EXPECT_FALSE(s.list->scrollbarBackground()->sceneObject()->activeSelf());
    EXPECT_FALSE(s.list->scrollbarThumb()->sceneObject()->activeSelf());

    // With insets the empty content still has an extent: top + padding - spacing + bottom padding.
    ListScene padded([](VidaList& l) {
        l.margin = Frame(0, 500, 0, 0);
        l.padding = Frame(0, 150, 0, 70);
        l.itemSpacing = 10;
    });
    // The extent comes to 710 here, so 110 of it do not fit into the 600 of the list. The spacing
    // is subtracted once because it is counted per item and the last item has none after it.
    EXPECT_FLOAT_EQ(padded.list->scrollMax(), 500 + 150 - 10 + 70 - 600);
}

TEST(VidaListTest, ViewsFollowTheItemsFromTheTopLeftCorner) {
    ListScene s;
    auto items = s.Fill(10);
    // Ten rows of 100 make 1000, less the 600 that are visible.
    EXPECT_FLOAT_EQ(s.list->scrollMax(), 400);
    // Items 0..6: the seventh touches the band's bottom edge and counts as in view.
    ASSERT_EQ(s.list->Links().size(), 7u);
    for (int i = 0; i < 7; ++i) {
        TestView* view = s.ViewOf(items[i]);
        ASSERT_NE(view, nullptr) << i;
        EXPECT_EQ(view->item(), items[i].get());
        EXPECT_EQ(view->shown, std::to_string(i));
        EXPECT_EQ(view->rectTransform()->anchoredPosition(), Host::Vector2(0, -100.0f * i));
        EXPECT_FLOAT_EQ(view->rectTransform()->rect().width, 300);
        EXPECT_FLOAT_EQ(view->rectTransform()->rect().height, 100);
    }
    // Item 7 starts at 700, past the band's end at 600, so no view is spent on it.
    EXPECT_EQ(s.ViewOf(items[7]), nullptr);
    // The first view lies on the band's top edge and keeps its own rect (canvas space: the canvas's
    // centre is the origin); the seventh is cut down to the band.
    EXPECT_EQ(s.ViewOf(items[0])->clipRect(), (Host::Rect{-400, 200, 300, 100}));
    // Item 6 starts at 600, exactly on the lower edge. It is linked, but its clip rect has height
    // 0 and nothing of it is drawn.
    EXPECT_EQ(s.ViewOf(items[6])->clipRect(), (Host::Rect{-400, -300, 300, 0}));
    // The image fills the view, and the view's clip is handed on to it.
    EXPECT_EQ(s.ViewOf(items[0])->image->canvasRenderer()->clipRect(), s.ViewOf(items[0])->clipRect());
}

TEST(VidaListTest, PaddingMarginSpacingAndOffsetPlaceTheColumn) {
    ListScene s([](VidaList& l) {
        l.margin = Frame(5, 10, 5, 20);
        l.padding = Frame(7, 3, 13, 4);
        l.itemSpacing = 6;
    });
    auto items = s.Fill(3);
    TestView* second = s.ViewOf(items[1]);
    ASSERT_NE(second, nullptr);
    // Top margin 10, top padding 3, the first row of 100 and one spacing of 6 put the second row
    // at -119. Sideways just the padding counts: x is 7 although the margin's left is 5.
    EXPECT_EQ(second->rectTransform()->anchoredPosition(), Host::Vector2(7, -(10 + 3 + 100 + 6)));
    EXPECT_FLOAT_EQ(second->rectTransform()->rect().width, 300 - 7 - 13);
    // Three rows, their gaps and the insets stay well below 600, so there is nothing to scroll and
    // the range is 0 rather than negative.
    EXPECT_FLOAT_EQ(s.list->scrollMax(), 0);

    // A positive offset lifts the whole column, here from -119 to -69. The field is written
    // directly, so the layout is asked for by hand.
    s.list->layoutOffset = 50;
    s.list->RefreshLayout(true);
    EXPECT_EQ(second->rectTransform()->anchoredPosition(), Host::Vector2(7, -(10 + 3 + 100 + 6) + 50));
}

TEST(VidaListTest, AnItemTallerThanTheBandIsShownAndClipped) {
    ListScene s([](VidaList& l) { l.margin = Frame(0, 10, 0, 10); });
    auto items = s.Fill(1, 2000);
    // Scrolled by 500, the row starts above the band and ends below it, so neither of its edges is
    // in sight. It must still count as visible, and the clip leaves 600 - 10 - 10 = 580 of it.
    s.list->ScrollTo(500);
    UITestScene::Frames(1);
    TestView* view = s.ViewOf(items[0]);
    ASSERT_NE(view, nullptr);
    // Cut to the list's rect inset by the margin: canvas y from -300 + 10 to 300 - 10.
    EXPECT_EQ(view->clipRect(), (Host::Rect{-400, -290, 300, 580}));
}

TEST(VidaListTest, DraggingScrollsAndIsClampedToTheRange) {
    ListScene s;
    auto items = s.Fill(10);
    Touch(TouchPhase::Began, s.Below(50));
    Touch(TouchPhase::Moved, s.Below(50) + Host::Vector2(0, 120)); // finger up: content up
    EXPECT_FLOAT_EQ(s.list->scrollPosition(), 120);
    // The finger asks for far more than the range of 400, and the position stops at its end. Item
    // 9 starts at 900, so it lies at 400 - 900 = -500.
    Touch(TouchPhase::Moved, s.Below(50) + Host::Vector2(0, 1500));
    EXPECT_FLOAT_EQ(s.list->scrollPosition(), 400);
    // At the end the last item's bottom lies on the list's bottom edge.
    EXPECT_EQ(s.ViewOf(items[9])->rectTransform()->anchoredPosition(), Host::Vector2(0, -500));
    // From the end the finger moves down by 2400, which would carry the position far below 0; it
    // stops at 0.
    Touch(TouchPhase::Moved, s.Below(50) - Host::Vector2(0, 900));
    EXPECT_FLOAT_EQ(s.list->scrollPosition(), 0);
    Touch(TouchPhase::Ended, s.Below(50) - Host::Vector2(0, 900));
    EXPECT_FLOAT_EQ(s.list->scrollMomentum(), 0) << "a release without a last movement";
}

// A notch of the wheel over the list scrolls it as a drag of WHEEL_NOTCH_PIXELS would: rolled towards
// the user it shows later items, away earlier ones; a wheel elsewhere or over a hidden list does nothing.
TEST(VidaListTest, TheMouseWheelOverTheListScrollsItAsADragWould) {
    // The speed multiplier of 2 applies to the wheel as it does to a drag, so one notch moves the
    // list by twice WHEEL_NOTCH_PIXELS.
    ListScene s([](VidaList& l) { l.scrollSpeedMultiplier = 2; });
    s.Fill(10);
    auto wheel = [](Host::Vector2 at, float notches) {
        Host::Input::QueueMouseMove(at);
        Host::Input::QueueMouseScroll({0, notches});
        UITestScene::Frame();
    };
    wheel(s.Below(50), -1);
    EXPECT_FLOAT_EQ(s.list->scrollPosition(), VidaList::WHEEL_NOTCH_PIXELS * 2);
    // Half a notch the other way takes back half of the first step, which leaves
    // WHEEL_NOTCH_PIXELS.
    wheel(s.Below(50), 0.5f);
    EXPECT_FLOAT_EQ(s.list->scrollPosition(), VidaList::WHEEL_NOTCH_PIXELS);
    wheel(s.Below(50), -10);
    EXPECT_FLOAT_EQ(s.list->scrollPosition(), 400) << "clamped to the range";

    // The list ends at x 300. The position is at its maximum and this notch rolls back towards the
    // start, so a notch wrongly taken would show; one in the other direction would be hidden by
    // the clamp.
    wheel({450, 300}, 1); // beside the list
    EXPECT_FLOAT_EQ(s.list->scrollPosition(), 400);
    s.list->SetCulled(true);
    wheel(s.Below(50), 1);
    EXPECT_FLOAT_EQ(s.list->scrollPosition(), 400);
}

TEST(VidaListTest, ScrollSpeedAndCanvasScaleShapeTheDrag) {
    ListScene s([](VidaList& l) { l.scrollSpeedMultiplier = 2; });
    s.Fill(30);
    // Touches are given in screen pixels and the list scrolls in canvas units. The 8 pixels become
    // 8 / 4 = 2 units, and the speed multiplier of 2 makes that a scroll of 4.
    s.scene.canvasObject->GetComponent<Host::Canvas>()->scaleFactor = 4;
    Touch(TouchPhase::Began, {20, 590});
    Touch(TouchPhase::Moved, {20, 598});
    EXPECT_FLOAT_EQ(s.list->scrollPosition(), 8.0f / 4 * 2);
}

TEST(VidaListTest, FlingMomentumDecaysPerFrameAndStopsBelowThree) {
    ListScene s;
    // One hundred rows give a range of 9400, long enough for the fling to run out before it
    // reaches the end.
    s.Fill(100);
    Touch(TouchPhase::Began, {50, 300});
    Touch(TouchPhase::Moved, {50, 400});
    Touch(TouchPhase::Ended, {50, 500}); // the last frame's movement, 100 px, becomes the momentum
    // The list's own update ran in the same frame, after the input manager's: one step taken.
    EXPECT_FLOAT_EQ(s.list->scrollMomentum(), 94);
    // The drag brought 100 and the first momentum step another 100. That step then lowers the
    // momentum by 5 percent and 1 more: 100 - 5 - 1 = 94.
    EXPECT_FLOAT_EQ(s.list->scrollPosition(), 200);
    UITestScene::Frames(1);
    EXPECT_FLOAT_EQ(s.list->scrollMomentum(), 88.3f);

    // Repeats the list's rule step by step: the position moves by the current momentum first, and
    // then the momentum decays. 294 is the 200 from above plus the step of 94 already taken, which
    // left 88.3.
    float m = s.list->scrollMomentum(), expected = 294;
    while (m != 0) {
        expected += m;
        m -= m * 0.05f + 1;
        // Without this cut-off the steady loss of 1 would carry the momentum through zero to the
        // other side.
        if (std::fabs(m) < 3) m = 0;
        UITestScene::Frames(1);
        ASSERT_FLOAT_EQ(s.list->scrollMomentum(), m);
    }
    // The tolerance is wider than for a single value because the position is the sum of many
    // rounded steps.
    EXPECT_NEAR(s.list->scrollPosition(), expected, 0.01f);
    float stopped = s.list->scrollPosition();
    UITestScene::Frames(3);
    EXPECT_EQ(s.list->scrollPosition(), stopped);
}

TEST(VidaListTest, MomentumKeepsDecayingAfterTheEndIsReached) {
    ListScene s;
    s.Fill(7); // scrollMax 100
    Touch(TouchPhase::Began, {50, 100});
    // The drag scrolls 60 of the 100 available. The release adds a momentum of 100, so the first
    // step already runs into the end.
    Touch(TouchPhase::Moved, {50, 160});
    Touch(TouchPhase::Ended, {50, 260});
    UITestScene::Frames(2);
    EXPECT_FLOAT_EQ(s.list->scrollPosition(), 100);
    // Hitting the end clamps the position and leaves the momentum alone: after the release and two
    // more frames it has gone from 94 over 88.3 to about 82.9.
    EXPECT_GT(s.list->scrollMomentum(), 3);
    // A new press stops it.
    Touch(TouchPhase::Began, {50, 300});
    EXPECT_EQ(s.list->scrollMomentum(), 0);
}

// ---- taps and holds
// -----------------------------------------------------------------------------------------

struct PressLog {
    std::vector<std::string> events;
    // The handlers hold a pointer to this log, so the log has to stay alive and in place for as
    // long as the items can still be pressed.
    void Watch(const std::shared_ptr<TestItem>& item) {
        item->OnPressed += [this](ItemBase* i, const Halcyra::Input::InteractionPtr&) {
            events.push_back("press " + i->identifier());
        };
        item->OnHeld += [this](ItemBase* i, const Halcyra::Input::InteractionPtr&) {
            events.push_back("hold " + i->identifier());
        };
    }
};

TEST(VidaListTest, AShortStillPressTapsTheItemUnderIt) {
    ListScene s;
    auto items = s.Fill(3);
    PressLog log;
    for (auto& item : items)
        log.Watch(item);
    std::vector<size_t> selectionSizes;
    // Reading the front needs a selection that is not empty. That holds here because the only tap
    // in this test adds an item.
    s.list->OnSelectionChanged += [&](const VidaList::Items& selection) {
        selectionSizes.push_back(selection.size());
        log.events.push_back("selection " + selection.front()->identifier());
    };
    Touch(TouchPhase::Began, s.Below(150));
    Touch(TouchPhase::Moved, s.Below(150) + Host::Vector2(20, 0)); // inside the dead zone
    Touch(TouchPhase::Ended, s.Below(150) + Host::Vector2(20, 0));
    // The order matters to handlers: the selection has already changed when the item reports its
    // press.
    EXPECT_EQ(log.events, (std::vector<std::string>{"selection 1", "press 1"}));
    EXPECT_EQ(s.list->selectHooks, 1);
    ASSERT_EQ(s.list->GetSelection().size(), 1u);
    EXPECT_EQ(s.list->GetSelection()[0], items[1]);
}

TEST(VidaListTest, APressThatLeavesTheDeadZoneNeverTapsOrHolds) {
    ListScene s;
    auto items = s.Fill(3);
    PressLog log;
    for (auto& item : items)
        log.Watch(item);
    Touch(TouchPhase::Began, s.Below(150));
    // 33 pixels is just outside the dead zone, while the 20 of the test above stay inside it. The
    // movement is sideways, so the list does not scroll and the finger stays over the same item.
    Touch(TouchPhase::Moved, s.Below(150) + Host::Vector2(33, 0));
    // Long enough for a hold to fire had the press still counted. Coming back to the starting
    // point for the release does not revive the tap either.
    UITestScene::Frames(60);
    Touch(TouchPhase::Ended, s.Below(150));
    EXPECT_TRUE(log.events.empty());
    EXPECT_TRUE(s.list->GetSelection().empty());
}

TEST(VidaListTest, ALongPressHoldsOnceAndItsReleaseDoesNothing) {
    ListScene s;
    auto items = s.Fill(3);
    PressLog log;
    for (auto& item : items)
        log.Watch(item);
    Touch(TouchPhase::Began, s.Below(250));
    // The frame of the touch itself and these 29 make 30 frames, which is still short of the hold
    // time. Ten more are enough to pass it.
    UITestScene::Frames(29);
    EXPECT_TRUE(log.events.empty()) << "not yet 0.5 s";
    UITestScene::Frames(10);
    EXPECT_EQ(log.events, std::vector<std::string>{"hold 2"});
    // The finger stays down for 30 further frames to show that the hold is not repeated, and the
    // release after it must not tap or select.
    UITestScene::Frames(30);
    Touch(TouchPhase::Ended, s.Below(250));
    EXPECT_EQ(log.events, std::vector<std::string>{"hold 2"});
    EXPECT_TRUE(s.list->GetSelection().empty());
}

TEST(VidaListTest, AHoldOverNoViewStaysStillAndTapsWhereItEnds) {
    ListScene s;
    auto items = s.Fill(3);
    PressLog log;
    for (auto& item : items)
        log.Watch(item);
    // Three rows end at 300, so at 450 there is no view to report the hold to. The 40 frames pass
    // the hold time without an event.
    Touch(TouchPhase::Began, s.Below(450)); // below the last item
    UITestScene::Frames(40);
    // Released over item 0, far from where it began: the dead zone is no longer tested.
    Touch(TouchPhase::Ended, s.Below(50));
    EXPECT_EQ(log.events, std::vector<std::string>{"press 0"});
}

TEST(VidaListTest, PressesOutsideOrOnAnInactiveListAreIgnored) {
    ListScene s;
    auto items = s.Fill(3);
    PressLog log;
    for (auto& item : items)
        log.Watch(item);
    Touch(TouchPhase::Began, {500, 550}); // beside the list
    // The press begins at x 500, beside the list, and is then dragged onto it. Where it began
    // decides, so moving and lifting over item 0 has no effect.
    Touch(TouchPhase::Moved, {50, 550});
    Touch(TouchPhase::Ended, {50, 550});
    s.list->SetFunctional(false);
    Touch(TouchPhase::Began, s.Below(50));
    Touch(TouchPhase::Ended, s.Below(50));
    // Made functional again so that the second half depends on the hidden state alone.
    s.list->SetFunctional(true);
    s.list->SetCulled(true);
    Touch(TouchPhase::Began, s.Below(50));
    Touch(TouchPhase::Ended, s.Below(50));
    EXPECT_TRUE(log.events.empty());
}

// ---- selection ------------------------------------------------------------------------------------------

TEST(VidaListTest, SelectionModesToggleItems) {
    // picks are the indexes passed to SelectItem in order, expected is the selection left at the
    // end in the order of picking, and events counts the changes announced on the way.
    struct Case {
        const char* name;
        Mode mode;
        bool allowEmpty;
        std::vector<int> picks;
        std::vector<int> expected;
        int events;
    };
    // A pick of a selected item takes it out, and a pick that would empty a selection that must
    // not be empty does nothing. So {1, 1} gives two events when emptying is allowed and one when
    // it is not.
    const Case cases[] = {
        {"single replaces", Mode::SingleSelect, true, {0, 1}, {1}, 2},
        {"single deselects", Mode::SingleSelect, true, {0, 1, 1}, {}, 3},
        {"single keeps the last one", Mode::SingleSelect, false, {1, 1}, {1}, 1},
        {"multi collects in order", Mode::MultiSelect, true, {2, 0, 1}, {2, 0, 1}, 3},
        {"multi deselects", Mode::MultiSelect, true, {2, 0, 2}, {0}, 3},
        {"combo selects as multi", Mode::Combo, true, {1, 2}, {1, 2}, 2},
        {"multi keeps the only one", Mode::MultiSelect, false, {0, 0}, {0}, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ListScene s([&](VidaList& l) {
            l.selectionModeAtStart = c.mode;
            // An empty selection is allowed while the items are added, because otherwise the first
            // one would be selected at once and spoil the counts. The case's own setting follows
            // after the items.
            l.allowEmptySelection = true;
        });
        std::vector<std::shared_ptr<TestItem>> items;
        for (int i = 0; i < 3; ++i) {
            items.push_back(Item(std::to_string(i)));
            s.list->AddItem(items.back());
        }
        s.list->allowEmptySelection = c.allowEmpty;
        int events = 0;
        s.list->OnSelectionChanged += [&](const VidaList::Items&) { ++events; };
        for (int pick : c.picks)
            s.list->SelectItem(pick);
        std::vector<int> got;
        for (const auto& item : s.list->GetSelection())
            got.push_back(std::stoi(item->identifier()));
        EXPECT_EQ(got, c.expected);
        EXPECT_EQ(events, c.events);
        // The hook and the event go together: a refused pick triggers neither, and replacing an
        // item in single mode triggers each of them once.
        EXPECT_EQ(s.list->selectHooks, c.events);
    }
}

// The selection is filled inside AddItem, without a frame, and the second item does not replace
// the first.
TEST(VidaListTest, WithoutEmptySelectionTheFirstItemAddedIsSelected) {
    ListScene s([](VidaList& l) { l.allowEmptySelection = false; });
    auto a = Item("a"), b = Item("b");
    s.list->AddItem(a);
    s.list->AddItem(b);
    ASSERT_EQ(s.list->GetSelection().size(), 1u);
    EXPECT_EQ(s.list->GetSelection()[0], a);
}

TEST(VidaListTest, SwitchingToSingleSelectKeepsTheOldestOnce) {
    // Multi-select from the start lets all three items into the selection, which gives the mode
    // switch something to cut down.
    ListScene s([](VidaList& l) { l.selectionModeAtStart = Mode::MultiSelect; });
    auto items = s.Fill(3);
    for (int i = 0; i < 3; ++i)
        s.list->SelectItem(i);
    int events = 0;
    s.list->OnSelectionChanged += [&](const VidaList::Items& selection) {
        ++events;
        EXPECT_EQ(selection, VidaList::Items{items[0]});
    };
    s.list->SetSelectionMode(Mode::SingleSelect);
    // The second switch finds the mode already set and one item selected, so it changes nothing
    // and raises no event.
    s.list->SetSelectionMode(Mode::SingleSelect);
    EXPECT_EQ(events, 1);
    EXPECT_EQ(s.list->selectHooks, 3) << "OnSelectItem is not called by the mode switch";
    EXPECT_EQ(s.list->selectionMode(), Mode::SingleSelect);
}

TEST(VidaListTest, SelectByIndexIgnoresThePastTheEndAndRefusesNegatives) {
    ListScene s;
    s.Fill(2);
    // With two items, index 2 is the first one past the end and is ignored without an error. A
    // negative index is treated as a caller's mistake and throws.
    s.list->SelectItem(2);
    EXPECT_TRUE(s.list->GetSelection().empty());
    EXPECT_THROW(s.list->SelectItem(-1), std::out_of_range);
    // An item from elsewhere can be selected.
    auto stranger = Item("x");
    s.list->SelectItem(stranger);
    EXPECT_EQ(s.list->GetSelection(), VidaList::Items{stranger});
}

TEST(VidaListTest, HiddenSelectedItemsCloseTheirGapAtTheNextLayout) {
    ListScene s([](VidaList& l) { l.hideSelected = true; });
    auto items = s.Fill(3);
    // One more frame lets the layout settle, so that a pending layout seen later can only come
    // from the selection.
    UITestScene::Frames(1);
    ASSERT_FALSE(s.list->layoutPending());
    s.list->SelectItem(items[0]);
    EXPECT_FALSE(s.list->layoutPending()) << "a selection change alone does not mark the layout dirty";
    EXPECT_EQ(s.ViewOf(items[1])->rectTransform()->anchoredPosition(), Host::Vector2(0, -100));
    // Now the selected item is skipped and takes no room, which moves item 1 from -100 up to 0.
    s.list->RefreshLayout(true);
    EXPECT_EQ(s.ViewOf(items[1])->rectTransform()->anchoredPosition(), Host::Vector2(0, 0));
    EXPECT_NE(s.ViewOf(items[0]), nullptr) << "the hidden item keeps the view it had";
}

// ---- content ----------------------------------------------------------------------------------------------

TEST(VidaListTest, LookupsByIndexIdentifierTypeAndId) {
    ListScene s;
    auto a = Item("a"), b = Item("b");
    auto other = std::make_shared<OtherItem>("o", 50);
    s.list->AddItem(a);
    s.list->AddItem(b);
    s.list->AddItem(other);
    // Adding an item that is already in the list, or null, is ignored, so the count stays at 3.
    s.list->AddItem(a);
    s.list->AddItem(nullptr);
    EXPECT_EQ(s.list->count(), 3);
    EXPECT_EQ((*s.list)[1], b);
    EXPECT_THROW((*s.list)[3], std::out_of_range);
    EXPECT_THROW((*s.list)[-1], std::out_of_range);
    EXPECT_EQ((*s.list)["o"], other);
    EXPECT_EQ((*s.list)["missing"], nullptr);
    EXPECT_EQ(s.list->IndexOf(b), 1);
    EXPECT_EQ(s.list->IndexOf(nullptr), -1);
    EXPECT_EQ(s.list->IndexOf(Item("c")), -1);
    EXPECT_TRUE(s.list->HasItem(b));
    EXPECT_FALSE(s.list->HasItem(std::shared_ptr<ItemBase>()));
    EXPECT_TRUE(s.list->HasItem(&typeid(OtherItem), "o"));
    EXPECT_FALSE(s.list->HasItem(&typeid(TestItem), "o"));
    // The type has to match exactly: a TestItem named "a" exists, but asking for its base class
    // does not find it.
    EXPECT_FALSE(s.list->HasItem(&typeid(ItemBase), "a"));
    EXPECT_FALSE(s.list->HasItem(nullptr, "a"));
    EXPECT_FALSE(s.list->HasItem(&typeid(TestItem), std::nullopt));
    EXPECT_TRUE(s.list->HasItem(b->id()));
    EXPECT_FALSE(s.list->HasItem(Item("d")->id()));

    std::shared_ptr<OtherItem> found;
    EXPECT_TRUE(s.list->TryGetItem<OtherItem>("o", found));
    EXPECT_EQ(found, other);
    // found still holds the item from the successful call. A failed call has to reset it to null,
    // so that a caller who ignores the result does not go on with an old item.
    EXPECT_FALSE(s.list->TryGetItem<OtherItem>("a", found));
    EXPECT_EQ(found, nullptr);
    // A missing identifier counts as not found and is no error.
    EXPECT_FALSE(s.list->TryGetItem<OtherItem>(std::nullopt, found));

    // Setters replace entries in place, without views or events.
    auto c = Item("c");
    s.list->Set(0, c);
    EXPECT_EQ((*s.list)[0], c);
    EXPECT_FALSE(s.list->HasItem(a));
    // The same item now stands at two indexes. Set does not filter duplicates as AddItem does, so
    // code that walks the list has to cope with them.
    s.list->Set("b", c);
    EXPECT_EQ((*s.list)[1], c);
    EXPECT_THROW(s.list->Set(5, a), std::out_of_range);
}

TEST(VidaListTest, RemovingByIdDestroysTheFirstMatchWhileRemovingAnItemKeepsIt) {
    ListScene s;
    auto items = s.Fill(3);
    s.list->SelectItem(items[0]);
    int destroyed = 0;
    for (auto& item : items)
        item->OnDestroyed += [&](ItemBase*) { ++destroyed; };
    // Fetched before the removal, since afterwards no link leads from the item to its view. The
    // view object itself lives on in the pool and can still be read.
    TestView* view = s.ViewOf(items[1]);
    s.list->RemoveItem(items[1]->id());
    EXPECT_EQ(destroyed, 1);
    EXPECT_EQ(s.list->count(), 2);
    EXPECT_EQ(view->item(), nullptr);
    EXPECT_TRUE(view->culled()) << "the released view is pooled";

    // Passing the item itself takes it out without destroying it, so the counter stays at 1.
    // Removal by id or by identifier destroys the item as well.
    s.list->RemoveItem(items[0]);
    EXPECT_EQ(destroyed, 1);
    EXPECT_EQ(s.list->count(), 1);
    EXPECT_EQ(s.list->GetSelection(), VidaList::Items{items[0]}) << "removal leaves the selection alone";

    s.list->RemoveItem("2");
    EXPECT_EQ(destroyed, 2);
    EXPECT_EQ(s.list->count(), 0);
    // The list is empty by now. Removing by an identifier, an id or an item that is no longer
    // there does nothing and logs nothing.
    s.list->RemoveItem("2");
    s.list->RemoveItem(12345);
    s.list->RemoveItem(items[0]);
    EXPECT_TRUE(s.Errors().empty());
}

TEST(VidaListTest, AnItemDestroyedByItsOwnerLeavesTheList) {
    ListScene s;
    auto items = s.Fill(2);
    TestView* view = s.ViewOf(items[0]);
    // The item is destroyed from outside, without a call to the list, which still has to drop the
    // entry and free the view at once, before another frame.
    items[0]->Destroy();
    EXPECT_EQ(s.list->count(), 1);
    EXPECT_EQ(s.list->LinkedView(items[0].get()), nullptr);
    EXPECT_EQ(view->item(), nullptr);
}

TEST(VidaListTest, ClearListReleasesEveryView) {
    ListScene s;
    auto items = s.Fill(10);
    s.list->ClearList();
    EXPECT_EQ(s.list->count(), 0);
    EXPECT_TRUE(s.list->Links().empty());
    // Seven of the ten items were in sight and had a view; all seven views are kept for reuse
    // instead of being destroyed.
    EXPECT_EQ(s.list->PooledViewCount(typeid(TestView)), 7u);
    UITestScene::Frames(1);
    EXPECT_EQ(s.list->scrollMax(), 0);
}

// Items that order themselves by a key.
class KeyItem : public TestItem, public Halcyra::UI::List::IComparableItem {
public:
    KeyItem(std::string name, int key) : TestItem(std::move(name), 100), key(key) {}
    int key;
    int CompareTo(const ItemBase& other) const override {
        auto* o = dynamic_cast<const KeyItem*>(&other);
        // A negative result puts this item first. The difference of the keys has the right sign
        // for small keys such as those used here.
        return o ? key - o->key : -1; // before plain items
    }
};

// Joins the identifiers in list order, so a whole order can be compared as one short string.
std::string Order(const VidaList& list) {
    std::string out;
    for (int i = 0; i < list.count(); ++i)
        out += list[i]->identifier();
    return out;
}

TEST(VidaListTest, StableSortMovesComparableItemsPastGreaterOnes) {
    ListScene s;
    s.list->AddItem(std::make_shared<KeyItem>("a", 3));
    s.list->AddItem(std::make_shared<KeyItem>("b", 1));
    s.list->AddItem(std::make_shared<KeyItem>("c", 3));
    s.list->AddItem(std::make_shared<KeyItem>("d", 1));
    s.list->AddItem(std::make_shared<KeyItem>("e", 2));
    UITestScene::Frames(2);
    ASSERT_FALSE(s.list->layoutPending());
    s.list->Sort(true);
    // Keys 3, 1, 3, 1, 2 become 1, 1, 2, 3, 3. Equal keys keep their order: b stays before d, and
    // a before c.
    EXPECT_EQ(Order(*s.list), "bdeac");
    EXPECT_TRUE(s.list->layoutPending());

    // A plain item is not moved itself, only shifted by moving items; the general sort refuses it.
    ListScene mixed;
    mixed.list->AddItem(std::make_shared<KeyItem>("a", 5));
    mixed.list->AddItem(Item("x"));
    mixed.list->AddItem(std::make_shared<KeyItem>("b", 1));
    mixed.list->Sort(true);
    // b has the smallest key and also goes before plain items, so it moves past x and then past a.
    // The item x has no comparison of its own and ends up last merely because b went past it.
    EXPECT_EQ(Order(*mixed.list), "bax");
    mixed.list->Sort(false);
    EXPECT_EQ(Order(*mixed.list), "bax");
    ASSERT_EQ(mixed.Errors().size(), 1u);
    EXPECT_EQ(mixed.Errors()[0],
              "Halcyra: VidaList - Sort - \"List\" holds an item that cannot be compared; the order is kept");

    // A comparison passed in needs nothing from the items, so the plain item can take part. It
    // returns 1 when the left name is smaller, which sorts the names backwards: x, b, a.
    mixed.list->Sort(
        [](const ItemBase& l, const ItemBase& r) { return l.identifier() < r.identifier() ? 1 : -1; });
    EXPECT_EQ(Order(*mixed.list), "xba");
}

// ---- views and pools
// -----------------------------------------------------------------------------------------

TEST(VidaListTest, ScrollingReusesViewsFirstInFirstOut) {
    ListScene s;
    auto items = s.Fill(30);
    TestView* first = s.ViewOf(items[0]);
    EXPECT_EQ(s.AllViews().size(), 7u);
    // The band now runs from 150 to 750. Item 0 ended at 100 and gives up its view, item 7 starts
    // at 700 and needs one, and the count stays at seven.
    s.list->ScrollTo(150); // item 0 leaves first: its view comes back for item 7
    UITestScene::Frames(1);
    EXPECT_EQ(s.AllViews().size(), 7u);
    EXPECT_EQ(first->item(), items[7].get());
    // The components were built once. Reuse costs a detach and a second attach but no new objects.
    EXPECT_EQ(first->created, 1);
    EXPECT_EQ(first->attached, 2);
    EXPECT_EQ(first->detached, 1);
    // The range is 2400, so steps of 37 make 65 stops, each at a different offset within a row of
    // 100. This covers rows cut at the top and at the bottom in many ways.
    for (float y = 0; y <= s.list->scrollMax(); y += 37) {
        s.list->ScrollTo(y);
        UITestScene::Frames(1);
        // Both edges touching: at most eight items are in view at once.
        EXPECT_LE(s.AllViews().size(), 8u) << y;
        for (ViewBase* view : s.AllViews())
            EXPECT_EQ(view->culled(), view->item() == nullptr) << "idle views are culled, linked ones not";
    }
}

TEST(VidaListTest, EachViewTypeHasItsOwnPool) {
    ListScene s;
    s.list->AddItem(Item("a"));
    auto other = std::make_shared<OtherItem>("o", 100);
    s.list->AddItem(other);
    UITestScene::Frames(1);
    auto* view = dynamic_cast<OtherView*>(s.list->LinkedView(other.get()));
    ASSERT_NE(view, nullptr);
    // The object is named after the view's type without its namespace.
    EXPECT_EQ(view->sceneObject()->name(), "OtherView");
    EXPECT_EQ(view->list(), s.list);
    s.list->RemoveItem(other);
    EXPECT_EQ(s.list->PooledViewCount(typeid(OtherView)), 1u);
    // The TestView is still in use by the other item, so its pool is empty; the freed view went to
    // the pool of its own type.
    EXPECT_EQ(s.list->PooledViewCount(typeid(TestView)), 0u);
}

TEST(VidaListTest, NullArgumentsAreLoggedWithTheListsNameAndType) {
    ListScene s;
    // Each of the four calls has to log one error and return, leaving the list usable. The text
    // ends with the object's name and its registered type, so the message can be traced to one
    // list among several.
    EXPECT_EQ(s.list->GetView(nullptr), nullptr);
    s.list->Push(nullptr);
    s.list->Pop(nullptr);
    s.list->RecycleView(nullptr);
    EXPECT_EQ(s.Errors(), (std::vector<std::string>{
                              "Halcyra: VidaList - GetView - \"item\" argument can't be null! (\"List\", "
                              "ListTest.OpenList)",
                              "Halcyra: VidaList - Push - \"item\" argument can't be null! (\"List\", "
                              "ListTest.OpenList)",
                              "Halcyra: VidaList - Pop - \"item\" argument can't be null! (\"List\", "
                              "ListTest.OpenList)",
                              "Halcyra: VidaList - RecycleView - \"view\" argument can't be null! (\"List\", "
                              "ListTest.OpenList)",
                          }));
}

TEST(VidaListTest, AuthoredViewsItemsAndSelectionArePreparedAtStart) {
    std::shared_ptr<TestItem> a = Item("a"), b = Item("b");
    int events = 0;
    ListScene s([&](VidaList& l) {
        auto* serializer = Vida::serializer();
        // This runs before the list wakes, as the stored data is read at its start. Three views
        // are ordered for two items, which leaves one of them idle in the pool.
        serializer->listViews[l.id()][typeid(TestView)] = 3;
        serializer->listItems[l.id()] = {a, b};
        serializer->preselectedItems[l.id()] = {b->id()};
        l.OnSelectionChanged += [&](const VidaList::Items&) { ++events; };
    });
    EXPECT_EQ(s.list->count(), 2);
    EXPECT_EQ(s.list->GetSelection(), VidaList::Items{b});
    // The stored selection is put in place silently. The handler was connected before the start,
    // so an event raised then would have been counted.
    EXPECT_EQ(events, 0);
    EXPECT_EQ(s.AllViews().size(), 3u) << "the two items took prepared views";
    EXPECT_EQ(s.list->PooledViewCount(typeid(TestView)), 1u);
    EXPECT_TRUE(s.list->PooledViewCount(typeid(TestView)) == 1 && s.AllViews()[2]->culled());
}

TEST(VidaListTest, ReshowingTheListUnculsOnlyLinkedViews) {
    ListScene s;
    auto items = s.Fill(3);
    s.list->RemoveItem(items[2]);
    // Item 2 is gone, but its view remains as the third child and is hidden in the pool.
    UITestScene::Frames(1);
    TestView* pooled = dynamic_cast<TestView*>(s.AllViews()[2]);
    ASSERT_EQ(pooled->item(), nullptr);
    s.list->SetCulled(true);
    EXPECT_TRUE(s.ViewOf(items[0])->culledInHierarchy());
    s.list->SetCulled(false);
    EXPECT_FALSE(s.ViewOf(items[0])->culledInHierarchy());
    EXPECT_FALSE(s.ViewOf(items[0])->image->canvasRenderer()->cull);
    // Showing the list again must not bring back pooled views, or rows of items that were removed
    // would appear on the screen.
    EXPECT_TRUE(pooled->culledInHierarchy());
    EXPECT_TRUE(pooled->image->canvasRenderer()->cull);
}

TEST(VidaListTest, ViewsAndScrollbarMadeWhileTheListIsHiddenStayHiddenUntilItIsShown) {
    ListScene s([](VidaList& list) { list.scrollbar = VidaList::Scrollbar::Always; });
    // A list on a popped layer: culled and not selectable before it has any views.
    s.list->SetCulled(true);
    // Both states are set before any item is added, so the views made next have to take them over
    // from the list; no later change tells them.
    s.list->SetSelectable(false);
    auto items = s.Fill(2);
    // Found by name through the hierarchy, which checks the drawn object itself: its renderer has
    // to be culled as well, not just the list.
    auto* scrollbar = s.listObject->transform()->Find("List Scrollbar");
    ASSERT_TRUE(scrollbar);
    EXPECT_TRUE(scrollbar->GetComponent<Host::CanvasRenderer>()->cull);
    UITestScene::Frames(2); // the new views' own start too
    ASSERT_EQ(s.AllViews().size(), 2u);
    for (ViewBase* view : s.AllViews()) {
        EXPECT_TRUE(view->culledInHierarchy());
        EXPECT_FALSE(view->selectableInHierarchy());
    }
    EXPECT_TRUE(s.ViewOf(items[0])->image->canvasRenderer()->cull);

    s.list->SetCulled(false);
    s.list->SetSelectable(true);
    EXPECT_FALSE(s.ViewOf(items[0])->image->canvasRenderer()->cull);
    EXPECT_TRUE(s.ViewOf(items[1])->selectableInHierarchy());
    EXPECT_FALSE(scrollbar->GetComponent<Host::CanvasRenderer>()->cull);
}

TEST(VidaListTest, DelayedViewUpdatesRunInTheLateStepAndRelayout) {
    ListScene s;
    auto items = s.Fill(2);
    UITestScene::Frames(1);
    TestView* view = s.ViewOf(items[0]);
    // The switched-off image serves as a marker, because a full update of the view switches it on
    // again. It stays off right after the call, which shows that the update was only noted down.
    view->image->sceneObject()->SetActive(false);
    view->UpdateAllDelayed();
    EXPECT_FALSE(view->image->sceneObject()->activeSelf());
    UITestScene::Frames(1);
    EXPECT_TRUE(view->image->sceneObject()->activeSelf());
}

TEST(VidaListTest, ViewBoundsChangesMarkTheLayoutDirty) {
    ListScene s;
    auto items = s.Fill(2);
    UITestScene::Frames(1);
    ASSERT_FALSE(s.list->layoutPending());
    items[0]->SetHeight(150);
    // The new height first has to reach the view, and the view's new bounds then mark the list for
    // layout. Three frames leave room for both steps.
    UITestScene::Frames(3);
    EXPECT_FLOAT_EQ(s.ViewOf(items[0])->rectTransform()->rect().height, 150);
    EXPECT_EQ(s.ViewOf(items[1])->rectTransform()->anchoredPosition(), Host::Vector2(0, -150));
}

TEST(VidaListTest, HeightChangesOutOfViewAndNewInsetsMoveTheItemsBelow) {
    ListScene s;
    auto items = s.Fill(10);
    s.list->ScrollTo(400);
    UITestScene::Frames(1);
    // Item 9 starts at 900, so with the scroll at 400 it lies at -500, ending on the list's lower
    // edge.
    ASSERT_EQ(s.ViewOf(items[9])->rectTransform()->anchoredPosition(), Host::Vector2(0, -500));
    items[0]->SetHeight(50); // far above the band: no view tells the list, the next layout sees it
    UITestScene::Frames(3);
    s.list->RefreshLayout(true);
    // Item 0 gave up 50, so 850 lie above item 9 and 850 - 400 puts it at -450. The content is now
    // 950, which leaves a range of 350.
    EXPECT_EQ(s.ViewOf(items[9])->rectTransform()->anchoredPosition(), Host::Vector2(0, -450));
    EXPECT_FLOAT_EQ(s.list->scrollMax(), 350);
    s.list->padding = Frame(0, 20, 0, 0);
    // The nine gaps above item 9 add 9 * 5 = 45 and the top padding adds 20, so it lies at 400 -
    // 915 = -515.
    s.list->itemSpacing = 5;
    s.list->RefreshLayout(true);
    EXPECT_EQ(s.ViewOf(items[9])->rectTransform()->anchoredPosition(),
              Host::Vector2(0, 400 - (20 + 850 + 45)));
}

TEST(VidaListTest, EveryLayoutPathPlacesTheSameWay) {
    // The plain layout, one that skips selected items (none selected) and one over a list holding an
    // item twice walk differently inside; they must agree.
    auto positions = [](bool hideSelected, bool duplicate) {
        ListScene s([&](VidaList& l) {
            l.hideSelected = hideSelected;
            l.itemSpacing = 3.5f;
            l.padding = Frame(0, 7, 0, 2);
        });
        auto items = s.Fill(40, 37);
        // Puts item 0 into the last place too, so it is in the list twice. Both places are out of
        // sight at this scroll position, so the visible rows should not differ.
        if (duplicate) s.list->Set(39, items[0]);
        // Each row takes 37 + 3.5 = 40.5, and the stop lies inside a row. Halves and quarters are
        // exact in a float, so the positions can be compared for equality.
        s.list->ScrollTo(611.25f);
        UITestScene::Frames(1);
        std::vector<Host::Vector2> out;
        for (int i = 0; i < 39; ++i)
            if (ViewBase* view = s.ViewOf(items[i])) out.push_back(view->rectTransform()->anchoredPosition());
        return out;
    };
    auto plain = positions(false, false);
    // Guards the comparisons below: if no views were found, empty results would agree with each
    // other and prove nothing.
    EXPECT_GT(plain.size(), 10u);
    EXPECT_EQ(positions(true, false), plain);
    EXPECT_EQ(positions(false, true), plain);
}

// ---- scrollbar --------------------------------------------------------------------------------------------

TEST(VidaListTest, TheScrollbarThumbTracksTheScrollPosition) {
    ListScene s([](VidaList& l) { l.scrollbar = VidaList::Scrollbar::Always; });
    s.Fill(10);
    Host::RectTransform* background = s.list->scrollbarBackground();
    Host::RectTransform* thumb = s.list->scrollbarThumb();
    ASSERT_TRUE(background && thumb);
    EXPECT_EQ(background->sceneObject()->name(), "List Scrollbar");
    EXPECT_EQ(thumb->sceneObject()->name(), "List Scrollbar Thumb");
    EXPECT_EQ(background->GetComponent<Host::Image>()->color, (Host::Color{1, 1, 1, 0.5f}));
    EXPECT_EQ(background->rect().size(), Host::Vector2(16, 600));
    // The bar is 16 wide and sits inside the right edge, so its left side is at 300 - 16 = 284.
    EXPECT_EQ(background->anchoredPosition(), Host::Vector2(284, 0));
    // The thumb takes the visible share of the bar: 600 of 1000 units are in sight, and 600 * 0.6
    // = 360. That leaves 240 of travel, which it has used up when the scroll reaches 400.
    EXPECT_FLOAT_EQ(thumb->rect().height, 360);
    EXPECT_EQ(thumb->anchoredPosition(), Host::Vector2(284, 0));
    s.list->ScrollTo(400);
    UITestScene::Frames(1);
    EXPECT_EQ(thumb->anchoredPosition(), Host::Vector2(284, -240));
    // Drawn over the views.
    int last = s.listObject->transform()->childCount() - 1;
    EXPECT_EQ(s.listObject->transform()->GetChild(last), thumb);
    EXPECT_EQ(s.listObject->transform()->GetChild(last - 1), background);

    const struct {
        VidaList::ScrollbarPosition position;
        float x;
    } places[] = {{VidaList::ScrollbarPosition::InsideLeft, 0},
                  {VidaList::ScrollbarPosition::OutsideLeft, -16},
                  {VidaList::ScrollbarPosition::OutsideRight, 300},
                  {VidaList::ScrollbarPosition::InsideRight, 284}};
    for (const auto& place : places) {
        // The new place is applied at once, without a frame. Only x changes, and the thumb keeps
        // the height that belongs to the scroll position.
        s.list->SetScrollbarPosition(place.position);
        EXPECT_EQ(background->anchoredPosition(), Host::Vector2(place.x, 0));
        EXPECT_EQ(thumb->anchoredPosition(), Host::Vector2(place.x, -240));
    }
}

TEST(VidaListTest, ANewSizeOfTheListRefitsEveryViewAndTheScrollbar) {
    ListScene s([](VidaList& l) {
        l.scrollbar = VidaList::Scrollbar::Always;
        l.padding = Frame(10, 0, 20, 0);
    });
    auto items = s.Fill(30);
    // The band from 250 to 850 touches items 2 to 8, which takes seven views. At a height of 400
    // it ends at 650 and touches items 2 to 6, which takes five.
    s.list->ScrollTo(250);
    UITestScene::Frames(1);
    // Counted before the resize, so that the checks below see just the syncs it caused. Item 3 is
    // in sight before and after, item 0 at neither time.
    const int shownSyncs = items[3]->syncs, hiddenSyncs = items[0]->syncs;
    auto* rect = static_cast<Host::RectTransform*>(s.listObject->transform());
    rect->SetSizeWithCurrentAnchors(Host::RectTransform::Axis::Horizontal, 500);
    rect->SetSizeWithCurrentAnchors(Host::RectTransform::Axis::Vertical, 400);
    UITestScene::Frames(1);
    ASSERT_EQ(s.AllViews().size(), 7u);
    EXPECT_EQ(s.list->Links().size(), 5u) << "the lower list shows fewer rows: two views go to the pool";
    for (ViewBase* view : s.AllViews())
        EXPECT_FLOAT_EQ(view->rectTransform()->rect().width, 470) << "linked or pooled alike";
    // The bar follows the new height, and its x follows the new width: 500 - 16 = 484. It takes no
    // room from the views, whose 470 is 500 less the padding of 10 and 20.
    EXPECT_EQ(s.list->scrollbarBackground()->rect().size(), Host::Vector2(16, 400));
    EXPECT_EQ(s.list->scrollbarBackground()->anchoredPosition().x, 484);
    EXPECT_EQ(s.list->scrollbarThumb()->anchoredPosition().x, 484);
    EXPECT_FLOAT_EQ(s.list->scrollMax(), 3000 - 400);
    EXPECT_FALSE(s.list->layoutPending()) << "one layout takes in the new size";
    EXPECT_EQ(items[3]->syncs, shownSyncs + 1) << "an item shown writes itself into its wider view";
    EXPECT_EQ(items[0]->syncs, hiddenSyncs);
    // A view the pool hands out later has the new width too.
    s.list->ScrollTo(2000);
    UITestScene::Frames(1);
    EXPECT_FLOAT_EQ(s.ViewOf(items[20])->rectTransform()->rect().width, 470);
}

TEST(VidaListTest, TheAutomaticScrollbarShowsOnlyWithARange) {
    ListScene s;
    // Six rows fill the 600 exactly, so the range is 0 and the bar stays hidden. The seventh row
    // gives a range of 100.
    s.Fill(6);
    EXPECT_FALSE(s.list->scrollbarBackground()->sceneObject()->activeSelf());
    s.list->AddItem(Item("more"));
    UITestScene::Frames(1);
    EXPECT_TRUE(s.list->scrollbarBackground()->sceneObject()->activeSelf());
    EXPECT_TRUE(s.list->scrollbarThumb()->sceneObject()->activeSelf());
}

TEST(VidaListTest, NeverDestroysTheScrollbarAndAutomaticMakesANewOne) {
    ListScene s;
    // The id is kept instead of the pointer, which must not be used once the object is destroyed.
    // A new object may even reuse the address, so comparing pointers would prove little.
    int old = s.list->scrollbarBackground()->GetInstanceID();
    s.list->SetScrollbar(VidaList::Scrollbar::Never);
    EXPECT_EQ(s.list->scrollbarBackground(), nullptr);
    EXPECT_EQ(s.list->scrollbarThumb(), nullptr);
    s.list->SetScrollbar(VidaList::Scrollbar::Automatic);
    ASSERT_NE(s.list->scrollbarBackground(), nullptr);
    EXPECT_NE(s.list->scrollbarBackground()->GetInstanceID(), old);
    UITestScene::Frames(1);
    // The list has no items and therefore no views, so its two children are the new background and
    // thumb.
    EXPECT_EQ(s.listObject->transform()->childCount(), 2) << "the old objects are gone";

    ListScene never([](VidaList& l) { l.scrollbar = VidaList::Scrollbar::Never; });
    never.Fill(20);
    EXPECT_EQ(never.list->scrollbarBackground(), nullptr);
}

TEST(VidaListTest, SettingsAreStoredWithTheirEditorTexts) {
    const auto* info = Host::Reflect::Registry::Find("Halcyra.UI.List.VidaList");
    ASSERT_NE(info, nullptr);
    // The tooltips are keyed by field name. A field that was renamed without its tooltip is no
    // longer found here, and the message names it.
    for (const auto& [field, tooltip] : VidaList::Tooltips()) {
        const auto* f = info->FindField(field);
        ASSERT_NE(f, nullptr) << field;
        EXPECT_TRUE(f->stored);
    }
    EXPECT_EQ(
        VidaList::Tooltips().at("scrollSpeedMultiplier"),
        "Coefficient of scrolling speed. 1f represents 1:1 input movement to scroll ratio. 2f represents 1:2 "
        "ratio (scroll speed doubled).");
    EXPECT_STREQ(VidaList::ADD_COMPONENT_MENU, "Vida UI/List");
}

} // namespace

namespace {

using namespace ListTest;

// An item whose sync asks its list for an immediate layout.
class EagerItem : public TestItem {
public:
    using TestItem::TestItem;
    // Null until the test sets it; without a list the item syncs as a plain TestItem does.
    VidaList* list = nullptr;
    void SyncTo(ViewBase* view) override {
        TestItem::SyncTo(view);
        // SyncTo is called while the list is placing its views, so this request arrives in the
        // middle of a layout.
        if (list) list->RefreshLayout(true);
    }
};

TEST(VidaListTest, ALayoutAskedForFromInsideALayoutRunsAfterIt) {
    ListScene s;
    std::vector<std::shared_ptr<EagerItem>> items;
    for (int i = 0; i < 5; ++i) {
        items.push_back(std::make_shared<EagerItem>(std::to_string(i), 100));
        items.back()->list = s.list;
        s.list->AddItem(items.back());
    }
    UITestScene::Frame();
    EXPECT_EQ(s.list->Links().size(), 5u);
    // The requests were kept for later instead of being run inside the layout, where they would
    // change the links while the list is still walking over them.
    EXPECT_TRUE(s.list->layoutPending());
    UITestScene::Frame();
    // The layout that follows finds the five views already linked and makes no new ones, although
    // the items ask for a layout whenever they sync.
    EXPECT_EQ(s.AllViews().size(), 5u);
}

} // namespace
