#include "ui/controls/VidaClutch.h"

#include "ui/controls/ControlTestSupport.h"

#include <gtest/gtest.h>

namespace {

using namespace ControlTest;
using Halcyra::Input::Interaction;
using Halcyra::UI::UIElement;
using Halcyra::UI::VidaClutch;
using Host::TouchPhase;

struct ClutchScene : ControlScene<VidaClutch> {
    EventLog log;
    ClutchScene() { Record<RecordingClutchFilter>(control->clutchSequence, log); }
};

TEST(VidaClutch, FollowsItsPointerFromPressToReleaseAlsoOutsideItsRect) {
    ClutchScene s;
    s.Start();
    EXPECT_EQ(s.control->interactionID(), -1);
    Touch(0, TouchPhase::Began, kInside);
    Frames();
    const int owned = s.control->interactionID();
    EXPECT_GT(owned, 0);
    Touch(0, TouchPhase::Moved, kOutside);
    Frames();
    Frames(); // standing still outside
    Touch(0, TouchPhase::Ended, kOutside);
    Frames();
    EXPECT_EQ(s.control->interactionID(), -1);
    Frames(2);
    EXPECT_EQ(s.log, (EventLog{"Begin", "Update", "Update", "End"}));
}

TEST(VidaClutch, IgnoresFurtherPressesUntilItsPointerIsReleased) {
    ClutchScene s;
    s.Start();
    Touch(0, TouchPhase::Began, kInside);
    Frames();
    Touch(1, TouchPhase::Began, kInside2); // a second finger while the first is owned
    Frames();
    Touch(1, TouchPhase::Ended, kInside2);
    Frames();
    Touch(0, TouchPhase::Ended, kInside);
    Frames();
    EXPECT_EQ(s.log, (EventLog{"Begin", "Update", "Update", "End"}));

    s.log.clear();
    Touch(2, TouchPhase::Began, kInside2); // the next press after the release is taken
    Frames();
    Touch(2, TouchPhase::Canceled, kInside2);
    Frames();
    EXPECT_EQ(s.log, (EventLog{"Begin", "End"})) << "a cancelled contact ends the hold too";
}

TEST(VidaClutch, TakesOnlyPressesThatBeginInsideAndConcernIt) {
    ClutchScene s;
    auto* child = s.scene.Panel("Grip", {10, 10, 30, 30}, s.object)->AddComponent<UIElement>();
    auto* cover = s.scene.Panel("Cover", {150, 150, 100, 100})->AddComponent<UIElement>(); // drawn above
    s.Start();
    (void)child;
    (void)cover;

    // Outside, sliding in: never taken.
    Touch(0, TouchPhase::Began, kOutside);
    Frames();
    Touch(0, TouchPhase::Moved, kInside);
    Frames();
    Touch(0, TouchPhase::Ended, kInside);
    Frames();
    // Inside the clutch's rect but on the element drawn over it: not its contact.
    Touch(0, TouchPhase::Began, {170, 170});
    Frames();
    Touch(0, TouchPhase::Ended, {170, 170});
    Frames();
    EXPECT_TRUE(s.log.empty());

    // On its own child: taken, and every event says so.
    Touch(0, TouchPhase::Began, {120, 120});
    Frames();
    Touch(0, TouchPhase::Moved, kOutside);
    Frames();
    Touch(0, TouchPhase::Ended, kOutside);
    Frames();
    EXPECT_EQ(s.log, (EventLog{"Begin child", "Update child", "End child"}));
}

TEST(VidaClutch, IsFreeAgainWhenItsContactVanishedWithoutEnding) {
    // Records handed over directly: the owned id is not among the input manager's live records, as
    // when the records were dropped without a final phase.
    ClutchScene s;
    s.Start();
    auto press = [&](int id) {
        auto record =
            std::make_shared<Interaction>(id, kInside, Host::Vector2{0, 0}, Host::Vector2{0, 0},
                                          Interaction::Phase::Began, Interaction::Source::Touch, s.control);
        const bool contains[] = {true};
        s.control->OnInteraction(contains, {record});
    };
    press(41);
    EXPECT_EQ(s.control->interactionID(), 41);
    press(42);
    EXPECT_EQ(s.control->interactionID(), 42);
    EXPECT_EQ(s.log, (EventLog{"Begin", "Begin"}));
}

} // namespace
