/*
 * Runs the camera permission step of a launch as a small state machine whose flags are acted on in
 * Update. Start, the answer to a request and a return from the background each look at the
 * permission: a grant sets permissionGranted and the end time, a lasting refusal sets
 * pushAppSettingsLayer. Update turns these into the AR session, the splash push and, through
 * handingOver, the layer's own pop, after which the object is destroyed. The Java plugin is
 * created only when Start finds the permission missing, so the methods that call it test it first.
 */
#include "app/screens/PermissionsLayer.h"

#include "host/Log.h"
#include "host/Reflect.h"
#include "host/Time.h"
#include "host/input/Input.h"
#include "services/java/plugins/FhPermissionsPlugin.h"
#include "services/localization/LocalizationManager.h"

#include <algorithm>

using Services::Localization::LocalizationManager;

namespace {
// Room around a button's text, and around the dialog's widest text.
constexpr float kButtonPadding = 96;
constexpr float kDialogPadding = 128;

// Setting the end time and testing it both read this one clock.
float Now() {
    return Host::Time::realtimeSinceStartup();
}

// A missing text counts as 0, so it drops out of the maximum in OnLocalize.
float PreferredWidth(const Host::Ref<Services::Text::TextGraphic>& text) {
    return text ? text->preferredWidth() : 0;
}

// A null component, or one without a rect transform, is skipped silently, so OnLocalize may pass
// references that were never set.
void SetWidth(Host::Component* component, float width) {
    if (!component) return;
    if (auto* rect = dynamic_cast<Host::RectTransform*>(component->transform()))
        rect->SetSizeWithCurrentAnchors(Host::RectTransform::Axis::Horizontal, width);
}
} // namespace

// ---- the permission -----------------------------------------------------------------------------------

void PermissionsLayer::RequestCameraPermission() {
    Host::Log::Info("requesting permisson");
    // The answer comes a frame later; the layer may be gone by then.
    Host::Ref<PermissionsLayer> self(this);
    Services::Ar::ARPermissions::RequestPermission(
        PERMISSION_CAMERA, [self](const std::string& permission, bool granted) {
            if (self) self->OnRequestPermissionResult(permission, granted);
        });
}

// A refusal is not final by itself: the plugin is asked whether Android would still show its
// rationale. True leaves the screen as it is, so the user can press the button again; false sets
// the flag for the settings dialog. If the plugin is missing or throws, an error is logged and
// nothing else changes.
void PermissionsLayer::OnRequestPermissionResult(const std::string& permission, bool granted) {
    if (permission != PERMISSION_CAMERA) return;
    if (granted) {
        StartCountdown();
        return;
    }
    if (!permissionsPlugin) {
        Host::Log::Error(
            "PermissionsLayer: camera permission denied and no permissions plugin to ask whether "
            "Android asks again");
        return;
    }
    try {
        // The flag leaves the push to the next Update instead of doing it inside the answer's
        // callback.
        if (!permissionsPlugin.Call<bool>("shouldShowRequestPermissionRationale",
                                          std::string(PERMISSION_CAMERA)))
            pushAppSettingsLayer = true;
    } catch (const Services::Java::JavaException& e) {
        Host::Log::Error(std::string("PermissionsLayer.OnRequestPermissionResult(): ") + e.what());
    }
}

void PermissionsLayer::OpenAppSettings() {
    if (!permissionsPlugin) {
        Host::Log::Error("PermissionsLayer.OpenAppSettings(): no permissions plugin");
        return;
    }
    try {
        permissionsPlugin.Call("openAppSettings");
    } catch (const Services::Java::JavaException& e) {
        Host::Log::Error(std::string("PermissionsLayer.OpenAppSettings(): ") + e.what());
    }
}

// Without the permission nothing changes, and a countdown already running is not cancelled.
void PermissionsLayer::UpdateState() {
    if (Services::Ar::ARPermissions::HasPermission(PERMISSION_CAMERA)) StartCountdown();
}

// Each call sets the end anew: a grant at 10.0 s gives 12.0, and a second one seen at 10.5 while
// still waiting moves it to 12.5.
void PermissionsLayer::StartCountdown() {
    permissionGranted = true;
    end = Now() + DELAY_SECONDS;
}

void PermissionsLayer::PushAppSettingsDialog() {
    if (appSettingsDialogLayer)
        appSettingsDialogLayer->Push(true, true);
    else
        Host::Log::Error("PermissionsLayer: " + sceneObject()->Path() + " has no settings dialog");
}

// ---- texts --------------------------------------------------------------------------------------------

void PermissionsLayer::OnLocalize() {
    // A text 300 wide gives a button 396 wide. Without a text the button keeps its width instead
    // of shrinking to the padding alone.
    if (buttonText) SetWidth(button.get(), PreferredWidth(buttonText) + kButtonPadding);
    // The panel must hold the widest of the three: widths of 500, 800 and 300 give 800 + 128 =
    // 928.
    float widest =
        std::max({PreferredWidth(appSettingsDialogTitleText), PreferredWidth(appSettingsDialogContentText),
                  PreferredWidth(appSettingsDialogButtonText)});
    SetWidth(appSettingsDialogContentLayer.get(), widest + kDialogPadding);
    if (appSettingsDialogButtonText)
        SetWidth(appSettingsDialogButton.get(), PreferredWidth(appSettingsDialogButtonText) + kButtonPadding);
}

// ---- lifecycle ----------------------------------------------------------------------------------------

void PermissionsLayer::Awake() {
    UILayer::Awake();
    // Removing first keeps a single subscription should Awake run again on this layer.
    LocalizationManager::OnLocalizeEvent -= Host::Delegate<>(this, &PermissionsLayer::OnLocalize);
    LocalizationManager::OnLocalizeEvent += Host::Delegate<>(this, &PermissionsLayer::OnLocalize);
}

void PermissionsLayer::Start() {
    UILayer::Start();
    // One reading drives both contents, so the two are not switched on together.
    bool granted = Services::Ar::ARPermissions::HasPermission(PERMISSION_CAMERA);
    if (withPermission) withPermission->SetActive(!granted);
    if (withoutPermission) withoutPermission->SetActive(granted);
    if (granted) {
        StartCountdown();
        return;
    }
    try {
        // If this throws, the plugin member stays empty and the request button still works,
        // because the request itself goes through the AR service.
        permissionsPlugin = Services::Java::JavaObject(Services::Java::PermissionsPluginClassName);
    } catch (const Services::Java::JavaException& e) {
        Host::Log::Error(std::string("PermissionsLayer: no permissions plugin: ") + e.what());
    }
    // A grant that arrived since the reading at the top starts the countdown here, though the
    // request content stays visible.
    UpdateState();
}

void PermissionsLayer::Update() {
    // A shortcut to look at the dialog on a desktop.
    if (Host::Input::GetKeyDown(Host::KeyCode::A)) PushAppSettingsDialog();
    if (permissionGranted) {
        // The activeSelf test spares a repeated SetActive on each frame of the wait.
        if (arSession && !arSession->sceneObject()->activeSelf()) arSession->sceneObject()->SetActive(true);
        // Strictly later: with end at 12.0, the first frame past 12.0 moves on. Clearing
        // permissionGranted makes the push happen once per countdown.
        if (Now() > end) {
            permissionGranted = false;
            if (splashLayer)
                splashLayer->Push(true, false);
            else
                Host::Log::Error("PermissionsLayer: " + sceneObject()->Path() + " has no splash layer");
            handingOver = true;
        }
    }
    // The splash comes in under this still opaque screen, which leaves once the splash is whole:
    // nothing behind the two shows through while they cross.
    if (handingOver && !(splashLayer && splashLayer->state() == State::Pushing)) {
        // Cleared first, so Pop is called once per handover. Without a splash layer there is
        // nothing to wait for, and this screen leaves in the same frame as the error.
        handingOver = false;
        Pop(true);
    }
    if (pushAppSettingsLayer) {
        // Cleared before the push, so one refusal opens the dialog once.
        pushAppSettingsLayer = false;
        PushAppSettingsDialog();
    }
}

void PermissionsLayer::OnApplicationPause(bool paused) {
    UILayer::OnApplicationPause(paused);
    if (paused) return;
    // Back from the system settings: a permission granted there is picked up here.
    if (appSettingsDialogLayer) appSettingsDialogLayer->Pop(false);
    // Runs on each resume, also when the dialog was never opened.
    UpdateState();
}

void PermissionsLayer::OnAfterPop() {
    Host::Destroy(sceneObject());
}

void PermissionsLayer::OnDestroy() {
    // The event is static and outlives the layer, so the delegate bound to this object has to be
    // taken out here.
    LocalizationManager::OnLocalizeEvent -= Host::Delegate<>(this, &PermissionsLayer::OnLocalize);
    UILayer::OnDestroy();
}

// ---- reflection ---------------------------------------------------------------------------------------

HOST_REFLECT(PermissionsLayer, "PermissionsLayer", Halcyra::UI::UILayer) {
    using Host::Reflect::NotStored;
    c.Field("arSession", &PermissionsLayer::arSession);
    c.Field("splashLayer", &PermissionsLayer::splashLayer);
    c.Field("button", &PermissionsLayer::button);
    c.Field("buttonText", &PermissionsLayer::buttonText);
    c.Field("appSettingsDialogLayer", &PermissionsLayer::appSettingsDialogLayer);
    c.Field("appSettingsDialogContentLayer", &PermissionsLayer::appSettingsDialogContentLayer);
    c.Field("appSettingsDialogTitleText", &PermissionsLayer::appSettingsDialogTitleText);
    c.Field("appSettingsDialogContentText", &PermissionsLayer::appSettingsDialogContentText);
    c.Field("appSettingsDialogButton", &PermissionsLayer::appSettingsDialogButton);
    c.Field("appSettingsDialogButtonText", &PermissionsLayer::appSettingsDialogButtonText);
    c.Field("withPermission", &PermissionsLayer::withPermission);
    c.Field("withoutPermission", &PermissionsLayer::withoutPermission);
    // State built up during a run is marked NotStored, unlike the authored references above.
    c.Field("end", &PermissionsLayer::end, NotStored);
    c.Field("permissionGranted", &PermissionsLayer::permissionGranted, NotStored);
    c.Field("handingOver", &PermissionsLayer::handingOver, NotStored);
    c.Field("pushAppSettingsLayer", &PermissionsLayer::pushAppSettingsLayer, NotStored);
    c.Method("RequestCameraPermission", &PermissionsLayer::RequestCameraPermission);
    c.Method("OpenAppSettings", &PermissionsLayer::OpenAppSettings);
    c.Method("UpdateState", &PermissionsLayer::UpdateState);
    c.Method("OnLocalize", &PermissionsLayer::OnLocalize);
}
