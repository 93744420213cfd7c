/*
 * Drives HalcyraInputManager with queued host input, one frame at a time, and checks the
 * interaction records it keeps. Each contact becomes a record with its own id that moves through
 * phases, stays for the frame in which it ends and is dropped in the next. A frame with records,
 * or one that has just dropped the last of them, raises OnInteraction and then passes hit flags to
 * the registered elements, while an idle frame raises nothing. The fixture listens to that event
 * and copies what it carried. Input must be queued before the frame that should see it.
 */
#include "framework/core/HalcyraEngineCore.h"
#include "framework/input/InputProbe.h"
#include "host/Reflect.h"
#include "host/World.h"
#include "host/ui/EventSystem.h"

#include <gtest/gtest.h>

namespace {

using Halcyra::Input::HalcyraInputManager;
using Halcyra::Input::Interaction;
using Halcyra::Input::InteractionPtr;
using Halcyra::Input::Interactions;
using Phase = Interaction::Phase;
using Host::TouchPhase;
using Host::Vector2;

// What one raise of OnInteraction carried.
struct Seen {
    // Values are copied out of the record because the manager updates its records in place; a kept
    // pointer would show later phases instead of the one raised.
    int id;
    Phase phase;
    Vector2 position;
    Interaction::Source source;
};

class InputManagerTest : public ::testing::Test {
protected:
    // Sets up the manager alone, without an engine core, so InitializeModule has to be called by
    // hand. The targeting test calls this again for every row of its table.
    void SetUp() override {
        auto* engine = Host::SceneObject::Create("Engine");
        manager = engine->AddComponent<HalcyraInputManager>();
        manager->InitializeModule();
        HalcyraInputManager::OnInteraction += listener;
    }

    // Creates an element on its own scene object and registers it. The order list is its place in
    // the drawing order, and all probes write to the same log string, so the sequence of
    // selections across elements can be read from it.
    InputProbe* AddProbe(const std::string& name, Host::Rect rect, std::vector<int> order) {
        auto* probe = Host::SceneObject::Create(name, nullptr, true)->AddComponent<InputProbe>();
        probe->rect = rect;
        probe->order = std::move(order);
        probe->log = &log;
        manager->RegisterUI(probe);
        return probe;
    }

    // Runs one frame and returns the raises of OnInteraction in it.
    std::vector<std::vector<Seen>> Frame() {
        // Cleared first, so the result covers this frame alone. An empty result means that the
        // event was not raised; a result holding one empty list means that it was raised without
        // records.
        raises.clear();
        RunFrame();
        return raises;
    }

    // Runs one frame that must raise OnInteraction once; returns its record `index` (id -1 when absent).
    Seen FrameRecord(size_t index = 0) {
        auto frame = Frame();
        if (frame.size() != 1 || frame[0].size() <= index) {
            ADD_FAILURE() << "expected one raise with a record " << index;
            // Lets the caller carry on after the failure is noted. Real ids start at 1, so -1
            // cannot be mistaken for one.
            return {-1, Phase::Any, {0, 0}, Interaction::Source::Mouse};
        }
        return frame[0][index];
    }
    // Runs one frame that must raise OnInteraction once; returns its records.
    std::vector<Seen> FrameRecords() {
        auto frame = Frame();
        if (frame.size() != 1) {
            ADD_FAILURE() << "expected one raise, got " << frame.size();
            return {};
        }
        return frame[0];
    }
    // Runs one frame that must raise OnInteraction once with no records.
    bool FrameEmpty() {
        auto frame = Frame();
        return frame.size() == 1 && frame[0].empty();
    }

    HalcyraInputManager* manager = nullptr;
    std::string log;
    std::vector<std::vector<Seen>> raises;
    // Held as a member because the fixture subscribes this same delegate in SetUp, and its lambda
    // writes to the fixture's own list.
    Host::Delegate<const Interactions&> listener{[this](const Interactions& records) {
        std::vector<Seen> seen;
        for (const InteractionPtr& r : records)
            seen.push_back({r->id, r->phase, r->pixelCoordinates, r->source});
        raises.push_back(seen);
    }};
};

// ---- touch ---------------------------------------------------------------------------------------------

TEST_F(InputManagerTest, TapBeginsStandsEndsThenPropagatesOnceEmpty) {
    // Until a first contact or pointer position arrives, the pointer reads (-1, -1).
    EXPECT_EQ(HalcyraInputManager::pointerPixelCoordinates(), Vector2(-1, -1));
    EXPECT_TRUE(Frame().empty()) << "no contact, no propagation";

    Host::Input::QueueTouch(0, TouchPhase::Began, {10, 20});
    auto began = FrameRecords();
    ASSERT_EQ(began.size(), 1u);
    EXPECT_EQ(began[0].id, 1);
    EXPECT_EQ(began[0].phase, Phase::Began);
    EXPECT_EQ(began[0].source, Interaction::Source::Touch);
    EXPECT_EQ(HalcyraInputManager::pointerPixelCoordinates(), Vector2(10, 20));

    // Nothing was queued for this frame: a finger that is down and sends no event counts as
    // standing still.
    EXPECT_EQ(FrameRecord().phase, Phase::Stationary);

    Host::Input::QueueTouch(0, TouchPhase::Moved, {15, 20});
    EXPECT_EQ(FrameRecord().phase, Phase::Moved);
    InteractionPtr record;
    ASSERT_TRUE(HalcyraInputManager::GetInteraction(1, record));
    // The origin stays at the first contact while the two deltas are measured anew. From (10, 20)
    // to (15, 20), both the step in this frame and the total come to (5, 0).
    EXPECT_EQ(record->pixelOrigin, Vector2(10, 20));
    EXPECT_EQ(record->pixelFrameDelta, Vector2(5, 0));
    EXPECT_EQ(record->pixelOriginDelta, Vector2(5, 0));

    Host::Input::QueueTouch(0, TouchPhase::Ended, {15, 20});
    auto ended = FrameRecords();
    ASSERT_EQ(ended.size(), 1u);
    EXPECT_EQ(ended[0].phase, Phase::Ended);
    EXPECT_EQ(record->phase, Phase::Ended) << "the listener's record is the live one, updated in place";

    auto dropped = Frame();
    ASSERT_EQ(dropped.size(), 1u) << "the frame that drops the record still propagates";
    EXPECT_TRUE(dropped[0].empty());
    EXPECT_FALSE(HalcyraInputManager::GetInteraction(1, record));
    // A failed lookup clears the output pointer, so a caller cannot go on using a dropped record
    // by accident.
    EXPECT_EQ(record, nullptr);
    EXPECT_TRUE(Frame().empty());
}

TEST_F(InputManagerTest, SecondFingerKeepsItsRecordWhenTheFirstLifts) {
    Host::Input::QueueTouch(0, TouchPhase::Began, {10, 10});
    Frame();
    Host::Input::QueueTouch(1, TouchPhase::Began, {50, 50});
    Frame();
    InteractionPtr second;
    ASSERT_TRUE(HalcyraInputManager::GetInteraction(2, second));
    // The first finger ends in this frame and its record is dropped in the next, so the frame with
    // the move carries only id 2.
    Host::Input::QueueTouch(0, TouchPhase::Ended, {10, 10});
    Frame();
    Host::Input::QueueTouch(1, TouchPhase::Moved, {60, 50});
    auto after = FrameRecords();
    ASSERT_EQ(after.size(), 1u);
    EXPECT_EQ(after[0].id, 2);
    EXPECT_EQ(after[0].phase, Phase::Moved);
    ASSERT_EQ(HalcyraInputManager::interactions().size(), 1u);
    EXPECT_EQ(HalcyraInputManager::interactions()[0], second) << "the same record object";
    EXPECT_EQ(second->pixelOrigin, Vector2(50, 50));
}

// A record whose finger vanished without an end (the platform renumbered it): the touch path is off
// while finger 0 ends, so its record stays behind as an orphan.
TEST_F(InputManagerTest, TouchFirstSeenMovingAdoptsTheNearestOrphan) {
    Host::Input::QueueTouch(0, TouchPhase::Began, {100, 100});
    Host::Input::QueueTouch(1, TouchPhase::Began, {300, 100});
    Frame();
    // With the touch path off the manager does not see the two ends below, so records 1 and 2 stay
    // live without a finger.
    manager->includeTouchInput = false;
    Host::Input::QueueTouch(0, TouchPhase::Ended, {100, 100});
    Host::Input::QueueTouch(1, TouchPhase::Ended, {300, 100});
    Frame();
    Frame();
    manager->includeTouchInput = true;

    // Finger 7 is unknown and arrives already moving. It is about 22 pixels from the orphan at
    // (300, 100) and about 180 from the one at (100, 100), so record 2 is continued.
    Host::Input::QueueTouch(7, TouchPhase::Moved, {280, 110});
    auto adopted = FrameRecords();
    ASSERT_EQ(adopted.size(), 2u) << "both orphans are still live";
    InteractionPtr record;
    ASSERT_TRUE(HalcyraInputManager::GetInteraction(2, record));
    EXPECT_EQ(record->phase, Phase::Moved);
    EXPECT_EQ(record->pixelOrigin, Vector2(300, 100)) << "continues the nearer orphan";
    // Measured from the adopted record's origin, not from where finger 7 was first seen: 280 - 300
    // and 110 - 100.
    EXPECT_EQ(record->pixelOriginDelta, Vector2(-20, 10));

    // Only record 1 is still without a finger. It is taken over although it lies more than 500
    // pixels away, so distance only ranks the orphans here.
    Host::Input::QueueTouch(8, TouchPhase::Moved, {500, 500});
    Frame();
    ASSERT_TRUE(HalcyraInputManager::GetInteraction(1, record)) << "the far orphan is adopted too";
    EXPECT_EQ(record->pixelCoordinates, Vector2(500, 500));

    // Every record now has a finger, so this one starts a new contact. Its phase is Began even
    // though the host reported a move.
    Host::Input::QueueTouch(9, TouchPhase::Moved, {10, 10});
    auto fresh = FrameRecords();
    ASSERT_EQ(fresh.size(), 3u);
    EXPECT_EQ(fresh[2].id, 3) << "no orphan left: a new contact";
    EXPECT_EQ(fresh[2].phase, Phase::Began);
}

TEST_F(InputManagerTest, FingerBeganAgainWithoutAnEndCancelsTheOldRecord) {
    Host::Input::QueueTouch(0, TouchPhase::Began, {10, 10});
    Frame();
    manager->includeTouchInput = false;
    Host::Input::QueueTouch(0, TouchPhase::Ended, {10, 10});
    Frame();
    Frame();
    manager->includeTouchInput = true;
    // The same finger number starts again while record 1 is still waiting for its end. The old
    // record is canceled and a new one opened in the same frame, so both are raised together.
    Host::Input::QueueTouch(0, TouchPhase::Began, {40, 40});
    auto again = FrameRecords();
    ASSERT_EQ(again.size(), 2u);
    EXPECT_EQ(again[0].id, 1);
    EXPECT_EQ(again[0].phase, Phase::Canceled);
    EXPECT_EQ(again[1].id, 2);
    EXPECT_EQ(again[1].phase, Phase::Began);
    // A canceled record goes the way of an ended one: shown once, gone in the next frame.
    auto next = FrameRecords();
    ASSERT_EQ(next.size(), 1u);
    EXPECT_EQ(next[0].id, 2);
    EXPECT_EQ(next[0].phase, Phase::Stationary);
}

// ---- mouse ---------------------------------------------------------------------------------------------

TEST_F(InputManagerTest, MousePressHoldMoveRelease) {
    // Sets the position from which the later move is measured. Moving without a button held
    // creates no record.
    Host::Input::QueueMouseMove({5, 5});
    Frame();
    Host::Input::QueueMouseButton(0, true);
    Seen pressed = FrameRecord();
    EXPECT_EQ(pressed.phase, Phase::Began);
    EXPECT_EQ(pressed.source, Interaction::Source::Mouse);
    EXPECT_EQ(FrameRecord().phase, Phase::Stationary);
    Host::Input::QueueMouseMove({8, 9});
    EXPECT_EQ(FrameRecord().phase, Phase::Moved);
    InteractionPtr record;
    ASSERT_TRUE(HalcyraInputManager::GetInteraction(pressed.id, record));
    // From (5, 5) to (8, 9) gives (3, 4).
    EXPECT_EQ(record->pixelFrameDelta, Vector2(3, 4));
    Host::Input::QueueMouseButton(0, false);
    EXPECT_EQ(FrameRecord().phase, Phase::Ended);
    // The pointer keeps its last position after the release instead of going back to (-1, -1).
    EXPECT_EQ(HalcyraInputManager::pointerPixelCoordinates(), Vector2(8, 9));
    // The drop of the record is announced once with an empty list, and after that the manager
    // falls silent.
    EXPECT_TRUE(FrameEmpty());
    EXPECT_TRUE(Frame().empty());
}

// Press and release arrive in the same frame. The end is held back by one frame, so listeners
// still get a Began before the Ended and a quick click is not lost.
TEST_F(InputManagerTest, ClickWithinOneFrameEndsInTheNext) {
    Host::Input::QueueMouseMove({5, 5});
    Host::Input::QueueMouseButton(0, true);
    Host::Input::QueueMouseButton(0, false);
    EXPECT_EQ(FrameRecord().phase, Phase::Began);
    EXPECT_EQ(FrameRecord().phase, Phase::Ended);
    EXPECT_TRUE(FrameEmpty());
}

TEST_F(InputManagerTest, TouchAndMouseRecordsAreKeptApart) {
    Host::Input::QueueTouch(0, TouchPhase::Began, {10, 10});
    Frame();
    Host::Input::QueueMouseButton(0, true);
    Frame();
    // Neither source sends anything new in this frame, so both records must be carried over as
    // standing. The touch record comes first because it was opened first.
    auto both = FrameRecords();
    ASSERT_EQ(both.size(), 2u) << "an idle source must not drop the other's records";
    EXPECT_EQ(both[0].phase, Phase::Stationary);
    EXPECT_EQ(both[1].phase, Phase::Stationary);
    Host::Input::QueueTouch(0, TouchPhase::Ended, {10, 10});
    // This frame shows the touch as ended; the following one drops it and must leave the mouse
    // record untouched.
    Frame();
    auto mouseOnly = FrameRecords();
    ASSERT_EQ(mouseOnly.size(), 1u);
    EXPECT_EQ(mouseOnly[0].id, both[1].id) << "no touches left must not drop the mouse record";
    EXPECT_EQ(mouseOnly[0].phase, Phase::Stationary);
}

TEST_F(InputManagerTest, SourcesSwitchedOffAreNotRead) {
    manager->includeMouseInput = false;
    Host::Input::QueueMouseButton(0, true);
    EXPECT_TRUE(Frame().empty());
    // Here the host itself reports no touch support. The manager's own touch switch is still on,
    // yet the queued touch must be ignored.
    Host::Input::SetTouchSupported(false);
    Host::Input::QueueTouch(0, TouchPhase::Began, {1, 1});
    EXPECT_TRUE(Frame().empty());
}

// ---- back key ------------------------------------------------------------------------------------------

TEST_F(InputManagerTest, BackKeyRaisesOncePerPressAndListenersAreHeldOnce) {
    int presses = 0;
    Host::Delegate<> back([&] { ++presses; });
    HalcyraInputManager::RegisterOnBackButtonPressedListener(back);
    // The same delegate a second time. Were it stored twice, a single press would be counted as
    // two.
    HalcyraInputManager::RegisterOnBackButtonPressedListener(back);
    Host::Input::QueueKey(Host::KeyCode::Escape, true);
    Frame();
    Frame(); // still held
    EXPECT_EQ(presses, 1);
    // The key has to be seen as released before another press can count.
    Host::Input::QueueKey(Host::KeyCode::Escape, false);
    Frame();
    Host::Input::QueueKey(Host::KeyCode::Escape, true);
    Frame();
    EXPECT_EQ(presses, 2);
    // One call is enough to remove the listener, because it was held only once despite two
    // registrations.
    HalcyraInputManager::UnregisterOnBackButtonPressedListener(back);
    Host::Input::QueueKey(Host::KeyCode::Escape, false);
    Host::Input::QueueKey(Host::KeyCode::Escape, true);
    Frame();
    EXPECT_EQ(presses, 2);
}

// ---- targeting ---------------------------------------------------------------------------------------

TEST_F(InputManagerTest, TargetIsTheSelectableElementDrawnOnTop) {
    // One case with two elements on the same spot: their drawing orders, the state of the high
    // one, and which of the two must become the target.
    struct Row {
        const char* name;
        // Orders are compared number by number from the front. {1, 0} beats {0, 5, 5} because 1 >
        // 0 already decides, and {0, 2} beats {0} because the longer list wins when the shorter
        // one is its beginning.
        std::vector<int> lowOrder, highOrder;
        bool highCulled, highSelectable, highActive;
        const char* expected; // name of the target
    };
    const Row rows[] = {
        {"later sibling on top", {0}, {1}, false, true, true, "high"},
        {"child over parent", {0}, {0, 2}, false, true, true, "high"},
        {"first difference decides", {1, 0}, {0, 5, 5}, false, true, true, "low"},
        {"equal orders: earlier registered", {3}, {3}, false, true, true, "low"},
        {"culled is never targeted", {0}, {1}, true, true, true, "low"},
        {"not selectable is never targeted", {0}, {1}, false, false, true, "low"},
        {"inactive is never targeted", {0}, {1}, false, true, false, "low"},
    };
    for (const Row& row : rows) {
        // Each row needs a fresh world and a fresh manager. The lookup of id 1 below depends on
        // the numbering starting over.
        Host::World::Reset();
        SetUp();
        // Low is registered first, which is what decides the row with equal orders.
        InputProbe* low = AddProbe("low", {0, 0, 100, 100}, row.lowOrder);
        InputProbe* high = AddProbe("high", {0, 0, 100, 100}, row.highOrder);
        high->culled = row.highCulled;
        high->selectable = row.highSelectable;
        high->sceneObject()->SetActive(row.highActive);
        // The point lies inside both rectangles, so drawing order and state alone pick the target.
        Host::Input::QueueTouch(0, TouchPhase::Began, {50, 50});
        Frame();
        InteractionPtr record;
        ASSERT_TRUE(HalcyraInputManager::GetInteraction(1, record)) << row.name;
        ASSERT_TRUE(record->selection) << row.name;
        InputProbe* expected = std::string(row.expected) == "high" ? high : low;
        EXPECT_EQ(record->selection.get(), expected) << row.name;
        // Though two elements are hit, the contact adds only its one target to the selections.
        ASSERT_EQ(manager->selections().size(), 1u) << row.name;
        EXPECT_EQ(manager->selections()[0].get(), expected) << row.name;
        // Both are hit, whether or not they can be targeted.
        EXPECT_EQ(low->flags.back(), std::vector<bool>{true}) << row.name;
        EXPECT_EQ(high->flags.back(), std::vector<bool>{true}) << row.name;
    }
}

// An element receives one flag per record, in the order of the records. The touches at x = 50, 250
// and 150 fall in the left element, the right element and the gap between them.
TEST_F(InputManagerTest, FlagsTellEachElementWhichRecordsItContains) {
    InputProbe* left = AddProbe("left", {0, 0, 100, 100}, {0});
    InputProbe* right = AddProbe("right", {200, 0, 100, 100}, {1});
    Host::Input::QueueTouch(0, TouchPhase::Began, {50, 50});
    Host::Input::QueueTouch(1, TouchPhase::Began, {250, 50});
    Host::Input::QueueTouch(2, TouchPhase::Began, {150, 50});
    Frame();
    EXPECT_EQ(left->flags.back(), (std::vector<bool>{true, false, false}));
    EXPECT_EQ(right->flags.back(), (std::vector<bool>{false, true, false}));
    EXPECT_EQ(manager->selections().size(), 2u);
    InteractionPtr nowhere;
    ASSERT_TRUE(HalcyraInputManager::GetInteraction(3, nowhere));
    // A contact outside all elements still has a record, only without a selection.
    EXPECT_FALSE(nowhere->selection);
    for (int finger = 0; finger < 3; ++finger)
        Host::Input::QueueTouch(finger, TouchPhase::Ended, {0, 0});
    // The first frame reports the three ends and the second drops the records, which gives the
    // elements an empty flag list.
    Frame();
    Frame();
    EXPECT_TRUE(left->flags.back().empty()) << "the empty propagation reaches every element";
    EXPECT_TRUE(right->flags.back().empty());
}

TEST_F(InputManagerTest, DragFromOneElementOntoAnother) {
    InputProbe* a = AddProbe("A", {0, 0, 100, 100}, {0});
    InputProbe* b = AddProbe("B", {200, 0, 100, 100}, {1});
    Host::Input::QueueTouch(0, TouchPhase::Began, {50, 50});
    Frame();
    EXPECT_EQ(log, "A+ ");
    ASSERT_EQ(a->selectedWith.size(), 1u);
    // Kept from the start of the drag, to show at the end that its selection did not follow the
    // finger.
    InteractionPtr record = a->selectedWith[0];
    // The point (150, 50) lies between the two elements, so A loses its only contact and is
    // deselected although the finger is still down.
    Host::Input::QueueTouch(0, TouchPhase::Moved, {150, 50});
    Frame();
    EXPECT_EQ(log, "A+ A- ") << "the contact left A";
    Host::Input::QueueTouch(0, TouchPhase::Moved, {250, 50});
    Frame();
    EXPECT_EQ(log, "A+ A- ") << "B is the target now but never selected by it";
    // The current targets and a record's selection are separate things: B is listed here because
    // the contact is over it now, while the record still names A.
    EXPECT_EQ(manager->selections()[0].get(), b);
    Host::Input::QueueTouch(0, TouchPhase::Ended, {250, 50});
    Frame();
    Frame();
    EXPECT_EQ(log, "A+ A- B- ") << "B is deselected when the record is dropped";
    EXPECT_EQ(record->selection.get(), a) << "selection is fixed at Began";
    EXPECT_TRUE(b->selectedWith.empty());
}

TEST_F(InputManagerTest, ElementSelectedOnceForEveryRecordThatBeganOnIt) {
    InputProbe* a = AddProbe("A", {0, 0, 100, 100}, {0});
    // Both contacts begin on A in the same frame, and the element is told about each of them
    // separately.
    Host::Input::QueueTouch(0, TouchPhase::Began, {10, 10});
    Host::Input::QueueTouch(1, TouchPhase::Began, {90, 90});
    Frame();
    EXPECT_EQ(a->selectedWith.size(), 2u);
    // A is already a target from the frame before, so a further contact on it brings no new call.
    Host::Input::QueueTouch(2, TouchPhase::Began, {50, 50});
    Frame();
    EXPECT_EQ(a->selectedWith.size(), 2u) << "still a target: no new OnSelected";
}

// ---- registration and lifetime ---------------------------------------------------------------------------

TEST_F(InputManagerTest, RegisterOnceUnregisterAndDestroyedElements) {
    InputProbe* a = AddProbe("A", {0, 0, 100, 100}, {0});
    // Registering an element that is already listed must have no effect, or it would get its flags
    // twice in a frame.
    manager->RegisterUI(a);
    EXPECT_EQ(manager->elements().size(), 1u);
    InputProbe* b = AddProbe("B", {0, 0, 100, 100}, {1});
    manager->UnregisterUI(a);
    ASSERT_EQ(manager->elements().size(), 1u);
    EXPECT_EQ(manager->elements()[0].get(), b);

    Host::Input::QueueTouch(0, TouchPhase::Began, {50, 50});
    Frame();
    EXPECT_TRUE(a->flags.empty());
    // Uses at() so that a missing selection throws and fails the test instead of reading past the
    // end of the vector.
    InteractionPtr record = b->selectedWith.at(0);
    // The element is destroyed without being unregistered. The next frame must remove it from the
    // list, and the record must not hand out a dangling target.
    Host::DestroyImmediate(b->sceneObject());
    Frame();
    EXPECT_FALSE(record->selection) << "a destroyed target reads as none";
    EXPECT_TRUE(manager->elements().empty());
}

TEST_F(InputManagerTest, CallbacksMayUnregisterDestroyOrEndTheModule) {
    InputProbe* a = AddProbe("A", {0, 0, 100, 100}, {0});
    InputProbe* b = AddProbe("B", {0, 0, 100, 100}, {1});
    InputProbe* c = AddProbe("C", {0, 0, 100, 100}, {2});
    // Runs while the manager is in the middle of a frame, before the elements receive their flags.
    // It removes one element and destroys another, so the manager must cope with its list changing
    // under it.
    Host::Delegate<const Interactions&> unregister([&](const Interactions&) {
        manager->UnregisterUI(a);
        Host::DestroyImmediate(b->sceneObject());
    });
    HalcyraInputManager::OnInteraction += unregister;
    Host::Input::QueueTouch(0, TouchPhase::Began, {50, 50});
    Frame();
    EXPECT_TRUE(a->flags.empty()) << "unregistered before its turn";
    EXPECT_EQ(c->flags.size(), 1u) << "later elements keep their own flags";
    // Only C is left: A was unregistered and B was destroyed.
    EXPECT_EQ(manager->elements().size(), 1u);
    // Must be removed before another frame, because the lambda would use the pointer to the
    // destroyed B again.
    HalcyraInputManager::OnInteraction -= unregister;

    Host::Delegate<const Interactions&> endScene(
        [&](const Interactions&) { Host::DestroyImmediate(manager->sceneObject()); });
    HalcyraInputManager::OnInteraction += endScene;
    // The listener destroys the manager's own object during the raise, so the manager may not use
    // its members once the event returns. C sits on another object and can still be read: its
    // count stays at 1 because no more flags were sent.
    Frame(); // must not touch the destroyed module
    EXPECT_EQ(c->flags.size(), 1u);
}

} // namespace

namespace {

// Both switches are loaded as false by their field names. The names are part of the saved format,
// so renaming a member would break existing scenes.
TEST(InputManagerReflection, SourceSwitchesLoadByName) {
    auto* manager = Host::SceneObject::Create("Engine")->AddComponent<HalcyraInputManager>();
    const auto* info = Host::Reflect::Registry::Find("Halcyra.Input.HalcyraInputManager");
    ASSERT_NE(info, nullptr);
    for (const char* name : {"includeMouseInput", "includeTouchInput"}) {
        const auto* field = info->FindField(name);
        ASSERT_NE(field, nullptr) << name;
        std::string error;
        EXPECT_TRUE(field->load(info->cast(manager), false, nullptr, error)) << error;
    }
    EXPECT_FALSE(manager->includeMouseInput);
    EXPECT_FALSE(manager->includeTouchInput);
}

} // namespace

namespace {

TEST(InputManagerModule, TheEngineCoreAddsAndInitializesItAfterTheDispatcher) {
    // Set to true on purpose, so that the later check proves that start-up turned it off.
    Host::Input::simulateMouseWithTouches = true;
    auto* object = Host::SceneObject::Create("Engine");
    // An inactive object holds start-up back until the log setting is in place; activating it then
    // runs the whole start-up.
    object->SetActive(false);
    object->AddComponent<Halcyra::HalcyraEngineCore>()->LogToSystemConsole = Halcyra::Log::LogVerbosity::None;
    object->SetActive(true);
    auto* core = object->GetComponent<Halcyra::HalcyraEngineCore>();
    auto* manager = core->ModuleManager()->TryGetModule<HalcyraInputManager>();
    ASSERT_NE(manager, nullptr);
    EXPECT_EQ(object->GetComponents<HalcyraInputManager>().size(), 1u);
    EXPECT_EQ(manager->Engine.get(), core);
    EXPECT_EQ(manager->ModulePurpose(), "Handles sending input events to VidaUI widgets");
    EXPECT_EQ(manager->ModuleName(), "HalcyraInputManager");
    EXPECT_FALSE(Host::Input::simulateMouseWithTouches);
    EXPECT_EQ(HalcyraInputManager::pointerPixelCoordinates(), Vector2(-1, -1));
    EXPECT_EQ(object->GetComponents<Host::EventSystem>().size(), 1u) << "the host's dispatcher, once";
    EXPECT_EQ(object->GetComponents<Host::StandaloneInputModule>().size(), 1u);

    std::vector<std::string> order;
    for (auto& [type, module] : core->ModuleManager()->ModuleList)
        order.push_back(module->ModuleName());
    // If the dispatcher were missing, this would be the end iterator and the comparison would
    // fail. The input manager is already known to exist from the assertion above.
    auto dispatcher = std::find(order.begin(), order.end(), "Halcyra Threading Module");
    auto input = std::find(order.begin(), order.end(), "HalcyraInputManager");
    EXPECT_LT(dispatcher, input) << "discovery order: transitions, dispatcher, input";

    Host::Input::QueueTouch(0, TouchPhase::Began, {3, 4});
    // Nothing calls the manager directly here; being a component on an active object is enough for
    // it to read the touch.
    RunFrame();
    EXPECT_EQ(HalcyraInputManager::interactions().size(), 1u) << "it runs every frame as a component";
}

} // namespace

namespace {

TEST(InputManagerModule, HostDispatcherOnlyWhenTheCoreAsksForIt) {
    auto* object = Host::SceneObject::Create("Engine");
    object->SetActive(false);
    auto* core = object->AddComponent<Halcyra::HalcyraEngineCore>();
    core->LogToSystemConsole = Halcyra::Log::LogVerbosity::None;
    // Has to be set while the object is inactive, because the module reads it during start-up.
    core->UseEngineInputEventSystem = false;
    object->SetActive(true);
    // The input manager itself must still be there. The setting governs only the host's event
    // system and its input module.
    ASSERT_NE(core->ModuleManager()->TryGetModule<HalcyraInputManager>(), nullptr);
    EXPECT_EQ(object->GetComponent<Host::EventSystem>(), nullptr);
    EXPECT_EQ(object->GetComponent<Host::StandaloneInputModule>(), nullptr);
}

} // namespace
