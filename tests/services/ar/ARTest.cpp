/*
 * Runs the AR services headless: camera permission, session state, light estimates and camera
 * poses. Most tests set a simulated answer, room value or script, attach a component to a new
 * scene object and then advance the host loop, because permission answers, state changes and frame
 * events arrive only as frames run. The permission answer and the room light are static, so they
 * are shared by all that runs in the process. The mouse pose and the light formula are called
 * directly, without a frame.
 */
#include "host/Loop.h"
#include "host/Time.h"
#include "host/Transform.h"
#include "host/World.h"
#include "services/ar/ARCameraManager.h"
#include "services/ar/ARSession.h"
#include "services/ar/TrackedPoseDriver.h"

#include <gtest/gtest.h>

#include <cstdlib>

namespace {

using namespace Services::Ar;

TEST(ARSession, TracksOnceThePermissionIsGranted) {
    ARPermissions::SetAnswer(PermissionAnswer::Denied);
    auto* o = Host::SceneObject::Create("AR Session");
    o->AddComponent<ARSession>();
    Host::Loop::RunFrame(0.016f);
    EXPECT_EQ(ARSession::state(), ARSessionState::SessionInitializing);
    // The same session must notice the grant by itself in a later frame; it is neither restarted
    // nor added again.
    ARPermissions::SetAnswer(PermissionAnswer::Granted);
    Host::Loop::RunFrame(0.016f);
    EXPECT_EQ(ARSession::state(), ARSessionState::SessionTracking);
}

// A plain refusal still allows a rationale to be shown, while a refusal for good does not; being
// granted leaves it true.
TEST(ARPermissions, AnswersArriveOnTheNextFrameAndRationaleFollowsTheSetting) {
    struct Row {
        PermissionAnswer answer;
        bool granted, rationale;
    };
    for (Row row : {Row{PermissionAnswer::Granted, true, true}, Row{PermissionAnswer::Denied, false, true},
                    Row{PermissionAnswer::DeniedForGood, false, false}}) {
        ARPermissions::SetAnswer(row.answer);
        std::vector<std::pair<std::string, bool>> answers;
        // The callback refers to the local list, so the frame that delivers the answer has to run
        // before this iteration ends.
        ARPermissions::RequestPermission(ARPermissions::CAMERA,
                                         [&](const std::string& p, bool g) { answers.emplace_back(p, g); });
        // The callback must not run inside the request itself.
        EXPECT_TRUE(answers.empty());
        Host::Loop::RunFrame(0.016f);
        ASSERT_EQ(answers.size(), 1u);
        EXPECT_EQ(answers[0].first, "android.permission.CAMERA");
        EXPECT_EQ(answers[0].second, row.granted);
        EXPECT_EQ(ARPermissions::ShouldShowRationale(ARPermissions::CAMERA), row.rationale);
    }
    EXPECT_FALSE(ARPermissions::HasPermission("android.permission.RECORD_AUDIO"));
}

// A first launch on the desktop: nothing allowed yet, and the dialog allows the camera when asked,
// unless the setting simulates a refusal.
TEST(ARPermissions, TheDesktopDialogAllowsTheCameraUnlessTheSettingRefuses) {
    struct Row {
        const char* setting; // null: not set
        bool grantedAtStart, grantedWhenAsked;
    };
    // An unknown value such as "bogus" has to act like no setting at all: not granted at the
    // start, granted when asked.
    for (Row row :
         {Row{nullptr, false, true}, Row{"ask", false, true}, Row{"granted", true, true},
          Row{"denied", false, false}, Row{"denied-for-good", false, false}, Row{"bogus", false, true}}) {
        // Every row has to begin as a first launch. The first one ends with the camera allowed,
        // while the second expects it not to be allowed at its start.
        Host::World::Reset();
        if (row.setting)
            setenv("ATOMROOM_CAMERA_PERMISSION", row.setting, 1);
        else
            unsetenv("ATOMROOM_CAMERA_PERMISSION");
        SCOPED_TRACE(row.setting ? row.setting : "(not set)");
        EXPECT_EQ(ARPermissions::HasPermission(ARPermissions::CAMERA), row.grantedAtStart);
        bool answered = false, granted = false;
        ARPermissions::RequestPermission(ARPermissions::CAMERA, [&](const std::string&, bool g) {
            answered = true;
            granted = g;
        });
        Host::Loop::RunFrame(0.016f);
        EXPECT_TRUE(answered);
        EXPECT_EQ(granted, row.grantedWhenAsked);
        // The answer has to last beyond the callback, so a later query agrees with it.
        EXPECT_EQ(ARPermissions::HasPermission(ARPermissions::CAMERA), row.grantedWhenAsked);
    }
    // The environment belongs to the whole process; without this the last row's value would reach
    // later tests.
    unsetenv("ATOMROOM_CAMERA_PERMISSION");
}

TEST(ARCameraManager, DeliversTheRoomLightWhileTracking) {
    ARPermissions::SetAnswer(PermissionAnswer::Granted);
    Host::SceneObject::Create("AR Session")->AddComponent<ARSession>();
    auto* manager = Host::SceneObject::Create("AR Camera")->AddComponent<ARCameraManager>();
    std::vector<ARLightEstimationData> frames;
    // Subscribed before the frames run, and the handler writes to a local list that outlives them
    // here.
    manager->frameReceived += Host::Delegate<const ARCameraFrameEventArgs&>(
        [&](const ARCameraFrameEventArgs& f) { frames.push_back(f.lightEstimation); });
    RoomLight::brightness = 0.5f;
    RoomLight::colorCorrection.reset();
    Host::Loop::RunHeadless(3);
    // Guards the calls to back() below, which need at least one delivered frame.
    ASSERT_FALSE(frames.empty());
    EXPECT_FLOAT_EQ(*frames.back().averageBrightness, 0.5f);
    EXPECT_FALSE(frames.back().colorCorrection.has_value());
}

TEST(TrackedPoseDriver, FollowsAScriptedPoseBeforeRendering) {
    auto pose =
        ScriptedPose::Parse("# t x y z pitch yaw roll\n0 0 1.5 0 0 0 0\n1 1 1.5 0 0 90 0\n", "pose.txt");
    ASSERT_TRUE(pose);
    auto* camera = Host::SceneObject::Create("AR Camera");
    auto* driver = camera->AddComponent<TrackedPoseDriver>();
    // The driver gets its own shared copy of the parsed script.
    driver->poseProvider = std::make_shared<ScriptedPose>(*pose);
    // The first of the 31 frames is time 0, so the last one is at 30/60 = 0.5 s, halfway between
    // the two keys: x is 0.5, the yaw 45 degrees and y stays at 1.5.
    Host::Loop::RunHeadless(31, 1.0f / 60); // the script starts at the first frame's real time
    Host::Vector3 p = camera->transform()->position();
    // In one frame the script moves x by 1/60, about 0.017, and turns by 1.5 degrees, so the
    // tolerances allow for about one frame of timing.
    EXPECT_NEAR(p.x, 0.5f, 0.02f);
    EXPECT_NEAR(p.y, 1.5f, 1e-4f);
    EXPECT_NEAR(camera->transform()->eulerAngles().y, 45, 1.5f);
    // A line needs all seven numbers, and here there are three.
    EXPECT_FALSE(ScriptedPose::Parse("0 1 2\n", "bad.txt"));
    // Times must not run backwards from one line to the next.
    EXPECT_FALSE(ScriptedPose::Parse("1 0 0 0 0 0 0\n0 0 0 0 0 0 0\n", "bad.txt"));
}

TEST(MouseKeyboardPose, StartsFromTheCurrentPoseUntilTheMouseTurnsIt) {
    // Both signs are tried because a downward or upward tilt may be read back from a rotation
    // differently: -20 and 340 degrees are the same turn.
    for (float tilt : {15.0f, -20.0f}) {
        MouseKeyboardPose fresh;
        Pose current;
        current.position = {1, 1.5f, -2};
        current.rotation = Host::Math::Euler({tilt, 30, 0});
        Pose first = fresh.GetPose(current);
        // Compares where the two rotations look, since a quaternion and its negative are the same
        // rotation. A dot product of 1 means the same direction; roll is not covered by it.
        EXPECT_NEAR(glm::dot(first.rotation * Host::Math::Forward, current.rotation * Host::Math::Forward), 1,
                    1e-5f)
            << "tilt " << tilt << ": the first pose looks where the camera looked";
        EXPECT_EQ(first.position, current.position);
    }
}

} // namespace

namespace {
using Services::Ar::RoomLight;

// Without a window the estimate is the room's average whatever the view; with one, it follows the
// view, and a value the room does not give stays out of the estimate.
TEST(RoomLight, TheEstimateFollowsTheViewOnceThereIsAWindow) {
    auto plain = RoomLight::Estimate({0, 0, 0}, {1, 0, 0}, 3);
    EXPECT_EQ(plain.averageBrightness, RoomLight::brightness);
    EXPECT_EQ(plain.averageColorTemperature, RoomLight::colorTemperature);

    RoomLight::window = Host::Vector3(-2.5f, 0.3f, 1);
    // Same z as the window, which therefore lies straight along -x apart from its height; +z is
    // exactly sideways.
    const Host::Vector3 at{0, 0, 1};
    auto toward = RoomLight::Estimate(at, {-1, 0.4f, 0}, 0);
    auto away = RoomLight::Estimate(at, {1, 0, 0}, 0);
    auto side = RoomLight::Estimate(at, {0, 0, 1}, 0);
    // The factors 1.05, 0.8 and 0.55 lie evenly spaced for facing the window, standing side-on and
    // facing away. With the room's 0.8 that gives 0.84, 0.64 and 0.44. Heights must not count:
    // this view rises by 0.4 and the window sits at 0.3, yet the full factor is expected.
    EXPECT_FLOAT_EQ(*toward.averageBrightness, 0.8f * 1.05f) << "looking up a little changes nothing";
    EXPECT_FLOAT_EQ(*away.averageBrightness, 0.8f * 0.55f);
    EXPECT_FLOAT_EQ(*side.averageBrightness, 0.8f * 0.8f);
    EXPECT_FLOAT_EQ(*toward.averageColorTemperature, 6400);
    EXPECT_FLOAT_EQ(*away.averageColorTemperature, 4600);
    // Facing the window is cooler, 6400 against 4600, so the correction must lean further to blue
    // as well.
    EXPECT_GT(toward.colorCorrection->b, away.colorCorrection->b);
    // The drift: a quarter of its 45 s later, 4 % brighter.
    EXPECT_NEAR(*RoomLight::Estimate(at, {0, 0, 1}, 45.0 / 4).averageBrightness, 0.8f * 0.8f * 1.04f, 1e-5f);

    RoomLight::brightness = 0.9f;
    EXPECT_LE(*RoomLight::Estimate(at, {-1, 0, 0}, 45.0 / 4).averageBrightness, 1.0f) << "clamped";
    RoomLight::colorCorrection.reset();
    EXPECT_FALSE(RoomLight::Estimate(at, {-1, 0, 0}, 0).colorCorrection);
}
} // namespace
