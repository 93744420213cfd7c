// What the screens do: the buttons' and layers' event sequences, and the scene references of the
// application root and the atom manager. Everything is found by its path, as the scene file names it.
#include "tools/content/scene/Authoring.h"
#include "tools/content/scene/Parts.h"

#include "app/scene/AppManager.h"
#include "app/scene/AtomController.h"
#include "app/scene/AtomManager.h"
#include "app/screens/AddButtonController.h"
#include "app/screens/AnimatedFunctionalButton.h"
#include "app/screens/AtomPlacementLayer.h"
#include "app/screens/AtomicModelLayer.h"
#include "app/screens/ControlTimeSlider.h"
#include "app/screens/FallbackAtlasFix.h"
#include "app/screens/PermissionsLayer.h"
#include "app/screens/RemoveAllButtonController.h"
#include "app/screens/TooltipLayer.h"
#include "app/screens/TutorialManager.h"
#include "host/Scene.h"
#include "ui/controls/list/VidaList.h"

namespace AtomRoomContent {

namespace {
using Halcyra::UI::UILayer;
using Host::SceneObject;
using LayerEvent = Halcyra::Sequences::LayerFilter::LayerEvent;

SceneObject* Object(const std::string& path) {
    SceneObject* object = Host::Scene::Active().Find(path);
    if (!object) throw std::runtime_error("the scene has no " + path);
    return object;
}

template <class T> T* Component(const std::string& path) {
    T* component = Object(path)->GetComponent<T>();
    if (!component) throw std::runtime_error(path + " has no " + typeid(T).name());
    return component;
}

Halcyra::UI::VidaButton* Button(const std::string& path) {
    return Component<Halcyra::UI::VidaButton>(path);
}

// A press on a button that reports presses while switched off too: the switched-off filter first, so
// an action that switches the button off does not meet it again in the same press.
template <class T> void OnEveryRelease(const std::string& button, const char* method) {
    OnRelease(Button(button), Object(button), Method<T>(method, 0), {}, false);
    OnRelease(Button(button), Object(button), Method<T>(method, 0), {}, true);
}

void WireHud() {
    // Opens the picker (the back key closes it again), or says the room is full.
    auto* add = Object("Canvas/AddButton")->AddComponent<AddButtonController>();
    add->button =
        Host::Ref<AnimatedFunctionalButton>(Component<AnimatedFunctionalButton>("Canvas/AddButton"));
    add->atomListLayer = Host::Ref<UILayer>(Component<UILayer>("Canvas/AtomListLayer"));
    add->tooltipLayer = Host::Ref<TooltipLayer>(Component<TooltipLayer>("Canvas/NoMoreAtomsTooltip"));
    OnEveryRelease<AddButtonController>("Canvas/AddButton", "OnPress");

    auto* removeAll = Object("Canvas/RemoveAllButton")->AddComponent<RemoveAllButtonController>();
    removeAll->button =
        Host::Ref<AnimatedFunctionalButton>(Component<AnimatedFunctionalButton>("Canvas/RemoveAllButton"));
    removeAll->neutralReadoutLayer =
        Host::Ref<TooltipLayer>(Component<TooltipLayer>("Canvas/NothingToRemoveReadout"));
    removeAll->positiveReadoutLayer =
        Host::Ref<TooltipLayer>(Component<TooltipLayer>("Canvas/AllRemovedReadout"));
    OnEveryRelease<RemoveAllButtonController>("Canvas/RemoveAllButton", "OnRemoveAllPressed");

    auto* toggle = Component<AtomicModelLayer>("Canvas/AtomicModelToggle");
    toggle->bohrTooltip = Host::Ref<TooltipLayer>(Component<TooltipLayer>("Canvas/BohrTooltip"));
    toggle->quantumTooltip = Host::Ref<TooltipLayer>(Component<TooltipLayer>("Canvas/QuantumTooltip"));
    OnRelease(Button("Canvas/AtomicModelToggle/ToggleButton"), Object("Canvas/AtomicModelToggle"),
              Method<AtomicModelLayer>("Toggle", 0));

    auto* slider = Component<ControlTimeSlider>("Canvas/TimeSlider/Meter/Slider");
    slider->tooltipLayer = Host::Ref<TooltipLayer>(Component<TooltipLayer>("Canvas/TimeTooltip"));
    slider->tooltipText = Host::Ref<Services::Text::TextGraphic>(
        Component<Services::Text::TextGraphic>("Canvas/TimeTooltip/Text"));

    OnRelease(Button("Canvas/TutorialButton"), Object("Canvas/TutorialLayer"),
              Method<TutorialManager>("StartTutorial", 0));
    OnRelease(Button("Canvas/AboutButton"), Object("Canvas/AboutLayer"), Method<UILayer>("Push", 2),
              {true, true});
}

void WireScreens() {
    OnRelease(Button("Canvas/AtomListLayer/CloseButton"), Object("Canvas/AtomListLayer"),
              Method<UILayer>("Pop", 1), {true});
    OnRelease(Button("Canvas/TutorialFocus/NextButton"), Object("Canvas/TutorialLayer"),
              Method<TutorialManager>("Next", 1), {true});
    OnRelease(Button("Canvas/PermissionsLayer/Request/RequestButton"), Object("Canvas/PermissionsLayer"),
              Method<PermissionsLayer>("RequestCameraPermission", 0));
    OnRelease(Button("Canvas/SettingsDialog/Content/SettingsButton"), Object("Canvas/PermissionsLayer"),
              Method<PermissionsLayer>("OpenAppSettings", 0));
    // The tap that dismisses the prompt leaves the atom where it hangs.
    OnLayerEvent(Component<AtomPlacementLayer>("Canvas/PlacementPrompt"), LayerEvent::OnBeginTransitionOut,
                 Object("Atoms"), Method<AtomManager>("StopPlacingAtom", 0));
}

void WireRoots() {
    auto* prompt = Component<AtomPlacementLayer>("Canvas/PlacementPrompt");
    auto* picker = Component<UILayer>("Canvas/AtomListLayer");
    auto* list = Component<Halcyra::UI::List::VidaList>("Canvas/AtomListLayer/AtomListArea/AtomList");

    auto* app = Component<AppManager>("App");
    app->arCamera = Host::Ref<Host::Camera>(Component<Host::Camera>("AR Session Origin/AR Camera"));
    app->atomPlacementLayer = Host::Ref<AtomPlacementLayer>(prompt);
    app->atomList = Host::Ref<Halcyra::UI::List::VidaList>(list);
    Object("App")->AddComponent<FallbackAtlasFix>();

    auto* atoms = Component<AtomManager>("Atoms");
    atoms->atomListPanel = Host::Ref<UILayer>(picker);
    atoms->placeAtomPanel = Host::Ref<AtomPlacementLayer>(prompt);
    // The picker: one cell per template, in order; the per-element records under a holder that stays
    // inactive, out of hit tests.
    atoms->atomList = Host::Ref<Halcyra::UI::List::VidaList>(list);
    atoms->atomContainer = Host::Ref<Host::Transform>(InactiveRoot("Atom Records")->transform());
    for (AtomController* atom : AtomTemplatesInOrder())
        atoms->atomTemplates.emplace_back(atom);
    if (atoms->atomTemplates.size() != 118)
        throw std::runtime_error("the picker expects 118 atom templates, found " +
                                 std::to_string(atoms->atomTemplates.size()));
}
} // namespace

void WireScene() {
    WireHud();
    WireScreens();
    WireRoots();
}

} // namespace AtomRoomContent
