// The room full: eight atoms placed through the picker switch the add button off (it still answers a press,
// with the no-more-atoms tooltip); remove-all clears the room and says so, and a second press finds nothing
// to remove.
#include "e2e/E2eApp.h"

#include "app/scene/AtomController.h"
#include "app/scene/AtomManager.h"
#include "app/screens/AddButtonController.h"
#include "app/screens/AnimatedFunctionalButton.h"
#include "app/screens/RemoveAllButtonController.h"
#include "host/Transform.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace {

using State = Halcyra::UI::UILayer::State;

// Walks one session through the limit and back, so the order matters: each step relies on the room
// and the readouts the previous one left.
TEST(AddButtonControllerFlow, EightAtomsSwitchTheAddButtonOffRemoveAllClearsTheRoomThenFindsNothing) {
    E2e::App app("atom_limit");
    ASSERT_TRUE(app.loaded());
    ASSERT_TRUE(app.LaunchToHud());
    auto* add = app.Get<AnimatedFunctionalButton>("AddButton");
    auto* removeAll = app.Get<AnimatedFunctionalButton>("RemoveAllButton");
    ASSERT_TRUE(add && removeAll);
    EXPECT_TRUE(add->functional());
    EXPECT_FALSE(removeAll->functional()) << "nothing to remove yet";
    EXPECT_EQ(removeAll->image()->sprite, removeAll->nonFunctionalNormalSprite);

    // Pool sizes before anything is placed, the baseline for the check after remove-all that the
    // particles came back.
    const int pooledProtons = AtomManager::recycledProtonCount;
    const int pooledNeutrons = AtomManager::recycledNeutronCount;
    // Eight elements, the camera turning between them so they stand side by side.
    Host::Transform* camera = app.Find("AR Camera")->transform();
    const int elements[] = {1, 6, 8, 11, 26, 47, 79, 118};
    for (int i = 0; i < 8; ++i) {
        // Steps of 17 degrees turn the camera from -60 for the first atom to 59 for the eighth.
        camera->setEulerAngles({0, -60.0f + 17 * i, 0});
        app.PlaceAtom(elements[i]);
        ASSERT_EQ(E2e::AtomCount(), i + 1) << "element " << elements[i];
        // Still on after the seventh atom (7 < 8), off after the eighth (8 < 8 is false).
        EXPECT_EQ(add->functional(), i + 1 < AtomManager::MAX_ATOMS);
        EXPECT_TRUE(removeAll->functional());
    }
    camera->setEulerAngles({0, 0, 0});
    app.Frames(4);
    EXPECT_FALSE(add->functional());
    EXPECT_EQ(add->image()->sprite, add->nonFunctionalNormalSprite) << "the add button looks switched off";
    app.Shot("eight_atoms");

    // Press and release are separate here because the sunken sprite can only be seen while the
    // button is held.
    app.Press("AddButton");
    EXPECT_TRUE(add->pressed()) << "a switched-off button still sinks";
    EXPECT_EQ(add->image()->sprite, add->nonFunctionalPressedSprite);
    app.Release(4);
    EXPECT_EQ(add->image()->sprite, add->nonFunctionalNormalSprite);
    EXPECT_TRUE(app.Showing("NoMoreAtomsTooltip")) << "a press explains why nothing happens";
    // The count alone wouldn't show a picker that opened without placing anything, so its layer is
    // checked as well.
    EXPECT_EQ(app.LayerState("AtomListLayer"), State::Popped) << "the picker stays closed";
    EXPECT_EQ(E2e::AtomCount(), 8);
    app.Shot("no_more_atoms");

    app.Tap("RemoveAllButton", 4);
    EXPECT_EQ(E2e::AtomCount(), 0);
    // The eight elements need 1 + 6 + 8 + 11 + 26 + 47 + 79 + 118 = 296 protons. An unchanged
    // count means the pool made ahead covered them all, unlike the neutrons below.
    EXPECT_EQ(AtomManager::recycledProtonCount, pooledProtons) << "every particle back in its pool";
    // These nuclei hold 410 neutrons, more than the pool made ahead: the rest were made on demand.
    EXPECT_EQ(AtomManager::recycledNeutronCount, std::max(pooledNeutrons, 410));
    EXPECT_TRUE(app.Showing("AllRemovedReadout"));
    EXPECT_FALSE(app.Showing("NothingToRemoveReadout"));
    EXPECT_EQ(app.LayerState("NoMoreAtomsTooltip"), State::Popped) << "one readout at a time";
    // The limit follows the current number of atoms, so emptying the room switches the add button
    // back on and remove-all off.
    EXPECT_TRUE(add->functional());
    EXPECT_EQ(add->image()->sprite, add->normalSprite);
    EXPECT_FALSE(removeAll->functional());
    app.Shot("all_removed");

    // Remove-all is switched off by now but still answers a tap, just as the full room's add
    // button did, with a readout of its own.
    app.Tap("RemoveAllButton", 4);
    EXPECT_TRUE(app.Showing("NothingToRemoveReadout")) << "the neutral readout on a second press";
    EXPECT_FALSE(app.Showing("AllRemovedReadout")) << "the other readout leaves";
    app.Shot("nothing_to_remove");
}

// Covers the one state the flow above never meets at removal: an atom picked but not yet set down.
// The placement has to end along with its atom, or the selection, the prompt and the back key
// would still act on something that is gone.
TEST(RemoveAllButtonControllerFlow,
     RemoveAllDuringAPlacementClearsTheRoomEndsThePlacementAndLeavesNothingToUndo) {
    E2e::App app("remove_all_while_placing");
    ASSERT_TRUE(app.loaded());
    ASSERT_TRUE(app.LaunchToHud());
    app.PlaceAtom(8);
    app.Tap("AddButton");
    // Waits for the picker to be fully pushed before scrolling to a cell and tapping it.
    ASSERT_TRUE(app.Until([&] { return app.LayerState("AtomListLayer") == State::Pushed; }, 1));
    app.Tap(app.ScrollPickerTo(6), "carbon's cell");
    ASSERT_TRUE(app.Until([&] { return app.LayerState("PlacementPrompt") == State::Pushed; }, 1));
    // The atom being placed already counts, next to the oxygen that stands.
    ASSERT_EQ(E2e::AtomCount(), 2);

    // The press both dismisses the prompt and reaches the button.
    app.Tap("RemoveAllButton", 8);
    EXPECT_EQ(E2e::AtomCount(), 0) << "the atom being placed goes too";
    // The selection is what marks a placement in progress, so it must be empty once the atom is
    // removed.
    EXPECT_FALSE(AtomManager::selectedController);
    EXPECT_EQ(app.LayerState("PlacementPrompt"), State::Popped);
    EXPECT_TRUE(app.Showing("AllRemovedReadout"));
    app.Shot("cleared");

    // Compared as a difference, because the counter is read from the class and not from this app
    // object. With nothing left to cancel, the back key asks to go to the background, which adds
    // exactly one.
    const int away = E2e::App::BackgroundRequests();
    app.Back();
    EXPECT_EQ(E2e::App::BackgroundRequests(), away + 1) << "no placement left for the back key to cancel";
    // A fresh placement shows that the interrupted one left no state behind that blocks the picker
    // or the count.
    app.PlaceAtom(1);
    EXPECT_EQ(E2e::AtomCount(), 1) << "placing works as before";
}

} // namespace
