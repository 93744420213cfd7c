#pragma once
// The first screen of a launch: makes sure the application may use the camera. It asks for the
// permission, leads the user to the system settings when Android will no longer ask, switches the AR
// session on once the permission is there, and 2 real seconds later hands over to the splash screen
// and pops. Once popped it destroys itself.
//
// Lifecycle (on top of UILayer's):
//   Awake       subscribes OnLocalize to the localization package's localize event
//   Start       granted: the granted content shows and the countdown starts; else the request
//               content shows, the permissions plugin is created and the state checked
//   Update      key A: the settings dialog; granted: the AR session on, and once the countdown is
//               over the splash pushed under this layer, which pops once the splash is in; a refusal
//               for good: the settings dialog
//   OnApplicationPause(false)   the settings dialog closes and the permission is checked again
//   OnAfterPop  destroys the layer's object;  OnDestroy unsubscribes
// Main thread only.

#include "app/screens/SplashLayer.h"
#include "services/ar/ARSession.h"
#include "services/java/JavaObject.h"
#include "services/text/TextGraphic.h"
#include "ui/controls/VidaButton.h"
#include "ui/core/layers/UILayer.h"

#include <string>

class PermissionsLayer : public Halcyra::UI::UILayer {
public:
    static constexpr const char* PERMISSION_CAMERA = "android.permission.CAMERA";
    // Real seconds between having the permission and the splash.
    static constexpr float DELAY_SECONDS = 2;

    // ---- authored -----------------------------------------------------------------------------------
    Host::Ref<Services::Ar::ARSession> arSession; // activated once the permission is granted
    Host::Ref<SplashLayer> splashLayer;           // the next screen
    // The request button and its text.
    Host::Ref<Halcyra::UI::VidaButton> button;
    Host::Ref<Services::Text::TextGraphic> buttonText;
    // The dialog that leads to the system settings, and its content panel.
    Host::Ref<Halcyra::UI::UILayer> appSettingsDialogLayer;
    Host::Ref<Halcyra::UI::UILayer> appSettingsDialogContentLayer;
    Host::Ref<Services::Text::TextGraphic> appSettingsDialogTitleText;
    Host::Ref<Services::Text::TextGraphic> appSettingsDialogContentText;
    // The dialog's button to the settings page, and its text.
    Host::Ref<Halcyra::UI::VidaButton> appSettingsDialogButton;
    Host::Ref<Services::Text::TextGraphic> appSettingsDialogButtonText;
    // Shown when the permission must be asked for, and when it is already granted.
    Host::Ref<Host::SceneObject> withPermission;
    Host::Ref<Host::SceneObject> withoutPermission;

    // ---- run time -----------------------------------------------------------------------------------
    // The permissions plugin; made before the first frame, only when the permission must be asked for.
    Services::Java::JavaObject permissionsPlugin;
    float end = 0;                     // real time at which to move on
    bool permissionGranted = false;    // move on at `end`
    bool handingOver = false;          // the splash is coming in; pop once it has
    bool pushAppSettingsLayer = false; // show the settings dialog on the next frame

    // The request button's action: asks the AR service for the camera; the answer comes to
    // OnRequestPermissionResult.
    void RequestCameraPermission();
    // Granted: the countdown starts. Denied, and Android will not ask again: the settings dialog next.
    // Other permissions are ignored.
    void OnRequestPermissionResult(const std::string& permission, bool granted);
    // The dialog button's action: the application's page of the system settings.
    void OpenAppSettings();
    // Starts the countdown if the permission is granted now.
    void UpdateState();
    // Sizes the buttons to their texts (+ 96) and the dialog panel to its widest text (+ 128).
    void OnLocalize();

    void Awake() override;
    void Start() override;
    void Update() override;
    void OnApplicationPause(bool paused) override;
    void OnDestroy() override;

protected:
    void OnAfterPop() override;

private:
    void StartCountdown();
    void PushAppSettingsDialog();
};
