/*
 * Carries a run from launch to the point where its script can start, by stepping the host loop
 * itself at a fixed time per frame. BeginRun goes through PassLaunchScreens, which looks at the
 * live UI elements between frames and queues touches as input, so the splash closes through the
 * app's own handling. The script starts last, after those frames have been spent.
 */
#include "DemoLaunch.h"

#include "DemoAtoms.h"

#include "app/screens/PermissionsLayer.h"
#include "app/screens/SplashLayer.h"
#include "host/Log.h"
#include "host/Loop.h"
#include "host/Screen.h"
#include "host/input/Input.h"
#include "host/input/InputScript.h"
#include "services/ar/ARSession.h"
#include "ui/core/UIElement.h"

#include <cstdlib>

namespace AtomRoom {

namespace {
constexpr float kFrame = 1.0f / 60.0f;

template <class T> T* Find() {
    for (auto* element : Halcyra::UI::UIElement::AllElements())
        if (auto* found = dynamic_cast<T*>(element); found && found->activeInHierarchy()) return found;
    return nullptr;
}
} // namespace

void GrantDemoCameraPermission() {
    // The variable's presence alone decides: even an empty value leaves the answer unset here.
    if (std::getenv("ATOMROOM_CAMERA_PERMISSION")) return;
    Services::Ar::ARPermissions::SetAnswer(Services::Ar::PermissionAnswer::Granted);
}

void BeginRun(int demoAtoms, Host::InputScript* script) {
    if (demoAtoms > 0) {
        Host::Loop::RunFrame(kFrame); // let the scene wake and warm its pools first
        PassLaunchScreens();
        PlaceDemoAtoms(demoAtoms);
    }
    if (script) script->Play();
}

bool PassLaunchScreens(int maxFrames) {
    const Host::Vector2 centre(Host::Screen::width / 2.0f, Host::Screen::height / 2.0f);
    for (int frame = 0; frame < maxFrames; ++frame) {
        if (!Find<PermissionsLayer>() && !Find<SplashLayer>()) return true;
        // Looked up afresh on each pass, since a frame may have removed the layer.
        SplashLayer* splash = Find<SplashLayer>();
        // The tap waits until no permission screen is up and the splash is fully pushed. Began and
        // Ended fall in separate frames, so the press is held for one frame.
        if (!Find<PermissionsLayer>() && splash && splash->state() == Halcyra::UI::UILayer::State::Pushed) {
            Host::Input::QueueTouch(0, Host::TouchPhase::Began, centre);
            Host::Loop::RunFrame(kFrame);
            Host::Input::QueueTouch(0, Host::TouchPhase::Ended, centre);
        }
        Host::Loop::RunFrame(kFrame);
    }
    Host::Log::Error("atomroom: the demo is still on the launch screens after " + std::to_string(maxFrames) +
                     " frames (is the camera permission refused?)");
    return false;
}

} // namespace AtomRoom
