#pragma once
// Frame time: scaled and unscaled time and deltas, real time since start-up, frame count, time scale.
// The loop advances it once per frame; tests may set any value.

namespace Host {

struct Time {
    static inline float time = 0;              // scaled seconds since start-up, at the start of this frame
    static inline float deltaTime = 0;         // scaled seconds of this frame (fixed step in FixedUpdate)
    static inline float unscaledTime = 0;      // seconds since start-up, ignoring timeScale
    static inline float unscaledDeltaTime = 0; // seconds of this frame, ignoring timeScale
    static inline float fixedDeltaTime = 0.02f;
    static inline float fixedTime = 0;
    static inline float timeScale = 1;
    static inline int frameCount = 0;
    static inline bool inFixedTimeStep = false;
    // Real seconds since start-up: the steady clock in a window run, virtual time when headless.
    static float realtimeSinceStartup();

    // Host internals: the loop's clock.
    static inline bool useVirtualRealtime = true;
    static inline double virtualRealtime = 0;
    static void Reset();
};

} // namespace Host
