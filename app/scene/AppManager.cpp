#include "app/scene/AppManager.h"

#include "app/platform/android/AndroidUtility.h"
#include "app/scene/AtomController.h"
#include "app/scene/LightEstimation.h"
#include "app/screens/AtomPlacementLayer.h"
#include "framework/input/HalcyraInputManager.h"
#include "framework/navigation/Backstack.h"
#include "host/Log.h"
#include "host/Reflect.h"
#include "host/World.h"
#include "host/physics/Physics.h"
#include "services/browser/Browser.h"
#include "services/localization/LocalizationManager.h"
#include "ui/controls/list/VidaList.h"

// ---- 1. scene services ----------------------------------------------------------------------------------

namespace {
Host::WorldReset reset{"AppManager", [] {
                           if (AppManager::connectivityPlugin) AppManager::connectivityPlugin->Destroy();
                           AppManager::connectivityPlugin.reset();
                           AppManager::OnLocalize.Clear();
                           AppManager::javaRootView = {};
                           AppManager::javaKeyboardTap = 0;
                           AppManager::SetAllowRaycasting(false);
                           AppManager::self = nullptr;
                           AppManager::atomLayerInt = 0;
                       }};
} // namespace

void AppManager::RegisterOnLocalizeListener(const Host::Delegate<>& listener) {
    OnLocalize -= listener;
    OnLocalize += listener;
}

void AppManager::UnregisterOnLocalizeListener(const Host::Delegate<>& listener) {
    OnLocalize -= listener;
}

void AppManager::VibrateSubtle() {
    if (!javaRootView) return;
    try {
        javaRootView.Call<bool>("performHapticFeedback", javaKeyboardTap);
    } catch (const Services::Java::JavaException& e) {
        Host::Log::Error(std::string("AppManager.VibrateSubtle(): ") + e.what());
    }
}

void AppManager::SetUpSceneServices() {
    CreateConnectivityPlugin();
    CaptureHapticHandles();
}

void AppManager::CreateConnectivityPlugin() {
    // A second root replaces the plugin; the old one stops watching first.
    if (connectivityPlugin) connectivityPlugin->Destroy();
    connectivityPlugin.reset();
    try {
        connectivityPlugin = std::make_shared<ConnectivityPlugin>();
    } catch (const Services::Java::JavaException& e) {
        Host::Log::Error(std::string("AppManager: no connectivity plugin: ") + e.what());
    }
}

void AppManager::CaptureHapticHandles() {
    // The activity, its focus and the constants class are needed only here: their handles go at the end.
    try {
        Services::Java::JavaObject activity = AndroidUtility::CurrentActivity();
        Services::Java::JavaObject focus = activity.Call<Services::Java::JavaObject>("getCurrentFocus");
        javaRootView = focus.Call<Services::Java::JavaObject>("getRootView");
        javaKeyboardTap = Services::Java::JavaClass("android.view.HapticFeedbackConstants")
                              .GetStatic<std::int32_t>("KEYBOARD_TAP");
    } catch (const Services::Java::JavaException& e) {
        Host::Log::Error(std::string("AppManager: no haptic feedback: ") + e.what());
    }
}

// ---- 2. creation ----------------------------------------------------------------------------------------

void AppManager::Awake() {
    // The desktop host never leaves the app on the back key (Escape), so there is nothing to tell it;
    // the back stack alone decides what the key does.
    Halcyra::Backstack::SetAutoDetectBackButton(true);
    self = this;
    SetAllowRaycasting(true);
    atomLayerInt = Host::LayerMask::NameToLayer("Atom");
    SetUpSceneServices();
}

void AppManager::Start() {
    LightEstimation::AttachToRoomLight();
}

void AppManager::OnDestroy() {
    if (self.get() != this) return;
    SetAllowRaycasting(false);
    self = nullptr;
}

// ---- 3. taps on atoms -----------------------------------------------------------------------------------

void AppManager::SetAllowRaycasting(bool allow) {
    if (allow == allowRaycasting) return;
    allowRaycasting = allow;
    using Halcyra::Input::HalcyraInputManager;
    Host::Delegate<const Halcyra::Input::Interactions&> listener(&AppManager::OnInteraction);
    HalcyraInputManager::OnInteraction -= listener;
    if (allow) HalcyraInputManager::OnInteraction += listener;
}

void AppManager::OnInteraction(const Halcyra::Input::Interactions& interactions) {
    if (!self) return;
    // While an atom is being placed, taps belong to the prompt, which a tap dismisses.
    if (self->atomPlacementLayer && self->atomPlacementLayer->state() == Halcyra::UI::UILayer::State::Pushed)
        return;
    Host::Camera* camera = self->arCamera.get();
    for (const Halcyra::Input::InteractionPtr& interaction : interactions) {
        if (!interaction || interaction->phase != Halcyra::Input::Interaction::Phase::Began) continue;
        // A contact that started on a button or list is the UI's, not the atom's behind it.
        if (interaction->selection) continue;
        if (!camera) {
            Host::Log::Warning("AppManager.OnInteraction(): no AR camera to cast taps from");
            return;
        }
        PulseAtomAt(*camera, interaction->pixelCoordinates);
    }
}

void AppManager::PulseAtomAt(const Host::Camera& camera, Host::Vector2 pixelCoordinates) {
    // Only atoms' root objects are on the "Atom" layer: particles inside a nucleus and anything else in
    // the room neither block nor take a tap. Reach: as far as the camera sees.
    unsigned mask = atomLayerInt >= 0 ? 1u << atomLayerInt : Host::LayerMask::kDefaultRaycastLayers;
    Host::RaycastHit hit;
    if (!Host::Physics::Raycast(camera.ScreenPointToRay(pixelCoordinates), hit, camera.farClipPlane, mask))
        return;
    if (auto* atom = hit.collider->GetComponent<AtomController>()) atom->Pulse(15);
}

// ---- 4. return to the foreground ------------------------------------------------------------------------

void AppManager::OnApplicationPause(bool paused) {
    if (paused) return;
    FollowDeviceLanguage();
    if (!OnLocalize.Empty()) {
        OnLocalize.Invoke();
        if (atomList) atomList->RefreshLayout(false);
    }
    if (connectivityPlugin) connectivityPlugin->Refresh();
}

void AppManager::FollowDeviceLanguage() {
    using Services::Localization::LocalizationManager;
    std::string device = LocalizationManager::GetDeviceLanguage(true);
    // A page in the old language would stay open over relabelled screens.
    if (device != LocalizationManager::CurrentLanguage()) Services::Browser::InAppBrowser::CloseBrowser();
    LocalizationManager::SetCurrentLanguage(device);
}

HOST_REFLECT(AppManager, "AppManager", Host::Component) {
    c.Field("arCamera", &AppManager::arCamera);
    c.Field("atomPlacementLayer", &AppManager::atomPlacementLayer);
    c.Field("atomList", &AppManager::atomList);
}
