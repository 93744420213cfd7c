// One placement the way a user makes it: the add button opens the picker, carbon's cell starts the placement
// with the prompt shown and the atom hanging before the camera, and a tap leaves carbon standing in the room
// with its name, remove button and link.
#include "e2e/E2eApp.h"

#include "app/scene/AtomController.h"
#include "app/scene/AtomManager.h"
#include "app/scene/LabelController.h"
#include "app/scene/URLButton.h"
#include "host/Screen.h"
#include "host/Transform.h"
#include "host/render/Camera.h"
#include "services/text/TextGraphic.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace {

using State = Halcyra::UI::UILayer::State;

TEST(AtomManagerFlow, AddPickCarbonTapAndCarbonStandsWithItsLabelRemoveAndLinkButtons) {
    E2e::App app("placement");
    ASSERT_TRUE(app.loaded());
    ASSERT_TRUE(app.LaunchToHud());
    Host::Transform* camera = app.Find("AR Camera")->transform();

    int ticks = E2e::App::HapticTicks();
    app.Tap("AddButton");
    ASSERT_TRUE(app.Until([&] { return app.LayerState("AtomListLayer") == State::Pushed; }, 1))
        << "the picker";
    EXPECT_EQ(E2e::App::HapticTicks(), ticks + 1);
    EXPECT_EQ(E2e::AtomCount(), 0);
    Host::SceneObject* carbonCell = E2e::App::PickerCell(6);
    ASSERT_TRUE(carbonCell) << "carbon's cell is in view";
    app.Shot("picker");

    ticks = E2e::App::HapticTicks();
    app.Tap(carbonCell, "carbon's cell", 0);
    ASSERT_EQ(E2e::AtomCount(), 1);
    Host::Ref<AtomController> carbon = AtomManager::selectedController;
    ASSERT_TRUE(carbon);
    EXPECT_EQ(carbon->atomicNumber, 6);
    EXPECT_EQ(carbon->transform()->parent(), camera) << "hangs before the camera while being placed";
    EXPECT_EQ(carbon->transform()->localPosition(), Host::Vector3(0, 0, 0.8f));
    EXPECT_EQ(E2e::App::HapticTicks(), ticks + 1);
    ASSERT_TRUE(app.Until([&] { return app.LayerState("PlacementPrompt") == State::Pushed; }, 1))
        << "the prompt";
    EXPECT_EQ(app.LayerState("AtomListLayer"), State::Popped) << "the picker made way for the prompt";
    ASSERT_TRUE(carbon->label);
    if (carbon->label->removeButton) {
        EXPECT_FALSE(carbon->label->removeButton->sceneObject()->activeInHierarchy())
            << "no buttons while placing";
    }
    app.Shot("prompt");

    // The camera turns a little: the atom goes with it until the tap.
    camera->setEulerAngles({0, 10, 0});
    app.Frames(2);
    const Host::Vector3 hanging = carbon->transform()->position();
    app.TapAt({270, 600});
    EXPECT_FALSE(AtomManager::selectedController) << "the tap ends the placement";
    EXPECT_EQ(carbon->transform()->parent(), nullptr) << "left in the room";
    EXPECT_NE(app.LayerState("PlacementPrompt"), State::Pushed);
    camera->setEulerAngles({0, 0, 0});
    app.Frames(8);
    EXPECT_EQ(carbon->transform()->position(), hanging) << "stays where it was left when the camera moves";
    EXPECT_EQ(app.LayerState("PlacementPrompt"), State::Popped);

    Kivenar::LabelController* label = carbon->label.get();
    ASSERT_TRUE(label->labelText && label->removeButton) << "the label has its name and remove button";
    EXPECT_EQ(label->labelText->text, "Carbon");
    EXPECT_TRUE(label->removeButton->sceneObject()->activeInHierarchy()) << "the remove button shows";
    ASSERT_TRUE(label->wikiButton);
    EXPECT_TRUE(label->wikiButton->sceneObject()->activeInHierarchy()) << "the link shows while online";
    app.Shot("placed");
}

// Where the AR camera sees a world point, in screen pixels.
Host::Vector2 SeenAt(const Host::Vector3& world) {
    return Host::Vector2(Host::Camera::main()->WorldToScreenPoint(world));
}

TEST(AppManagerFlow, ATapPulsesAStandingAtomButNeitherADragAcrossItNorATapThatEndsAPlacement) {
    E2e::App app("pulse");
    ASSERT_TRUE(app.loaded());
    ASSERT_TRUE(app.LaunchToHud());
    app.PlaceAtom(8);
    ASSERT_EQ(E2e::AtomCount(), 1);
    Host::Ref<AtomController> oxygen = AtomManager::GetAtoms()[0];
    app.Seconds(2.5f); // a pulse needs 2 s of animation since the last one (none: since 0)
    const Host::Vector2 at = SeenAt(oxygen->transform()->position());
    ASSERT_TRUE(at.x > 0 && at.x < Host::Screen::width && at.y > 0 && at.y < Host::Screen::height);

    // A drag that starts beside the atom and moves across it: only a contact's beginning counts.
    app.Drag(at - Host::Vector2(200, 0), at + Host::Vector2(200, 0), 8, 0);
    EXPECT_EQ(oxygen->lastPulseSeconds, 0) << "a drag across the atom pulses nothing";

    const auto Spread = [&] {
        float far = 0;
        for (const auto& proton : oxygen->protons)
            far = std::max(far, glm::length(proton->position() - oxygen->transform()->position()));
        return far;
    };
    const float resting = Spread();
    app.TapAt(at, 0);
    EXPECT_GT(oxygen->lastPulseSeconds, 0) << "the tap pulses the nucleus";
    app.Frames(3);
    EXPECT_GT(Spread(), resting) << "the nucleus swells";
    app.Shot("pulse");

    // While the next atom is being placed, a tap on the standing one only ends the placement.
    app.Seconds(2.5f);
    const float pulsed = oxygen->lastPulseSeconds;
    Host::Camera::main()->transform()->setEulerAngles({0, 15, 0});
    app.Tap("AddButton");
    ASSERT_TRUE(app.Until([&] { return app.LayerState("AtomListLayer") == State::Pushed; }, 1));
    app.Tap(app.ScrollPickerTo(1), "hydrogen's cell");
    ASSERT_TRUE(app.Until([&] { return app.LayerState("PlacementPrompt") == State::Pushed; }, 1));
    app.TapAt(SeenAt(oxygen->transform()->position()), 0);
    EXPECT_FALSE(AtomManager::selectedController) << "the tap belongs to the prompt";
    EXPECT_EQ(oxygen->lastPulseSeconds, pulsed) << "and pulses nothing";
    EXPECT_EQ(E2e::AtomCount(), 2);
}

} // namespace
