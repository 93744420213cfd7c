#pragma once
// The maker's permissions plugin on the desktop.
//
//   com.fernholt.permissions.util.FhPermissionsPlugin   ()
//       shouldShowRequestPermissionRationale(String) -> boolean   false once denied for good
//       openAppSettings()                                         the application's settings page
//
// The rationale answer comes from the AR service's permission setting. The settings page is
// simulated: at the end of the frame that opened it the application goes to the background
// (OnApplicationPause(true)); if a settings-page answer is set, the camera permission becomes that
// answer while the application is away (as if the user flipped it there); after the page's stay
// (real seconds) the application returns to the foreground. A negative stay keeps it in the background
// until something else resumes it (the window driver, a script). Settings: SetSettingsPageAnswer /
// ATOMROOM_SETTINGS_CAMERA_PERMISSION (granted, denied, denied-for-good) and SetSettingsPageStay /
// ATOMROOM_SETTINGS_PAGE_SECONDS (default 2). Main thread; class-wide, reset with Host::World.

#include "services/ar/ARSession.h"
#include "services/java/JavaInstance.h"

#include <optional>
#include <string>

namespace Services::Java {

inline constexpr const char* PermissionsPluginClassName = "com.fernholt.permissions.util.FhPermissionsPlugin";

class FhPermissionsPlugin : public JavaInstance {
public:
    FhPermissionsPlugin() : JavaInstance(PermissionsPluginClassName) {}

    bool shouldShowRequestPermissionRationale(const std::string& permission);
    // Opens the settings page; while it is open, a second call only logs.
    void openAppSettings();

    // Whether the simulated settings page is open.
    static bool settingsPageOpen();
    // Times the settings page was opened.
    static int openAppSettingsCount();

    // What the user sets on the settings page (nullopt: nothing changes there).
    static void SetSettingsPageAnswer(std::optional<Ar::PermissionAnswer> answer);
    static std::optional<Ar::PermissionAnswer> settingsPageAnswer();
    // Real seconds the user stays on the page; negative: until the application is resumed elsewhere.
    static void SetSettingsPageStay(float seconds);
    static float settingsPageStay();
};

} // namespace Services::Java
