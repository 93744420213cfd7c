#pragma once
// The application root: one scene component whose static members the rest of the application calls.
//
// Sections: 1. scene services (the localize listener registry, the subtle haptic tick, the
// connectivity plugin), 2. creation, 3. taps on atoms, 4. return to the foreground.
// Creation, in this order: back key kept inside the app and handed to the back stack, `self`, tap ray
// casting on, the "Atom" layer's index, then the scene services' set-up (last).

#include "app/platform/android/ConnectivityPlugin.h"
#include "framework/input/Interaction.h"
#include "host/Component.h"
#include "host/Event.h"
#include "host/Object.h"
#include "host/render/Camera.h"
#include "services/java/JavaObject.h"

#include <cstdint>
#include <memory>

class AtomPlacementLayer;
namespace Halcyra::UI::List {
class VidaList;
}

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

    // The AR camera taps are ray cast from (scene editor).
    Host::Ref<Host::Camera> arCamera;
    // The placement prompt: while it is pushed, taps belong to it (scene editor).
    Host::Ref<AtomPlacementLayer> atomPlacementLayer;
    // The element picker list, laid out again after a language change (scene editor).
    Host::Ref<Halcyra::UI::List::VidaList> atomList;

    // The one root; none before the first root's creation and after its destruction.
    static inline Host::Ref<AppManager> self;
    // Index of the physics layer named "Atom".
    static inline std::int32_t atomLayerInt = 0;

    void Awake() override;
    // Gives the room's light its estimation (LightEstimation::AttachToRoomLight).
    void Start() override;
    // Switches tap ray casting off and forgets `self` when this is the root.
    void OnDestroy() override;

    // ---- 3. taps on atoms ---------------------------------------------------------------------------------

    // Whether taps are ray cast against atoms; change it through SetAllowRaycasting.
    static inline bool allowRaycasting = false;
    // Subscribes (true) or unsubscribes (false) OnInteraction to the input manager; no-op when unchanged.
    static void SetAllowRaycasting(bool allowRaycasting);
    // The input listener: each contact that begins away from the UI pulses the atom it hits, unless
    // the placement prompt is pushed.
    static void OnInteraction(const Halcyra::Input::Interactions& interactions);

    // ---- 4. return to the foreground ----------------------------------------------------------------------

    // On return (not on pause): follows the device language (closing the browser when it changed),
    // refreshes every localize listener and the picker's layout, and the connectivity state.
    void OnApplicationPause(bool paused) override;

protected:
    // The last steps of the root's creation: creates the connectivity plugin, then captures the root
    // view and the keyboard-tap constant through the Java bridge. A bridge failure is logged and leaves
    // what came before it in place.
    void SetUpSceneServices();

private:
    static void PulseAtomAt(const Host::Camera& camera, Host::Vector2 pixelCoordinates);
    static void FollowDeviceLanguage();
    static void CreateConnectivityPlugin();
    static void CaptureHapticHandles();
};
