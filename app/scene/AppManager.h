#pragma once
// The application root: one scene component whose static members the rest of the application calls.
//
// Sections: 1. scene services (the localize listener registry, the subtle haptic tick, the
// connectivity plugin), 2. creation. The root's own behaviour (back key, tap pulses, the language check
// on resume) joins section 2; its creation steps run before the scene services' set-up, which is last.

#include "app/platform/android/ConnectivityPlugin.h"
#include "host/Component.h"
#include "host/Event.h"
#include "services/java/JavaObject.h"

#include <cstdint>
#include <memory>

class AppManager : public Host::Component {
public:
    // ---- 1. scene services ------------------------------------------------------------------------------

    // The localize listeners: every text that follows the language refreshes on it (the root invokes it
    // on resume).
    static inline Host::Event<> OnLocalize;
    // The connectivity plugin; none until a root was created (labels then show no link button).
    static inline std::shared_ptr<ConnectivityPlugin> connectivityPlugin;
    // Root view of the focused window, for haptics; null when it could not be found.
    static inline Services::Java::JavaObject javaRootView;
    // Android's keyboard-tap haptic constant.
    static inline std::int32_t javaKeyboardTap = 0;

    // Removes the listener from OnLocalize if held, then adds it: held once.
    static void RegisterOnLocalizeListener(const Host::Delegate<>& listener);
    static void UnregisterOnLocalizeListener(const Host::Delegate<>& listener);
    // The one subtle haptic tick of every button and gesture; does nothing without a root view.
    static void VibrateSubtle();

    // ---- 2. creation ------------------------------------------------------------------------------------

    void Awake() override;

protected:
    // The last steps of the root's creation: creates the connectivity plugin, then captures the root
    // view and the keyboard-tap constant through the Java bridge. A bridge failure is logged and leaves
    // what came before it in place.
    void SetUpSceneServices();

private:
    static void CreateConnectivityPlugin();
    static void CaptureHapticHandles();
};
