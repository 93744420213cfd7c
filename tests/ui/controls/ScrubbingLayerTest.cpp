/*
 * Feeds touches, wheel notches and keys to a ScrubbingLayer and checks how the cameras it controls
 * move, zoom and turn. Each test builds a ScrubScene, queues input, runs frames so that the layer
 * sees it, and then reads the gesture, the orthographic size, the yaw or the position. One finger
 * pans, two fingers zoom and turn together, and the wheel zooms or, with Ctrl held, turns. The
 * expected numbers are worked out from the cameras' starting size of 5, and a gesture's result
 * carries over into the next step of the same test.
 */
#include "ui/controls/ScrubbingLayer.h"

#include "host/input/Input.h"
#include "ui/controls/ControlTestSupport.h"
#include "ui/core/transitions/TransitionTestSupport.h"
#include "ui/core/transitions/VidaTransitionImmediate.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

using Halcyra::UI::ScrubbingLayer;
using Halcyra::UI::UIInteractable;
using Halcyra::UI::VidaTransitionImmediate;
using Host::TouchPhase;
using Gesture = ScrubbingLayer::Gesture;
using ControlTest::Frames;
using ControlTest::Touch;

// A full-canvas scrubbing layer over a top-down orthographic camera (size 5), which it pans, zooms
// and turns, with a second zoom target that follows the first.
struct ScrubScene {
    // Must stay the first member: the initializers below run in declaration order and build the
    // panel from it.
    TransitionTest::Scene scene;
    Host::SceneObject* object = scene.ui.Panel("Scrub", {0, 0, 800, 600});
    ScrubbingLayer* layer = object->AddComponent<ScrubbingLayer>();
    Host::Camera* camera = MakeCamera("Top Camera");
    Host::Camera* follower = MakeCamera("Follower");
    int zoomChanges = 0;

    // Static so that a test can also make a camera in the untouched starting pose to compare with.
    static Host::Camera* MakeCamera(const char* name) {
        auto* c = Host::SceneObject::Create(name)->AddComponent<Host::Camera>();
        c->orthographic = true;
        c->orthographicSize = 5;
        c->transform()->setPosition({0, 10, 0});
        c->transform()->setEulerAngles({90, 0, 0});
        return c;
    }
    explicit ScrubScene(bool withZoomTargets = true) {
        layer->transition = TransitionTest::Make<VidaTransitionImmediate>(object, scene.manager);
        layer->panTarget = camera->transform();
        if (withZoomTargets) layer->zoomTargets = {camera, follower};
        layer->rotateTarget = camera;
        layer->OnZoomChanged += [this] { ++zoomChanges; };
        // Comes last because the layer looks for its zoom targets when it starts; targets assigned
        // later would not prevent the error that NoZoomTargetLogsOneErrorAndStillPans expects.
        scene.ui.Activate();
    }
    // The camera's turn about the world up axis, in degrees (its up vector starts along +z).
    float Yaw() const {
        // The camera looks straight down, so its up vector lies flat and x and z alone give the
        // angle: up along +x reads as 90.
        const Host::Vector3 up = camera->transform()->up();
        return std::atan2(up.x, up.z) * 57.29578f;
    }
};

// Both touches are queued before the one frame runs, so the fingers arrive together. With a frame
// in between, the first finger alone would start a pan.
void TwoFingers(Host::Vector2 a, Host::Vector2 b, TouchPhase phase) {
    Touch(0, phase, a);
    Touch(1, phase, b);
    Frames(1);
}

TEST(ScrubbingLayer, SpreadingTwoFingersZoomsInToTheLimitOnce) {
    ScrubScene s;
    TwoFingers({300, 300}, {400, 300}, TouchPhase::Began);
    EXPECT_EQ(s.layer->gesture(), Gesture::RotateZoom);
    EXPECT_FLOAT_EQ(s.layer->previousDistance(), 100);
    EXPECT_EQ(s.zoomChanges, 0);
    Touch(1, TouchPhase::Moved, {480, 300});
    Frames(1);
    // The fingers go from 100 to 180 pixels apart, and 80 / 8 takes 10 off the size: 5 - 10 = -5,
    // which the lower limit raises to 2.
    EXPECT_FLOAT_EQ(s.camera->orthographicSize, 2) << "5 - 80 / 8, clamped";
    EXPECT_FLOAT_EQ(s.follower->orthographicSize, 2);
    // Two cameras were resized, yet the event came once: it is raised per zoom step, not per
    // target.
    EXPECT_EQ(s.zoomChanges, 1);
    EXPECT_NEAR(s.Yaw(), 0, 1e-4) << "a straight spread does not turn";

    // Pinching back zooms out: 80 pixels together is 10 sizes, clamped to 10.
    Touch(1, TouchPhase::Moved, {400, 300});
    Frames(1);
    // Zooming goes on from the clamped size: 2 + 10 = 12, cut to 10. Had the unclamped -5 been
    // kept, this would read 5.
    EXPECT_FLOAT_EQ(s.camera->orthographicSize, 10);
    EXPECT_EQ(s.zoomChanges, 2);

    // One finger lifts: the gesture holds that frame, then the other finger alone pans.
    Touch(1, TouchPhase::Ended, {400, 300});
    Frames(1);
    EXPECT_EQ(s.layer->gesture(), Gesture::RotateZoom);
    Frames(1);
    EXPECT_EQ(s.layer->gesture(), Gesture::Pan);
    Touch(0, TouchPhase::Ended, {300, 300});
    Frames(1);
    EXPECT_EQ(s.layer->gesture(), Gesture::None);
}

TEST(ScrubbingLayer, ATwistAtConstantDistanceTurnsAboutThePointBetweenTheFingers) {
    ScrubScene s;
    TwoFingers({300, 300}, {500, 300}, TouchPhase::Began);
    // B swings about A on a circle of radius 200: (120, 160) is 53.13 degrees counter-clockwise.
    Touch(1, TouchPhase::Moved, {420, 460});
    Frames(1);
    // The distance is still sqrt(120² + 160²) = 200, so there is no zoom to report.
    EXPECT_EQ(s.zoomChanges, 0);
    EXPECT_FLOAT_EQ(s.camera->orthographicSize, 5);
    // A positive yaw swings the camera's up from +z towards +x, clockwise on screen, so the
    // picture turns counter-clockwise along with the fingers.
    EXPECT_NEAR(s.Yaw(), 53.1301f, 1e-3);
    // The turn is about the world point under the midpoint between the fingers, which stays put.
    const Host::Vector3 pivot = s.camera->ScreenToWorldPoint({360, 380, 0});
    // The midpoint is ((300 + 420) / 2, (300 + 460) / 2) = (360, 380). A fresh camera stands in
    // for the pose before the turn, which is valid because the size has not changed.
    const Host::Vector3 pivotBefore = ScrubScene::MakeCamera("Reference")->ScreenToWorldPoint({360, 380, 0});
    EXPECT_NEAR(
        glm::length(Host::Vector3(pivot.x, 0, pivot.z) - Host::Vector3(pivotBefore.x, 0, pivotBefore.z)), 0,
        1e-3);
    TwoFingers({300, 300}, {420, 460}, TouchPhase::Ended);
    EXPECT_EQ(s.layer->gesture(), Gesture::None);
}

TEST(ScrubbingLayer, OneFingerPansOppositeToTheFingerScaledByTheZoom) {
    ScrubScene s;
    const Host::Vector3 start = s.camera->transform()->position();
    Touch(0, TouchPhase::Began, {200, 200});
    Frames(1);
    EXPECT_EQ(s.layer->gesture(), Gesture::Pan);
    Touch(0, TouchPhase::Moved, {210, 196});
    Frames(1);
    // Along the camera's own axes: local x is world x, local y (the camera's up) is world +z.
    Host::Vector3 moved = s.camera->transform()->position() - start;
    // The finger moved by (10, -4) and the camera by (-10, 4): at size 5 a pixel is worth one
    // world unit.
    EXPECT_NEAR(moved.x, -10, 1e-4);
    EXPECT_NEAR(moved.z, 4, 1e-4);
    EXPECT_NEAR(moved.y, 0, 1e-4);

    s.camera->orthographicSize = 2.5f; // half the size: half the move
    Touch(0, TouchPhase::Moved, {220, 196});
    Frames(1);
    moved = s.camera->transform()->position() - start;
    // The first move gave -10; the next 10 pixels count half at size 2.5, adding -5. The size is
    // read at each move, not fixed when the finger lands.
    EXPECT_NEAR(moved.x, -15, 1e-4);
    Touch(0, TouchPhase::Ended, {220, 196});
    Frames(1);
    EXPECT_EQ(s.layer->gesture(), Gesture::None);
}

TEST(ScrubbingLayer, FingersOnAChildOrAnUnfunctionalLayerDoNothing) {
    ScrubScene s;
    // Covers x from 0 to 200, so both fingers start and stay on the child throughout the first
    // half.
    s.scene.ui.Panel("Button", {0, 0, 200, 600}, s.object)->AddComponent<UIInteractable>();
    Frames(1);
    const Host::Vector3 start = s.camera->transform()->position();
    TwoFingers({50, 300}, {150, 300}, TouchPhase::Began);
    Touch(1, TouchPhase::Moved, {190, 300});
    Touch(0, TouchPhase::Moved, {60, 310});
    Frames(1);
    EXPECT_EQ(s.layer->gesture(), Gesture::None);
    EXPECT_EQ(s.camera->transform()->position(), start);
    EXPECT_FLOAT_EQ(s.camera->orthographicSize, 5);
    TwoFingers({60, 310}, {190, 300}, TouchPhase::Ended);
    Frames(1);

    // The next finger lands at x 500, clear of the child, so only the switched-off state can keep
    // the camera still.
    s.layer->SetFunctional(false);
    Touch(0, TouchPhase::Began, {500, 300});
    Frames(1);
    Touch(0, TouchPhase::Moved, {520, 300});
    Frames(1);
    EXPECT_EQ(s.camera->transform()->position(), start);
}

TEST(ScrubbingLayer, TheWheelZoomsAndCtrlWheelTwistsUnderThePointer) {
    ScrubScene s;
    Host::Input::QueueMouseMove({400, 300});
    Host::Input::QueueMouseScroll({0, 1});
    Frames(1);
    EXPECT_FLOAT_EQ(s.camera->orthographicSize, 4.5f) << "a notch away zooms in by 4 / 8";
    Host::Input::QueueKey(Host::KeyCode::LeftControl, true);
    Host::Input::QueueMouseScroll({0, -2});
    Frames(1);
    EXPECT_FLOAT_EQ(s.camera->orthographicSize, 4.5f);
    // Two notches towards the user turn by -30 degrees, 15 for each.
    EXPECT_NEAR(s.Yaw(), -30, 1e-3);
    EXPECT_EQ(s.zoomChanges, 1);
    Host::Input::QueueKey(Host::KeyCode::LeftControl, false);
    // Ctrl is already up, so these three notches would zoom if the layer still listened to a
    // pointer beyond its right edge at 800.
    Host::Input::QueueMouseMove({900, 300}); // off the layer
    Host::Input::QueueMouseScroll({0, 3});
    Frames(1);
    EXPECT_FLOAT_EQ(s.camera->orthographicSize, 4.5f);
}

TEST(ScrubbingLayer, NoZoomTargetLogsOneErrorAndStillPans) {
    ScrubScene s(false);
    EXPECT_EQ(s.scene.Errors(),
              std::vector<std::string>{
                  "Halcyra: ScrubbingLayer - Start - \"Scrub\" has no zoom target; pinching does "
                  "nothing"});
    TwoFingers({300, 300}, {400, 300}, TouchPhase::Began);
    Touch(1, TouchPhase::Moved, {480, 300});
    Frames(1);
    TwoFingers({300, 300}, {480, 300}, TouchPhase::Ended);
    Frames(1);
    EXPECT_EQ(s.zoomChanges, 0);
    const Host::Vector3 start = s.camera->transform()->position();
    Touch(0, TouchPhase::Began, {200, 200});
    Frames(1);
    Touch(0, TouchPhase::Moved, {201, 200});
    Frames(1);
    EXPECT_NEAR(s.camera->transform()->position().x - start.x, -1, 1e-4) << "panned as at size 5";
    // The pinch did not log the error again.
    EXPECT_EQ(s.scene.Errors().size(), 1u);
}

} // namespace
