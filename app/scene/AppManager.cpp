#include "app/scene/AppManager.h"

#include "app/platform/android/AndroidUtility.h"
#include "host/Log.h"
#include "host/Reflect.h"
#include "host/World.h"

// ---- 1. scene services ----------------------------------------------------------------------------------

namespace {
Host::WorldReset reset{"AppManager", [] {
                           if (AppManager::connectivityPlugin) AppManager::connectivityPlugin->Destroy();
                           AppManager::connectivityPlugin.reset();
                           AppManager::OnLocalize.Clear();
                           AppManager::javaRootView = {};
                           AppManager::javaKeyboardTap = 0;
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
    SetUpSceneServices();
}

HOST_REFLECT(AppManager, "AppManager", Host::Component) {}
