#pragma once
// Test helpers for the application's screens: the UI test scene with the transition manager, an
// application root (for the haptic tick), layers with short transitions, frames of exact binary lengths
// so real and scaled times land on the values the screens compare with, and taps.

#include "app/AppTestSupport.h"
#include "app/scene/AppManager.h"
#include "host/Loop.h"
#include "host/Reflect.h"
#include "host/Time.h"
#include "host/input/Input.h"
#include "host/ui/Graphic.h"
#include "services/java/DesktopActivity.h"
#include "services/java/plugins/PkConnectivityPlugin.h"
#include "ui/core/layers/UILayer.h"
#include "ui/core/transitions/TransitionTestSupport.h"
#include "ui/core/transitions/VidaTransitionMatchParent.h"

#include <string>

namespace ScreenTest {

// 1/16 s: sums of it are exact in binary, so "past 2 s" happens on a known frame.
inline constexpr float kStep = 0.0625f;

// An empty sprite known by its name, for checking which one a graphic shows.
inline std::shared_ptr<Host::Sprite> NamedSprite(const char* name) {
    auto sprite = std::make_shared<Host::Sprite>();
    sprite->name = name;
    return sprite;
}

struct Screens {
    AppTest::ScratchPrefs prefs;
    TransitionTest::Scene scene;
    AppManager* root = nullptr;

    Screens() {
        Host::Time::timeScale = 1; // splashes run on scaled time; everything else on real time
        Services::Java::PkConnectivityPlugin::SetAvailabilityOverride(true);
        root = Host::SceneObject::Create("App")->AddComponent<AppManager>();
    }

    // A full-canvas panel under `parent` (the canvas when null).
    Host::SceneObject* Panel(const std::string& name, Host::SceneObject* parent = nullptr) {
        return scene.ui.Panel(name, {0, 0, 800, 600}, parent);
    }
    // A layer of type L on a new full-canvas panel, stored in `state`, with 0.25 s transitions.
    template <class L>
    L* Layer(const std::string& name, Halcyra::UI::UILayer::State state = Halcyra::UI::UILayer::State::Pushed,
             Host::SceneObject* parent = nullptr) {
        Host::SceneObject* object = Panel(name, parent);
        L* layer = object->AddComponent<L>();
        SetStoredState(layer, state);
        layer->transition =
            TransitionTest::Make<Halcyra::UI::VidaTransitionMatchParent>(object, scene.manager, 0.25f, 0.25f);
        return layer;
    }
    // Activates the canvas tree (Awake) and runs the first frame (Start, Update).
    void Activate() {
        scene.ui.canvasObject->SetActive(true);
        Frame();
    }

    static void SetStoredState(Halcyra::UI::UILayer* layer, Halcyra::UI::UILayer::State state);

    static void Frame(float seconds = kStep) { Host::Loop::RunFrame(seconds); }
    static void Frames(int n, float seconds = kStep) {
        for (int i = 0; i < n; ++i)
            Frame(seconds);
    }
    // A finger down at `at` in one frame and up in the next.
    static void Tap(Host::Vector2 at = {400, 300}) {
        Host::Input::QueueTouch(0, Host::TouchPhase::Began, at);
        Frame();
        Host::Input::QueueTouch(0, Host::TouchPhase::Ended, at);
        Frame();
    }
    static int HapticTicks() {
        return Services::Java::DesktopActivity::Current()->contentView()->hapticFeedbackCount();
    }
};

// Writes a layer's stored state the way a scene file does.
inline void Screens::SetStoredState(Halcyra::UI::UILayer* layer, Halcyra::UI::UILayer::State state) {
    const Host::Reflect::ClassInfo* info = Host::Reflect::Registry::Of(layer);
    const Host::Reflect::FieldInfo* field = info->FindField("_state");
    void* at = Host::Reflect::Upcast(info, info->cast(layer), field->owner);
    field->set(at, Host::Reflect::Value(static_cast<int>(state)));
}

} // namespace ScreenTest
