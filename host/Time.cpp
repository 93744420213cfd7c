/*
 * Gives real time since start-up from a steady or virtual clock, and resets the shared time values
 * to their defaults.
 */
#include "host/Time.h"

#include "host/World.h"

#include <chrono>

namespace Host {

namespace {
// Reset leaves this alone, so steady-clock readings keep counting from program start.
const auto startUp = std::chrono::steady_clock::now();
WorldReset reset{"Host.Time", [] { Time::Reset(); }};
} // namespace

float Time::realtimeSinceStartup() {
    if (useVirtualRealtime) return static_cast<float>(virtualRealtime);
    return std::chrono::duration<float>(std::chrono::steady_clock::now() - startUp).count();
}

void Time::Reset() {
    time = deltaTime = unscaledTime = unscaledDeltaTime = fixedTime = 0;
    fixedDeltaTime = 0.02f;
    timeScale = 1;
    frameCount = 0;
    inFixedTimeStep = false;
    useVirtualRealtime = true;
    virtualRealtime = 0;
}

} // namespace Host
