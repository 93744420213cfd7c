// The remove-all button: switched off while the room is empty, and a press clears the room and says
// so, or says there was nothing to clear; the other readout leaves either way.
#include "app/screens/RemoveAllButtonController.h"

#include "app/scene/AtomManager.h"
#include "app/scene/AtomSceneFixture.h"
#include "app/screens/ControlsTestSupport.h"
#include "host/World.h"

#include <gtest/gtest.h>

namespace {

using ControlsTest::Shown;
using ControlsTest::State;
using ScreenTest::Screens;

// The atom scene, the remove-all button at (0, 0) of 100 x 100 whose released press calls
// OnRemoveAllPressed in both states, and the two readouts at the top.
struct RemoveAllScene {
    Screens screens;
    AtomTest::AtomScene atoms;
    RemoveAllButtonController* controller = nullptr;
    AnimatedFunctionalButton* button = nullptr;

    RemoveAllScene() {
        Host::SceneObject* object = screens.scene.ui.ImagePanel("Remove All Button", {0, 0, 100, 100});
        button = object->AddComponent<AnimatedFunctionalButton>();
        controller = object->AddComponent<RemoveAllButtonController>();
        controller->button = button;
        controller->neutralReadoutLayer =
            ControlsTest::Tooltip(screens, "Nothing Removed", {0, 500, 300, 50});
        controller->positiveReadoutLayer = ControlsTest::Tooltip(screens, "All Removed", {400, 500, 300, 50});
        ControlsTest::OnRelease<RemoveAllButtonController>(button, object, "OnRemoveAllPressed", true);
    }
    void PlaceHydrogen(int count) {
        for (int i = 0; i < count; ++i)
            atoms.Place(1, {1}, {i * 0.3f, 0, 1});
        AtomManager::OnNumAtomsChanged.Invoke();
    }
    TooltipLayer* neutral() const { return controller->neutralReadoutLayer.get(); }
    TooltipLayer* positive() const { return controller->positiveReadoutLayer.get(); }
};

TEST(RemoveAllButtonController, IsSwitchedOnExactlyWhileAnAtomStands) {
    RemoveAllScene s;
    s.screens.Activate();
    EXPECT_FALSE(s.button->functional()) << "applied once before the first frame";
    s.PlaceHydrogen(1);
    EXPECT_TRUE(s.button->functional());
    AtomManager::Remove(AtomManager::GetAtoms().front().get());
    EXPECT_FALSE(s.button->functional());
    EXPECT_EQ(AtomManager::OnNumAtomsChanged.Count(), 1u);
    Host::DestroyImmediate(s.controller);
    EXPECT_TRUE(AtomManager::OnNumAtomsChanged.Empty()) << "unsubscribed at destruction";
}

TEST(RemoveAllButtonController, APressClearsTheRoomOrSaysThereWasNothingToClear) {
    const struct {
        const char* name;
        int atoms;
        bool positiveShown;
    } rows[] = {{"no atoms", 0, false}, {"three atoms", 3, true}};
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        RemoveAllScene s;
        s.PlaceHydrogen(row.atoms);
        s.screens.Activate();
        // The readout that should leave is showing from an earlier press.
        TooltipLayer* other = row.positiveShown ? s.neutral() : s.positive();
        TooltipLayer* shown = row.positiveShown ? s.positive() : s.neutral();
        other->Push(true, false);
        Screens::Frames(5);
        ASSERT_EQ(other->state(), State::Pushed);
        int changes = 0;
        AtomManager::OnNumAtomsChanged += Host::Delegate<>([&] { ++changes; });
        int ticks = Screens::HapticTicks();

        Screens::Tap({50, 50});
        EXPECT_TRUE(Shown(shown));
        EXPECT_EQ(other->state(), State::Popping);
        EXPECT_TRUE(AtomManager::GetAtoms().empty());
        EXPECT_EQ(AtomComputer::numElectrons, 0);
        EXPECT_EQ(changes, row.atoms ? 1 : 0) << "one announcement for the whole room";
        EXPECT_FALSE(s.button->functional());
        EXPECT_EQ(Screens::HapticTicks(), ticks + 1);
        Host::World::Reset();
    }
}

} // namespace
