#pragma once
// A transition: the authored animation that brings one layer in and out.
//
// One progress value, the transition factor, runs from 0 (fully out) to 1 (fully in). Starting a
// direction raises TransitionEvent's begin event at once and subscribes one per-frame tick to the
// transition manager; each tick advances the factor by the frame time over the direction's duration and
// hands the eased value ("lerp", from the direction's interpolator) to the concrete transition's steps.
// The in-direction ends on the first tick whose factor exceeds 1, the out-direction on the first whose
// factor reaches 0; the end event is raised before the final step, and the out-direction's final step
// culls the layer. Starting a direction drops the other one's tick without its end event.
//
// Shared data object (std::shared_ptr), authored in scene files beside its layer and initialised once
// by the transition manager. Main thread only.

#include "framework/interpolators/Interpolators.h"
#include "host/Event.h"
#include "host/Object.h"
#include "host/ui/RectTransform.h"
#include "ui/core/transitions/LayerEvent.h"

#include <memory>
#include <vector>

namespace Halcyra::UI {

class UILayer;
class VidaTransitionManager;

class VidaTransitionBase {
public:
    VidaTransitionBase();
    virtual ~VidaTransitionBase();
    VidaTransitionBase(const VidaTransitionBase&) = delete;
    VidaTransitionBase& operator=(const VidaTransitionBase&) = delete;

    // ---- authored -----------------------------------------------------------------------------------
    std::shared_ptr<BaseInterpolator> inInterpolator;  // eases the in-direction; required
    std::shared_ptr<BaseInterpolator> outInterpolator; // eases the out-direction; required
    float inDurationSeconds = 1;
    float outDurationSeconds = 1;
    Host::Ref<Host::RectTransform> owner; // what is animated; normally the layer's own rect transform

    // Raised at the begin and end of each direction; no subscriber is fine.
    Host::Event<LayerEvent> TransitionEvent;
    // 1 = fully in, 0 = fully out; 0 until initialised, then 1.
    float transitionFactor = 0;

    // The layer on owner's object (none when there is none), and the driver; set by Initialize.
    UILayer* layer() const;
    VidaTransitionManager* transitionManager() const;
    // Length in seconds of the direction started last.
    float duration() const { return m_duration; }
    // True while a direction's tick is subscribed.
    bool running() const { return m_tick != nullptr; }

    // Finds the layer on owner's object, keeps the manager and sets the factor to 1.
    virtual void Initialize(VidaTransitionManager* transitionManager);

    // Starts the in-direction over inDurationSeconds / `durationSeconds`: raises OnBeginTransitionIn,
    // subscribes the in-tick and calls the begin step with (factor == 0). Expects an initialised
    // transition (an error is logged and nothing starts otherwise).
    void TransitionIn();
    void TransitionIn(float durationSeconds);
    // The same for the out-direction: OnBeginTransitionOut, the out-tick, begin step with (factor == 1).
    void TransitionOut();
    void TransitionOut(float durationSeconds);
    // Set the factor without events.
    void SetFullIn() { transitionFactor = 1; }
    void SetFullOut() { transitionFactor = 0; }

    // Stops driving this transition and forgets its subscribers (its layer is being destroyed).
    void Destroy();

    // Every transition object that exists, in creation order.
    static std::vector<VidaTransitionBase*> AllTransitions();

protected:
    virtual void OnBeginTransitionIn(bool fromFullOut) {}
    virtual void OnTransitionIn(float lerp) {}
    virtual void OnEndTransitionIn(float lerp) {}
    virtual void OnBeginTransitionOut(bool fromFullIn) {}
    virtual void OnTransitionOut(float lerp) {}
    // Base: culls the layer, when there is one. Overrides call it last.
    virtual void OnEndTransitionOut(float lerp);

private:
    using TickFn = void (VidaTransitionBase::*)(float);
    void TickIn(float deltaSeconds);
    void TickOut(float deltaSeconds);
    // Drops whichever tick is subscribed and subscribes `tick` (none: just drops).
    void SwitchTick(TickFn tick);
    bool CanStart(const char* operation) const;

    Host::Ref<UILayer> m_layer;
    Host::Ref<VidaTransitionManager> m_transitionManager;
    float m_duration = 0;
    TickFn m_tick = nullptr;
    unsigned m_generation = 0;
};

} // namespace Halcyra::UI
