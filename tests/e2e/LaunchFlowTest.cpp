// The first launch of a user who once refused the camera for good: the request, the settings dialog,
// the trip to the system settings where the camera is allowed, the 2 s countdown, the splash and the
// tap that skips it, and the HUD.
#include "e2e/E2eApp.h"

#include "app/screens/PermissionsLayer.h"
#include "app/screens/SplashLayer.h"
#include "host/Loop.h"
#include "host/Time.h"
#include "services/java/plugins/FhPermissionsPlugin.h"

#include <gtest/gtest.h>

namespace {

using State = Halcyra::UI::UILayer::State;
using Services::Ar::PermissionAnswer;

TEST(PermissionsLayerFlow, DeniedForGoodSettingsDialogGrantedThereCountdownSplashSkippedHud) {
    E2e::Launch launch;
    // This answer comes back without a system prompt being able to change it, so the only way on
    // is the settings dialog. The page then reports the camera as allowed and keeps the app in the
    // background for half a second.
    launch.permission = PermissionAnswer::DeniedForGood;
    launch.settingsPage = PermissionAnswer::Granted;
    launch.settingsPageSeconds = 0.5f;
    E2e::App app("launch", launch);
    ASSERT_TRUE(app.loaded());
    app.Frames(2);

    // The layers are held through Host::Ref because they are destroyed during the test. A Ref then
    // tests false, which is how the end of each layer is detected below, while a raw pointer would
    // dangle.
    Host::Ref<PermissionsLayer> permissions(app.Get<PermissionsLayer>("PermissionsLayer"));
    Host::Ref<SplashLayer> splash(app.Get<SplashLayer>("SplashLayer"));
    Host::SceneObject* session = app.Find("AR Session");
    ASSERT_TRUE(permissions && splash && session);
    EXPECT_EQ(permissions->state(), State::Pushed);
    EXPECT_TRUE(permissions->withPermission->activeSelf()) << "the request content shows";
    EXPECT_FALSE(permissions->withoutPermission->activeSelf());
    EXPECT_TRUE(permissions->permissionsPlugin) << "made only when the permission must be asked for";
    EXPECT_FALSE(session->activeSelf());
    app.Shot("request");

    app.Tap("RequestButton");
    EXPECT_FALSE(permissions->permissionGranted);
    ASSERT_TRUE(app.Until([&] { return app.LayerState("SettingsDialog") == State::Pushed; }, 1))
        << "refused for good: the dialog that leads to the system settings";
    EXPECT_FALSE(session->activeSelf());
    app.Shot("settings_dialog");

    // Off to the settings page, which allows the camera; back half a second later.
    app.Tap("SettingsButton", 0);
    // The tap above runs no frames after it, so the pause is checked before the half second on the
    // settings page can run out.
    EXPECT_EQ(Services::Java::FhPermissionsPlugin::openAppSettingsCount(), 1);
    EXPECT_TRUE(Host::Loop::paused()) << "the settings page sends the app to the background";
    ASSERT_TRUE(app.Until([] { return !Host::Loop::paused(); }, 2));
    app.Frames(1);
    EXPECT_TRUE(permissions->permissionGranted) << "the grant is picked up on return";
    EXPECT_NE(app.LayerState("SettingsDialog"), State::Pushed) << "the dialog closes on return";
    EXPECT_TRUE(session->activeSelf()) << "the AR session runs once the camera is allowed";
    // The layer stores only the moment its countdown ends, so the moment of the grant is worked
    // back from it. It is read now because the layer is gone once the countdown is over.
    const float granted = permissions->end - PermissionsLayer::DELAY_SECONDS;
    app.Shot("granted");

    // Seconds takes a duration, so the time already passed is subtracted. With the grant at 3.0 s
    // and the clock at 3.1 s it runs 1.65 s, stopping at 4.75 s, a quarter second before the
    // countdown ends.
    app.Seconds(granted + 1.75f - Host::Time::realtimeSinceStartup());
    EXPECT_TRUE(permissions) << "still counting down";
    EXPECT_NE(splash->state(), State::Pushed);
    ASSERT_TRUE(app.Until([&] { return !permissions; }, 1)) << "2 s after the grant: popped and destroyed";
    // The wait above gives only an upper limit. This is the lower one, and fails if the layer went
    // before its full delay.
    EXPECT_GE(Host::Time::realtimeSinceStartup(), granted + PermissionsLayer::DELAY_SECONDS);
    ASSERT_TRUE(splash);
    // The push may still be in transition on the frame the request layer goes, so both states
    // count.
    EXPECT_TRUE(splash->state() == State::Pushed || splash->state() == State::Pushing);
    app.Frames(4);
    app.Shot("splash");

    // The counter runs on through the launch, so the tap is measured as a difference from its
    // value just before.
    const int ticks = E2e::App::HapticTicks();
    app.TapAt({270, 300});
    EXPECT_EQ(E2e::App::HapticTicks(), ticks + 1) << "the skip gives the subtle tick";
    ASSERT_TRUE(app.Until([&] { return !splash; }, 2)) << "skipped, popped and destroyed";
    EXPECT_TRUE(app.OnScreen("AddButton"));
    EXPECT_TRUE(app.OnScreen("TimeSlider"));
    app.Shot("hud");
}

TEST(PermissionsLayerFlow, AlreadyGrantedShowsTheGrantedContentAndTheSplashFollowsAfterTwoSeconds) {
    E2e::App app("launch_granted");
    ASSERT_TRUE(app.loaded());
    app.Frames(1);
    Host::Ref<PermissionsLayer> permissions(app.Get<PermissionsLayer>("PermissionsLayer"));
    ASSERT_TRUE(permissions);
    // Without launch options the camera counts as allowed from the start, so the layer goes
    // straight to its countdown.
    EXPECT_FALSE(permissions->permissionsPlugin) << "no plugin when nothing must be asked";
    EXPECT_TRUE(permissions->withoutPermission->activeSelf());
    EXPECT_FALSE(permissions->withPermission->activeSelf());
    app.Shot("granted");
    app.Seconds(1.75f);
    EXPECT_TRUE(permissions);
    ASSERT_TRUE(app.Until([&] { return !permissions; }, 1));
    // A layer that cannot be found has no state and is read as popped, so the check fails for a
    // missing splash as well as for a closed one.
    EXPECT_NE(app.LayerState("SplashLayer").value_or(State::Popped), State::Popped) << "the splash follows";
}

TEST(PermissionsLayerFlow, ADenialThatMayBeAskedAgainWaitsForTheNextPressThenTheGrantCountsDown) {
    E2e::Launch launch;
    launch.permission = PermissionAnswer::Denied;
    E2e::App app("launch_denied", launch);
    ASSERT_TRUE(app.loaded());
    app.Frames(2);
    Host::Ref<PermissionsLayer> permissions(app.Get<PermissionsLayer>("PermissionsLayer"));
    ASSERT_TRUE(permissions);

    app.Tap("RequestButton");
    // A full second is as long as the first test allows the dialog to appear, so its absence here
    // means it was not opened.
    app.Seconds(1);
    EXPECT_NE(app.LayerState("SettingsDialog"), State::Pushed) << "Android may still ask: no dialog";
    EXPECT_FALSE(permissions->permissionGranted);
    EXPECT_EQ(permissions->state(), State::Pushed) << "the request stays";
    app.Shot("denied");

    // The answer is changed while the app runs, and the second press on the same button picks it
    // up.
    Services::Ar::ARPermissions::SetAnswer(PermissionAnswer::Granted);
    app.Tap("RequestButton", 1); // the answer comes a frame later
    EXPECT_TRUE(permissions->permissionGranted) << "asked again and allowed";
    const float granted = permissions->end - PermissionsLayer::DELAY_SECONDS;
    app.Frames(1);
    EXPECT_TRUE(app.Find("AR Session")->activeSelf());
    // The limit of 3 s leaves a second beyond the countdown, and the next check makes sure the
    // wait was not too short.
    ASSERT_TRUE(app.Until([&] { return !permissions; }, 3)) << "the splash after the countdown";
    EXPECT_GE(Host::Time::realtimeSinceStartup(), granted + PermissionsLayer::DELAY_SECONDS);
    EXPECT_NE(app.LayerState("SplashLayer"), State::Popped);
}

} // namespace
