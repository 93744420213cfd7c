#pragma once
// The simulated AR tracking service: the session, its camera permission and its state.
//
// On the desktop there is no tracking to start: an enabled, active session with camera permission
// is initializing for one frame and then tracking. The camera permission is a setting (granted,
// denied, or denied for good, when the system no longer asks), so every branch of the permission
// flow can run here.

#include "host/Component.h"
#include "host/Event.h"

#include <functional>
#include <string>

namespace Services::Ar {

enum class ARSessionState {
    None = 0,
    Unsupported,
    CheckingAvailability,
    NeedsInstall,
    Installing,
    Ready,
    SessionInitializing,
    SessionTracking
};

class ARSession : public Host::Component {
public:
    static ARSessionState state();
    static Host::Event<ARSessionState> stateChanged;

    void OnEnable() override;
    void OnDisable() override;
    void Update() override;

private:
    static void SetState(ARSessionState s);
    bool m_toldWaiting = false;
};

// What the user answered to the camera permission (on a phone: the system dialog).
enum class PermissionAnswer { Granted = 0, Denied = 1, DeniedForGood = 2 };

// The AR service's permission component: queries and requests by Android permission name.
class ARPermissions {
public:
    static constexpr const char* CAMERA = "android.permission.CAMERA";
    // Whether the permission is granted now.
    static bool HasPermission(const std::string& permission);
    // Asks for the permission; the answer arrives on the next frame, as from the system dialog.
    static void RequestPermission(const std::string& permission,
                                  std::function<void(const std::string& permission, bool granted)> answer);
    // Whether the system would still show its dialog (false after a denial for good).
    static bool ShouldShowRationale(const std::string& permission);

    // The desktop setting: what the user answers. Initially from the setting "ATOMROOM_CAMERA_PERMISSION"
    // or the stored pref "camera_permission": "ask" (the default, also for an unknown value, logged) is a
    // first launch: not allowed yet, and the dialog is answered "allow"; "granted" is allowed already;
    // "denied" and "denied-for-good" refuse every request. SetAnswer(Granted) also grants at once.
    static PermissionAnswer answer();
    static void SetAnswer(PermissionAnswer answer);
    // Parses "granted", "denied", "denied-for-good"; false for anything else.
    static bool ParseAnswer(const std::string& text, PermissionAnswer& out);
};

} // namespace Services::Ar
