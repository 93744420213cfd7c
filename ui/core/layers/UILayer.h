#pragma once
// A layer: a group of UI elements shown (pushed) and hidden (popped) as a unit, animated by its own
// transition. The layer's state follows the transition's events, and the layer makes itself and its
// subtree selectable, drawn or not at fixed points of that animation. A layer pushed with a back-stack
// entry is popped by the back key. Screens derive their layers from UILayer and override the hooks.
//
// Events, raised by the transition (each first runs layerSequence, then):
//   OnBeginTransitionIn   selectable, state Pushing, then OnPush()        (inside Push)
//   OnEndTransitionIn     selectable, state Pushed, then OnAfterPush()    (a later tick)
//   OnBeginTransitionOut  not selectable, state Popping, then OnPop()     (inside Pop)
//   OnEndTransitionOut    not selectable, OnAfterPop(), then state Popped (a later tick; then culled)
// Lifecycle (on top of UIInteractable's):
//   Awake      subscribes the layer to its transition's events exactly once
//   Start      applies the stored state: Pushed shown, Popped culled and unselectable (no events),
//              Pushing plays Push(true, false), Popping plays Pop(true)
//   OnDestroy  destroys the transition
// On the first frame after the first scene has loaded, every layer's scene object in the scene is
// activated, so layers authored inactive still start and show or hide by their stored state.
// Expects a transition (authoring error otherwise: logged, and Push and Pop do nothing). One layer per
// scene object. Main thread only.

#include "ui/core/UIInteractable.h"
#include "ui/core/sequences/LayerFilter.h"
#include "ui/core/transitions/VidaTransitionBase.h"

#include <cstdint>
#include <memory>
#include <string>

namespace Halcyra::UI {

class UILayer : public UIInteractable {
public:
    enum class State : int32_t { Pushed = 0, Popped = 1, Pushing = 2, Popping = 3 };

    UILayer();

    // The layer's own transition; its owner is the layer's rect transform. Required.
    std::shared_ptr<VidaTransitionBase> transition;
    // Filters run on every transition event of this layer.
    Sequences::LayerSequence layerSequence;
    // Pop as soon as the layer stops being the target of any contact.
    bool popWhenDeselected = false;

    State state() const { return _state; }

    // Shows the layer: drawn at once, moved above its sibling layers, the in-transition started
    // (already finished on the next tick without `playTransition`); with `addToBackStack` the back
    // key pops it. The layer is Pushing and selectable when this returns.
    virtual void Push(bool playTransition, bool addToBackStack);
    // Pop(true); the callback the back stack holds.
    void Pop();
    // Hides the layer: its back-stack entry removed, the out-transition started (finished on the next
    // tick without `playTransition`). The layer is Popping and not selectable when this returns.
    void Pop(bool playTransition);

    // The back-stack identifier: the decimal text of the element id.
    std::string BackstackIdentifier();
    // The scene object's name.
    std::string ToString() const;

    // Pops the layer too when popWhenDeselected is set.
    void OnDeselected() override;

    void Awake() override;
    void Start() override;
    void OnDestroy() override;

    // Activates the scene object of every layer in the scene (inactive ones included). Run once, on
    // the first frame after the first scene has loaded.
    static void Initialize();

protected:
    // The transition's events: the layer sequence, then selectable, state and hook as listed above.
    virtual void TransitionEvent(LayerEvent layerEvent);
    // The in-transition has begun.
    virtual void OnPush() {}
    // The in-transition has ended; the layer is fully shown.
    virtual void OnAfterPush() {}
    // The out-transition has begun.
    virtual void OnPop() {}
    // The out-transition has ended; the layer still reports Popping and is culled right after.
    virtual void OnAfterPop() {}

    // Stored with the scene.
    State _state = State::Pushed;

private:
    friend struct UILayerFields;
    bool HasTransition(const char* operation) const;
};

} // namespace Halcyra::UI
