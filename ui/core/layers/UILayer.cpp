/*
 * Runs a layer's life from start-up activation through push and pop to destruction. Push and Pop
 * only start the transition; selectability and state change when its events come back through
 * TransitionEvent, so Awake must have subscribed the layer first. Start turns the stored state
 * into a visible one, replaying an unfinished push or pop. Separately, constructing a layer arms a
 * one-shot poll-input callback, guarded by two file-wide flags, that activates the layers' scene
 * objects.
 */
#include "ui/core/layers/UILayer.h"

#include "framework/log/LogManager.h"
#include "framework/navigation/Backstack.h"
#include "host/Loop.h"
#include "host/Reflect.h"
#include "host/Scene.h"
#include "host/World.h"
#include "ui/core/transitions/VidaTransitionManager.h"

namespace Halcyra::UI {

// ---- start-up activation ------------------------------------------------------------------------------

namespace {

// Initialize runs once per process (per world in tests): armed by the first layer constructed, run on
// the next frame's first phase, after the scene that built the layer has loaded.
bool initializeArmed = false;
bool initializeDone = false;

// Unsubscribes before doing anything else, so the callback does not run again on later frames,
// even when the done flag makes it return early.
void RunInitializeOnce() {
    Host::Loop::OnPollInput -= Host::Delegate<>(&RunInitializeOnce);
    if (initializeDone) return;
    initializeDone = true;
    UILayer::Initialize();
}

void ArmInitialize() {
    if (initializeArmed) return;
    initializeArmed = true;
    // A world reset clears the flags but not this subscription, so a delegate may still be
    // attached; removing it first keeps the count at one.
    Host::Loop::OnPollInput -= Host::Delegate<>(&RunInitializeOnce);
    Host::Loop::OnPollInput += Host::Delegate<>(&RunInitializeOnce);
}

// Both flags must be cleared together: with initializeArmed left set nothing would subscribe
// again, and with initializeDone left set the callback would return without activating any layer.
Host::WorldReset reset{"Halcyra.UI.UILayer", [] {
                           initializeArmed = false;
                           initializeDone = false;
                       }};

} // namespace

void UILayer::Initialize() {
    for (UILayer* layer : Host::Scene::Active().FindObjectsOfType<UILayer>(true))
        layer->sceneObject()->SetActive(true);
}

// ---- construction and lifecycle -----------------------------------------------------------------------

UILayer::UILayer() {
    _functional = true;
    _selectable = true;
    ArmInitialize();
}

// Guards Awake, Push and Pop, which return when it is false; the operation name goes into the log
// so the failing call can be told apart. After OnDestroy has reset the transition, it fails here
// too.
bool UILayer::HasTransition(const char* operation) const {
    if (transition) return true;
    Log::LogManager::LogError("UILayer.{0}: layer {1} has no transition", operation, sceneObject()->Path());
    return false;
}

void UILayer::Awake() {
    UIInteractable::Awake();
    if (!HasTransition("Awake")) return;
    // A layer loaded or cloned after the transition manager initialised every transition would
    // otherwise have a transition without a driver.
    if (!transition->transitionManager())
        if (VidaTransitionManager* manager = VidaTransitionManager::Find()) transition->Initialize(manager);
    // Removing before adding keeps a single subscription if Awake runs again; a second one would
    // run the sequence and hooks twice per event.
    transition->TransitionEvent -= Host::Delegate<LayerEvent>(this, &UILayer::TransitionEvent);
    transition->TransitionEvent += Host::Delegate<LayerEvent>(this, &UILayer::TransitionEvent);
}

void UILayer::Start() {
    UIInteractable::Start();
    switch (_state) {
    case State::Pushed:
        SetCulled(false);
        SetSelectable(true);
        break;
    case State::Popped:
        SetCulled(true);
        SetSelectable(false);
        // Start does not go through HasTransition in this branch, so it needs its own null check.
        if (transition) transition->SetFullOut();
        break;
    case State::Pushing:
        // Passes false for addToBackStack, so a layer stored as Pushing (2) replays its animation
        // without this call adding a back-stack entry.
        Push(true, false);
        break;
    case State::Popping:
        Pop(true);
        break;
    }
}

void UILayer::OnDestroy() {
    UIInteractable::OnDestroy();
    if (transition) {
        transition->Destroy();
        transition.reset();
    }
}

// ---- push and pop -------------------------------------------------------------------------------------

std::string UILayer::BackstackIdentifier() {
    return std::to_string(id());
}

std::string UILayer::ToString() const {
    return sceneObject()->name();
}

void UILayer::Push(bool playTransition, bool addToBackStack) {
    if (!HasTransition("Push")) return;
    SetCulled(false);
    transform()->SetAsLastSibling();
    if (!playTransition) transition->SetFullIn();
    // Called even without an animation, because the state and hooks depend on the events this
    // raises; SetFullIn alone would not replace it.
    transition->TransitionIn(transition->inDurationSeconds);
    if (addToBackStack) {
        // The back stack can hold the callback longer than the layer lives, so it captures a Ref
        // and tests it before calling Pop.
        Host::Ref<UILayer> self(this);
        Backstack::Push(
            BackstackIdentifier(),
            [self] {
                if (self) self->Pop();
            },
            true);
    }
    // The layer has just moved among its siblings, so its children work out their canvas order
    // again.
    for (const Host::Ref<UIElement>& child : children())
        if (child) child->CalculateCanvasOrder();
}

void UILayer::Pop() {
    Pop(true);
}

void UILayer::Pop(bool playTransition) {
    if (!HasTransition("Pop")) return;
    // Uses the same identifier as Push, so a layer with id 42 removes the entry "42", whether Pop
    // came from the back key or from code.
    Backstack::Remove(BackstackIdentifier());
    if (!playTransition) {
        transition->SetFullOut();
        SetCulled(false);
    }
    transition->TransitionOut(transition->outDurationSeconds);
}

// ---- events -------------------------------------------------------------------------------------------

void UILayer::TransitionEvent(LayerEvent layerEvent) {
    // Runs before the switch, so a filter reading state() here still sees the old value, for
    // example Pushed while OnBeginTransitionOut is being handled.
    layerSequence.Invoke(this, layerEvent);
    switch (layerEvent) {
    case LayerEvent::OnBeginTransitionIn:
        SetSelectable(true);
        _state = State::Pushing;
        OnPush();
        break;
    case LayerEvent::OnEndTransitionIn:
        SetSelectable(true);
        _state = State::Pushed;
        OnAfterPush();
        break;
    case LayerEvent::OnBeginTransitionOut:
        SetSelectable(false);
        _state = State::Popping;
        OnPop();
        break;
    case LayerEvent::OnEndTransitionOut:
        SetSelectable(false);
        OnAfterPop();
        _state = State::Popped;
        break;
    }
}

void UILayer::OnDeselected() {
    UIInteractable::OnDeselected();
    if (popWhenDeselected) Pop(true);
}

} // namespace Halcyra::UI

// ---- reflection ---------------------------------------------------------------------------------------

namespace Halcyra::UI {
// _state is protected; this friend struct exposes its member pointer to the reflection block,
// which is outside the class.
struct UILayerFields {
    static constexpr auto state = &UILayer::_state;
};
} // namespace Halcyra::UI

HOST_REFLECT(Halcyra::UI::UILayer, "Halcyra.UI.UILayer", Halcyra::UI::UIInteractable) {
    using Halcyra::UI::UILayer;
    c.Field("transition", &UILayer::transition);
    c.Field("layerSequence", &UILayer::layerSequence);
    c.Field("popWhenDeselected", &UILayer::popWhenDeselected);
    c.Field("_state", Halcyra::UI::UILayerFields::state, Host::Reflect::Private);
    c.Method("Push", &UILayer::Push);
    // Pop is overloaded, so the cast picks which version each registration takes.
    c.Method("Pop", static_cast<void (UILayer::*)()>(&UILayer::Pop));
    c.Method("Pop", static_cast<void (UILayer::*)(bool)>(&UILayer::Pop));
}
