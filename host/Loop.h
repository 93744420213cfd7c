#pragma once
// The frame loop.
//
// One frame, in this order:
//   1. input poll          (Loop::OnPollInput: window events or scripted input; then Input applies them)
//   2. Start               for components enabled since the last frame (repeated until none is new)
//   3. fixed steps         zero or more 0.02 s steps of scaled time: FixedUpdate, then Loop::OnPhysicsStep
//   4. Update              every active, enabled, started component, in the order they were added
//   5. LateUpdate          likewise
//   6. before render       Loop::OnBeforeRender (the AR pose driver, then the scene tick)
//   7. render              Loop::OnRender
//   8. GUI                 OnGUI of every component, then Loop::OnGUI
//   9. end of frame        objects passed to Destroy() are destroyed; Loop::OnEndOfFrame
// A component added during a phase gets no call of that phase in this frame.

#include "host/Event.h"

namespace Host {

class Loop {
public:
    // Runs one frame of `unscaledDelta` real seconds (scaled by Time::timeScale for the scaled clock).
    static void RunFrame(float unscaledDelta);
    // Runs `frames` frames of a fixed virtual step (the deterministic headless driver).
    static void RunHeadless(int frames, float step = 1.0f / 60.0f);
    // Sends OnApplicationPause(paused) to every awoken component (the app goes to or leaves background).
    static void SetPaused(bool paused);
    static bool paused();

    static Event<> OnPollInput;
    static Event<float> OnPhysicsStep; // fixed step length in scaled seconds
    static Event<> OnBeforeRender;
    static Event<> OnRender;
    static Event<> OnGUI;
    static Event<> OnEndOfFrame;
    static Event<bool> OnPause;
};

} // namespace Host
