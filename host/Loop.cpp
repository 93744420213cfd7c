/*
 * Drives one frame through a fixed sequence: clocks, input, pending starts, fixed steps, updates,
 * rendering events and finally destruction. Components are reached through Lifecycle, other
 * systems through the public events. Time left over from the fixed steps is carried to the next
 * frame, and a world reset clears it together with the pause state and the event handlers.
 */
#include "host/Loop.h"

#include "host/Component.h"
#include "host/Lifecycle.h"
#include "host/Scene.h"
#include "host/SceneObject.h"
#include "host/Time.h"
#include "host/World.h"
#include "host/input/Input.h"

#include <algorithm>

namespace Host {

Event<> Loop::OnPollInput;
Event<float> Loop::OnPhysicsStep;
Event<> Loop::OnBeforeRender;
Event<> Loop::OnRender;
Event<> Loop::OnGUI;
Event<> Loop::OnEndOfFrame;
Event<bool> Loop::OnPause;

namespace {
bool isPaused = false;
float fixedAccumulator = 0;
// A frame longer than this is treated as this long, so one stall cannot trigger a burst of steps.
constexpr float kMaximumDeltaTime = 1.0f / 3.0f;

WorldReset reset{"Host.Loop", [] {
                     isPaused = false;
                     fixedAccumulator = 0;
                     Loop::OnPollInput.Clear();
                     Loop::OnPhysicsStep.Clear();
                     Loop::OnBeforeRender.Clear();
                     Loop::OnRender.Clear();
                     Loop::OnGUI.Clear();
                     Loop::OnEndOfFrame.Clear();
                     Loop::OnPause.Clear();
                 }};

} // namespace

void Loop::RunFrame(float unscaledDelta) {
    Scene& scene = Scene::Active();
    Time::frameCount++;
    Time::unscaledDeltaTime = unscaledDelta;
    Time::unscaledTime += unscaledDelta;
    Time::virtualRealtime += unscaledDelta;
    // The cap applies before scaling: a stall of 1 s at time scale 2 gives about 0.667, while the
    // unscaled clocks above advance by the full second.
    Time::deltaTime = std::min(unscaledDelta, kMaximumDeltaTime) * Time::timeScale;
    Time::time += Time::deltaTime;

    OnPollInput.Invoke();
    Input::ApplyFrame();
    Lifecycle::RunStarts(scene);

    fixedAccumulator += Time::deltaTime;
    // A step of zero would never reduce the accumulator, so the loop below would not end.
    if (Time::fixedDeltaTime > 0) {
        float frameDelta = Time::deltaTime;
        // With 0.05 s accumulated and a step of 0.02 s, this runs twice and leaves 0.01 s for the
        // next frame. A short frame may run no step.
        while (fixedAccumulator >= Time::fixedDeltaTime) {
            fixedAccumulator -= Time::fixedDeltaTime;
            Time::fixedTime += Time::fixedDeltaTime;
            Time::inFixedTimeStep = true;
            // FixedUpdate and the physics handlers read the step length as deltaTime; the frame's
            // value is put back after each step, so Update sees its own.
            Time::deltaTime = Time::fixedDeltaTime;
            Lifecycle::ForEachRunning(scene, Component::FixedUpdatePhase,
                                      [](Component* c) { c->FixedUpdate(); });
            OnPhysicsStep.Invoke(Time::fixedDeltaTime);
            Time::inFixedTimeStep = false;
            Time::deltaTime = frameDelta;
        }
    }

    Lifecycle::ForEachRunning(scene, Component::UpdatePhase, [](Component* c) { c->Update(); });
    Lifecycle::ForEachRunning(scene, Component::LateUpdatePhase, [](Component* c) { c->LateUpdate(); });
    OnBeforeRender.Invoke();
    OnRender.Invoke();
    Lifecycle::ForEachRunning(scene, Component::OnGUIPhase, [](Component* c) { c->OnGUI(); });
    OnGUI.Invoke();

    // Destroys come before Compact, so that the entries of components deleted now are dropped in
    // the same frame.
    RunPendingDestroys();
    Lifecycle::Compact(scene);
    OnEndOfFrame.Invoke();
}

void Loop::RunHeadless(int frames, float step) {
    for (int i = 0; i < frames; ++i)
        RunFrame(step);
}

void Loop::SetPaused(bool paused) {
    if (paused == isPaused) return;
    // Stored before the calls, so a handler that asks paused() gets the new state, and one that
    // sets the same state again returns at once.
    isPaused = paused;
    Lifecycle::SendPause(Scene::Active(), paused);
    OnPause.Invoke(paused);
}

bool Loop::paused() {
    return isPaused;
}

} // namespace Host
