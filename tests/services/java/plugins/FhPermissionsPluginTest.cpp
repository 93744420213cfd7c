/*
 * Drives a permission plugin and its simulated settings page through the headless loop. The answer
 * given to ARPermissions decides the rationale; opening the page pauses the app, can switch the
 * permission and can bring the app back after a set stay. Answer and stay are static settings, so
 * a test sets them before it opens the page and then runs frames to let the effects happen.
 */
#include "services/java/plugins/FhPermissionsPlugin.h"

#include "host/Loop.h"
#include "host/SceneObject.h"
#include "services/java/JavaObject.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using namespace Services::Java;
using Services::Ar::ARPermissions;
using Services::Ar::PermissionAnswer;

// Logs the pauses it receives: "P" going to the background, "R" returning.
struct PauseLog : Host::Component {
    std::string log;
    void OnApplicationPause(bool paused) override { log += paused ? "P" : "R"; }
};

TEST(FhPermissionsPlugin, RationaleFollowsThePermissionSetting) {
    JavaObject plugin(PermissionsPluginClassName);
    struct Row {
        PermissionAnswer answer;
        bool rationale;
    };
    // A plain denial still allows a rationale; DeniedForGood is the one answer here that turns it
    // off.
    for (Row row : {Row{PermissionAnswer::Granted, true}, Row{PermissionAnswer::Denied, true},
                    Row{PermissionAnswer::DeniedForGood, false}}) {
        ARPermissions::SetAnswer(row.answer);
        EXPECT_EQ(
            plugin.Call<bool>("shouldShowRequestPermissionRationale", std::string(ARPermissions::CAMERA)),
            row.rationale);
    }
}

TEST(FhPermissionsPlugin, TheSettingsPageSendsTheAppAwayChangesThePermissionAndReturns) {
    auto* pauses = Host::SceneObject::Create("Listener")->AddComponent<PauseLog>();
    // Starting from DeniedForGood makes the later HasPermission check prove that the page granted
    // the camera.
    ARPermissions::SetAnswer(PermissionAnswer::DeniedForGood);
    FhPermissionsPlugin::SetSettingsPageAnswer(PermissionAnswer::Granted);
    FhPermissionsPlugin::SetSettingsPageStay(0.5f);
    JavaObject plugin(PermissionsPluginClassName);
    plugin.Call("openAppSettings");
    EXPECT_EQ(pauses->log, ""); // the frame that opened it ends first
    Host::Loop::RunHeadless(1);
    EXPECT_EQ(pauses->log, "P");
    EXPECT_TRUE(Host::Loop::paused());
    EXPECT_TRUE(ARPermissions::HasPermission(ARPermissions::CAMERA)); // flipped while away
    plugin.Call("openAppSettings");                                   // already open: nothing new
    EXPECT_EQ(FhPermissionsPlugin::openAppSettingsCount(), 1);
    Host::Loop::RunHeadless(20, 0.02f); // 0.4 s on the page
    EXPECT_EQ(pauses->log, "P");
    // Ten more frames of 0.02 s bring the stay to about 0.6 s, past the 0.5 s set above, so the
    // app returns.
    Host::Loop::RunHeadless(10, 0.02f);
    EXPECT_EQ(pauses->log, "PR");
    EXPECT_FALSE(FhPermissionsPlugin::settingsPageOpen());
}

TEST(FhPermissionsPlugin, WithoutAnAnswerOrAStayThePageChangesNothingUntilTheAppIsResumed) {
    auto* pauses = Host::SceneObject::Create("Listener")->AddComponent<PauseLog>();
    ARPermissions::SetAnswer(PermissionAnswer::Denied);
    FhPermissionsPlugin::SetSettingsPageAnswer(std::nullopt);
    // With a negative stay the page does not send the app back by itself, however many frames run.
    FhPermissionsPlugin::SetSettingsPageStay(-1);
    // The plugin is a temporary here, so the open page has to live in static state that outlasts
    // it.
    FhPermissionsPlugin().openAppSettings();
    Host::Loop::RunHeadless(100);
    EXPECT_EQ(pauses->log, "P");
    ARPermissions::SetAnswer(PermissionAnswer::Granted); // the setting, changed while away
    Host::Loop::SetPaused(false);                        // the user comes back by other means
    Host::Loop::RunHeadless(1);
    EXPECT_EQ(pauses->log, "PR");
    EXPECT_FALSE(FhPermissionsPlugin::settingsPageOpen());
    EXPECT_TRUE(ARPermissions::HasPermission(ARPermissions::CAMERA));
}

} // namespace
