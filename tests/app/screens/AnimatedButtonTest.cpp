// The two sinking buttons: the face, its colour and the sprites through a press, with the functional
// flag on, off and changing mid-press.
#include "app/screens/AnimatedButton.h"
#include "app/screens/AnimatedFunctionalButton.h"

#include "app/screens/ScreenTestSupport.h"
#include "host/World.h"
#include "ui/controls/ControlTestSupport.h"

#include <gtest/gtest.h>

namespace {

// The centre of the button that ButtonScene builds, 100 + 50 on each axis, so a touch here lands
// on it.
constexpr Host::Vector2 kOn{150, 150};
// Grey differs from the face's white at rest, so the checks can see both the tint and its removal.
const Host::Color kPressedColor{0.5f, 0.5f, 0.5f, 1};

// An image without a sprite reads as "none". The result is a reference, so that word sits in a
// static string that outlives the call.
const std::string& SpriteName(Host::Image* image) {
    static const std::string none = "none";
    return image->sprite ? image->sprite->name : none;
}

// A 100 x 100 button at (100, 100) with its own image and a face 10 above its centre.
template <class B> struct ButtonScene {
    ScreenTest::Screens screens;
    B* button = nullptr;
    Host::Image* face = nullptr;

    // Builds and wires the objects but leaves Activate to the caller, which can still set fields
    // such as animate, or add sprites, before start-up.
    ButtonScene() {
        Host::SceneObject* object = screens.scene.ui.ImagePanel("Button", {100, 100, 100, 100});
        button = object->AddComponent<B>();
        face = screens.scene.ui.ImagePanel("Face", {0, 10, 100, 100}, object)->GetComponent<Host::Image>();
        button->child = Host::Ref<Host::Graphic>(face);
        button->pressedChildColor = kPressedColor;
        button->normalSprite = ScreenTest::NamedSprite("normal");
        button->pressedSprite = ScreenTest::NamedSprite("pressed");
    }
    Host::Vector2 FacePosition() const { return face->rectTransform()->anchoredPosition(); }
    // Queueing alone changes nothing in the button; the frame that follows delivers the touch.
    static void Press() {
        Host::Input::QueueTouch(0, Host::TouchPhase::Began, kOn);
        ScreenTest::Screens::Frame();
    }
    static void Release() {
        Host::Input::QueueTouch(0, Host::TouchPhase::Ended, kOn);
        ScreenTest::Screens::Frame();
        ScreenTest::Screens::Frame(); // the record is dropped: the button is deselected
    }
};

TEST(AnimatedButton, APressSinksTheFaceUntilTheContactLetsGo) {
    ButtonScene<AnimatedButton> scene;
    scene.screens.Activate();
    EXPECT_EQ(scene.button->image(), scene.button->GetComponent<Host::Image>());
    // The resting position comes from where the face was laid out, not from a field set by the
    // scene.
    EXPECT_EQ(scene.button->childNormalPosition(), Host::Vector2(0, 10));

    scene.Press();
    EXPECT_TRUE(scene.button->pressed());
    // A press lowers the face by 8 units: 10 - 8 = 2.
    EXPECT_EQ(scene.FacePosition(), Host::Vector2(0, 2));
    EXPECT_EQ(scene.face->color, kPressedColor);
    EXPECT_EQ(SpriteName(scene.button->image()), "pressed");
    scene.Release();
    EXPECT_FALSE(scene.button->pressed());
    EXPECT_EQ(scene.FacePosition(), Host::Vector2(0, 10));
    EXPECT_EQ(scene.face->color, Host::Color(1, 1, 1, 1));
    EXPECT_EQ(SpriteName(scene.button->image()), "normal");
}

// Each row takes away one condition for sinking and keeps the other, so a failure names the
// condition that was ignored.
TEST(AnimatedButton, NothingSinksWithoutAContactWhenSwitchedOffOrNotAnimating) {
    const struct {
        const char* name;
        bool functional;
        bool animate;
    } rows[] = {{"switched off", false, true}, {"not animating", true, false}};
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        // The host's state is global, so each row starts from a reset world before it builds its
        // scene.
        Host::World::Reset();
        ButtonScene<AnimatedButton> scene;
        scene.button->animate = row.animate;
        scene.screens.Activate();
        scene.button->SetFunctional(row.functional);
        scene.Press();
        EXPECT_FALSE(scene.button->pressed());
        EXPECT_EQ(scene.FacePosition(), Host::Vector2(0, 10));
        // "none" rather than "normal" shows that neither SetFunctional nor the press gave the
        // image a sprite.
        EXPECT_EQ(SpriteName(scene.button->image()), "none");
        scene.Release();
    }
    ButtonScene<AnimatedButton> scene;
    scene.screens.Activate();
    // This button is functional and left at its default animate setting, so the null contact is
    // what keeps it from sinking.
    scene.button->OnSelected(nullptr); // selected by code, not by a contact
    EXPECT_FALSE(scene.button->pressed());
}

// Adds the two switched-off sprites and the recorder before Activate, so they are in place when
// the button starts.
struct AnimatedFunctionalButtonTest : ::testing::Test {
    ButtonScene<AnimatedFunctionalButton> scene;
    ControlTest::EventLog presses;
    void SetUp() override {
        scene.button->nonFunctionalNormalSprite = ScreenTest::NamedSprite("off");
        scene.button->nonFunctionalPressedSprite = ScreenTest::NamedSprite("off pressed");
        // The filter joins the button's own sequence and writes the name of each event that gets
        // through to presses.
        ControlTest::Record<ControlTest::RecordingFilter>(scene.button->sequence, presses);
        scene.screens.Activate();
    }
};

TEST_F(AnimatedFunctionalButtonTest, ASwitchedOffButtonStillSinksAndReportsPressesWithItsOwnSprites) {
    scene.button->SetFunctional(false);
    EXPECT_EQ(SpriteName(scene.button->image()), "off") << "switching off shows the other sprite at once";
    scene.Press();
    EXPECT_TRUE(scene.button->pressed());
    EXPECT_EQ(scene.FacePosition(), Host::Vector2(0, 2));
    EXPECT_EQ(scene.face->color, kPressedColor);
    EXPECT_EQ(SpriteName(scene.button->image()), "off pressed");
    scene.Release();
    EXPECT_EQ(scene.FacePosition(), Host::Vector2(0, 10));
    EXPECT_EQ(SpriteName(scene.button->image()), "off");
    // The whole log is compared, so a repeated event, or one from the extra frame in Release,
    // would fail here too.
    EXPECT_EQ(presses, (ControlTest::EventLog{"Began", "Ended"})) << "the press still reaches the sequence";
}

// Holds one contact across two functional changes. Only the sprite may change; a second sink on
// either change would put the face at 2 - 8 = -6.
TEST_F(AnimatedFunctionalButtonTest, AFunctionalChangeWhilePressedSwitchesStraightToTheOtherPressedSprite) {
    scene.Press();
    EXPECT_EQ(SpriteName(scene.button->image()), "pressed");
    scene.button->SetFunctional(false);
    EXPECT_EQ(SpriteName(scene.button->image()), "off pressed");
    EXPECT_EQ(scene.FacePosition(), Host::Vector2(0, 2)) << "the face stays down";
    scene.button->SetFunctional(true);
    EXPECT_EQ(SpriteName(scene.button->image()), "pressed");
    scene.Release();
    EXPECT_EQ(SpriteName(scene.button->image()), "normal");
    // The face moves by the offset from where it is: a face moved meanwhile keeps that move.
    scene.face->rectTransform()->setAnchoredPosition({5, 20});
    // From (5, 20) the press gives 20 - 8 = 12 and the release 12 + 8 = 20. Working from the
    // position stored at start-up would pull the face back to (0, 2) and (0, 10).
    scene.Press();
    EXPECT_EQ(scene.FacePosition(), Host::Vector2(5, 12));
    scene.Release();
    EXPECT_EQ(scene.FacePosition(), Host::Vector2(5, 20));
}

} // namespace
