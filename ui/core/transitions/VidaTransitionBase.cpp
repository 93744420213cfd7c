/*
 * Moves a transition between fully out (factor 0) and fully in (factor 1), driven by the manager's
 * Tick. Initialize has to come first, since a start without a manager is refused. Starting a
 * direction raises the begin event, subscribes the matching tick and calls the begin hook. Each
 * tick then moves transitionFactor and passes the eased progress to a hook, until the end event
 * and end hook run and the tick is dropped.
 */
#include "ui/core/transitions/VidaTransitionBase.h"

#include "framework/log/LogManager.h"
#include "ui/core/layers/UILayer.h"
#include "ui/core/transitions/VidaTransitionManager.h"

#include <algorithm>

namespace Halcyra::UI {

namespace {

// Every live transition; entered at construction, left at destruction.
std::vector<VidaTransitionBase*>& Live() {
    static std::vector<VidaTransitionBase*> live;
    return live;
}

// A missing interpolator is an authoring error (reported at Initialize); the ticks then run linearly.
float Ease(const std::shared_ptr<BaseInterpolator>& interpolator, float t) {
    return interpolator ? interpolator->Interpolate(t) : t;
}

} // namespace

VidaTransitionBase::VidaTransitionBase() {
    Live().push_back(this);
}

VidaTransitionBase::~VidaTransitionBase() {
    // Without this the manager's Tick would go on calling a destroyed object.
    SwitchTick(nullptr);
    std::erase(Live(), this);
}

// Returns a copy, so a caller's loop survives transitions being made or destroyed meanwhile,
// though a pointer in it may then be stale.
std::vector<VidaTransitionBase*> VidaTransitionBase::AllTransitions() {
    return Live();
}

UILayer* VidaTransitionBase::layer() const {
    return m_layer.get();
}

VidaTransitionManager* VidaTransitionBase::transitionManager() const {
    return m_transitionManager.get();
}

void VidaTransitionBase::Initialize(VidaTransitionManager* manager) {
    m_layer = owner ? owner->sceneObject()->GetComponent<UILayer>() : nullptr;
    m_transitionManager = manager;
    // The transition counts as fully in from here, so a TransitionOut started next passes true to
    // its begin hook.
    transitionFactor = 1;
    if (!owner) Log::LogManager::LogError("VidaTransitionBase.Initialize: the transition has no owner");
    if (!inInterpolator || !outInterpolator)
        Log::LogManager::LogError(
            "VidaTransitionBase.Initialize: the transition of {0} lacks an interpolator; "
            "it runs linearly",
            owner ? owner->sceneObject()->Path() : std::string("(no owner)"));
}

// ---- directions ---------------------------------------------------------------------------------------

void VidaTransitionBase::TransitionIn() {
    TransitionIn(inDurationSeconds);
}

void VidaTransitionBase::TransitionOut() {
    TransitionOut(outDurationSeconds);
}

bool VidaTransitionBase::CanStart(const char* operation) const {
    if (m_transitionManager) return true;
    Log::LogManager::LogError("VidaTransitionBase.{0}: the transition of {1} has no transition manager",
                              operation, owner ? owner->sceneObject()->Path() : std::string("(no owner)"));
    return false;
}

// The factor is not reset, so a reversal goes on from where it stands: from 0.4, with a duration
// of 0.5 s, the way in takes about (1 - 0.4) * 0.5 = 0.3 s. The hook gets true just for a start
// from fully out.
void VidaTransitionBase::TransitionIn(float durationSeconds) {
    if (!CanStart("TransitionIn")) return;
    TransitionEvent(LayerEvent::OnBeginTransitionIn);
    m_duration = durationSeconds;
    SwitchTick(&VidaTransitionBase::TickIn);
    OnBeginTransitionIn(transitionFactor == 0);
}

void VidaTransitionBase::TransitionOut(float durationSeconds) {
    if (!CanStart("TransitionOut")) return;
    TransitionEvent(LayerEvent::OnBeginTransitionOut);
    m_duration = durationSeconds;
    SwitchTick(&VidaTransitionBase::TickOut);
    OnBeginTransitionOut(transitionFactor == 1);
}

// A direction started from inside the end event of another keeps its tick: the end only drops the
// tick when no direction was started meanwhile (m_generation counts the starts).
void VidaTransitionBase::SwitchTick(TickFn tick) {
    if (tick) ++m_generation;
    VidaTransitionManager* manager = m_transitionManager.get();
    if (manager) {
        // Both directions are removed before one is added, so a restart does not tick twice and a
        // reversal does not leave the two working against each other.
        manager->Tick -= Host::Delegate<float>(this, &VidaTransitionBase::TickIn);
        manager->Tick -= Host::Delegate<float>(this, &VidaTransitionBase::TickOut);
    }
    m_tick = manager ? tick : nullptr;
    if (m_tick) manager->Tick += Host::Delegate<float>(this, m_tick);
}

// ---- ticks --------------------------------------------------------------------------------------------

// A zero duration makes the step infinite, so the first tick with a positive frame time ends it.
void VidaTransitionBase::TickIn(float deltaSeconds) {
    transitionFactor += deltaSeconds / m_duration;
    // Reaching exactly 1 does not end the run yet: with steps of 0.25 from 0, the fourth tick
    // calls OnTransitionIn at 1 and the fifth ends it.
    if (transitionFactor > 1) {
        transitionFactor = 1;
        unsigned started = m_generation;
        TransitionEvent(LayerEvent::OnEndTransitionIn);
        OnEndTransitionIn(Ease(inInterpolator, 1));
        if (m_generation == started) SwitchTick(nullptr);
    } else {
        OnTransitionIn(Ease(inInterpolator, transitionFactor));
    }
}

void VidaTransitionBase::TickOut(float deltaSeconds) {
    transitionFactor -= deltaSeconds / m_duration;
    // Here reaching 0 ends the run at once: steps of 0.25 from 1 end on the fourth tick.
    if (transitionFactor <= 0) {
        transitionFactor = 0;
        unsigned started = m_generation;
        TransitionEvent(LayerEvent::OnEndTransitionOut);
        OnEndTransitionOut(Ease(outInterpolator, 1));
        if (m_generation == started) SwitchTick(nullptr);
    } else {
        // Progress counts up in this direction too: a factor of 0.75 on the way out is eased as
        // 0.25.
        OnTransitionOut(Ease(outInterpolator, 1 - transitionFactor));
    }
}

// Does nothing when Initialize found no layer, either for want of an owner or because the owner's
// object has no UILayer.
void VidaTransitionBase::OnEndTransitionOut(float lerp) {
    if (UILayer* l = m_layer.get()) l->SetCulled(true);
}

// Stops the ticks and drops the event's handlers; the transition stays in Live() until its
// destructor runs.
void VidaTransitionBase::Destroy() {
    SwitchTick(nullptr);
    TransitionEvent.Clear();
}

} // namespace Halcyra::UI
