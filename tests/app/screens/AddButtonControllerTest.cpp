// The add button: switched off while the room is full, and a press opens the picker (closed again by
// the back key) or, with eight atoms, explains that no more fit.
#include "app/screens/AddButtonController.h"

#include "app/scene/AtomManager.h"
#include "app/scene/AtomSceneFixture.h"
#include "app/screens/ControlsTestSupport.h"
#include "framework/navigation/Backstack.h"

#include <gtest/gtest.h>

namespace {

using ControlsTest::Shown;
using ControlsTest::State;
using ScreenTest::Screens;

// The atom scene, a popped picker, the add button at (350, 0) of 100 x 100 whose released press
// calls OnPress in both states, and the no-more-atoms tooltip at the top.
struct AddScene {
    // Declared first, so it is built before the atom scene and destroyed after it.
    Screens screens;
    AtomTest::AtomScene atoms;
    AddButtonController* controller = nullptr;
    AnimatedFunctionalButton* button = nullptr;
    Halcyra::UI::UILayer* picker = nullptr;
    TooltipLayer* full = nullptr;

    AddScene() {
        // The picker starts popped, so a press that opens it shows as a change of state.
        picker = screens.Layer<Halcyra::UI::UILayer>("Atom List", State::Popped);
        Host::SceneObject* object = screens.scene.ui.ImagePanel("Add Button", {350, 0, 100, 100});
        button = object->AddComponent<AnimatedFunctionalButton>();
        // Four named sprites, one for each mix of functional or not and pressed or not, let the
        // tests tell the button's look by name.
        button->normalSprite = ScreenTest::NamedSprite("normal");
        button->pressedSprite = ScreenTest::NamedSprite("pressed");
        button->nonFunctionalNormalSprite = ScreenTest::NamedSprite("off");
        button->nonFunctionalPressedSprite = ScreenTest::NamedSprite("off pressed");
        full = ControlsTest::Tooltip(screens, "Full", {0, 500, 300, 50});
        controller = object->AddComponent<AddButtonController>();
        // The controller gets its references before the tests call Activate, when it first applies
        // the atom count to the button.
        controller->button = button;
        controller->atomListLayer = picker;
        controller->tooltipLayer = full;
        ControlsTest::OnRelease<AddButtonController>(button, object, "OnPress", true);
    }
    // Atoms stand as placement leaves them; the registry then announces the new count.
    void PlaceHydrogen(int count) {
        // Atoms stand 0.3 apart along x. The count is added to those already present, so calling
        // this with 1 after a removal fills the room again.
        for (int i = 0; i < count; ++i)
            atoms.Place(1, {1}, {i * 0.3f, 0, 1});
        AtomManager::OnNumAtomsChanged.Invoke();
    }
    std::string SpriteName() const {
        return button->image()->sprite ? button->image()->sprite->name : "none";
    }
    // The button covers x from 350 to 450 and y from 0 to 100, so (400, 50) is its centre.
    static void Press() { Screens::Tap({400, 50}); }
};

TEST(AddButtonController, IsSwitchedOffExactlyWhileEightAtomsStand) {
    AddScene s;
    // The room is full before the controller wakes, so it has to read the count by itself and
    // cannot wait for the next change.
    s.PlaceHydrogen(AtomManager::MAX_ATOMS);
    s.screens.Activate();
    EXPECT_FALSE(s.button->functional()) << "applied once before the first frame";
    EXPECT_EQ(s.SpriteName(), "off");
    EXPECT_EQ(AtomManager::OnNumAtomsChanged.Count(), 1u);

    // No event is raised by hand here: Remove announces the new count, and the button must be on
    // again when it returns.
    AtomManager::Remove(AtomManager::GetAtoms().back().get());
    EXPECT_TRUE(s.button->functional());
    EXPECT_EQ(s.SpriteName(), "normal");
    s.PlaceHydrogen(1);
    EXPECT_FALSE(s.button->functional());

    // Only the controller is destroyed, not its object, so the subscription has to end with the
    // component.
    Host::DestroyImmediate(s.controller);
    EXPECT_TRUE(AtomManager::OnNumAtomsChanged.Empty()) << "unsubscribed at destruction";
}

TEST(AddButtonController, APressOpensThePickerWhichTheBackKeyCloses) {
    AddScene s;
    // Seven atoms are the highest count that still leaves room, so this checks the limit from
    // below.
    s.PlaceHydrogen(AtomManager::MAX_ATOMS - 1);
    s.screens.Activate();
    int ticks = Screens::HapticTicks();
    AddScene::Press();
    // The picker is caught in the middle of its opening; the frames that follow move it on before
    // the back key is tried.
    EXPECT_EQ(s.picker->state(), State::Pushing);
    EXPECT_FALSE(Shown(s.full));
    EXPECT_EQ(Screens::HapticTicks(), ticks + 1);
    Screens::Frames(6);
    // Pop stands for the back key: it returns the identifier of the entry it removed, and the
    // picker must start to close in the same call.
    EXPECT_EQ(Halcyra::Backstack::Pop(), s.picker->BackstackIdentifier());
    EXPECT_EQ(s.picker->state(), State::Popping);
}

TEST(AddButtonController, WithEightAtomsAPressExplainsInsteadOfOpeningThePicker) {
    AddScene s;
    s.PlaceHydrogen(AtomManager::MAX_ATOMS);
    s.screens.Activate();
    int ticks = Screens::HapticTicks();
    // Touch down and touch up are sent in separate frames, unlike in Press, so the sprite can be
    // checked while the finger is down.
    Host::Input::QueueTouch(0, Host::TouchPhase::Began, {400, 50});
    Screens::Frame();
    EXPECT_EQ(s.SpriteName(), "off pressed") << "a switched-off button still sinks";
    Host::Input::QueueTouch(0, Host::TouchPhase::Ended, {400, 50});
    Screens::Frame();
    // The tooltip takes the place of the picker, yet the press still gives its one haptic tick.
    EXPECT_TRUE(Shown(s.full));
    EXPECT_EQ(s.picker->state(), State::Popped);
    EXPECT_EQ(Screens::HapticTicks(), ticks + 1);
    EXPECT_EQ(Halcyra::Backstack::Pop(), "") << "no back-stack entry";
}

} // namespace
