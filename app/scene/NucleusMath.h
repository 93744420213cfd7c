#pragma once
// Random points and bounded turns for building and pulsing nuclei. One class-wide generator: every
// launch seeds it afresh, so nuclei differ from run to run, unless the setting ATOMROOM_SEED (a
// decimal number) fixes the seed; the world reset (between test cases) seeds it with DEFAULT_SEED, so
// tests repeat exactly.

#include "host/Math.h"

#include <cstdint>

namespace NucleusMath {

// A uniformly random point inside the unit sphere.
Host::Vector3 RandomInsideUnitSphere();

// `current` turned towards `target` by at most `maxRadiansDelta` and its length moved towards the
// target's by at most `maxMagnitudeDelta`; a zero vector only changes length, along `target`.
Host::Vector3 RotateTowards(const Host::Vector3& current, const Host::Vector3& target, float maxRadiansDelta,
                            float maxMagnitudeDelta);

// The seed of the world reset.
constexpr std::uint32_t DEFAULT_SEED = 20240611u;

// Restarts the generator (tests, and the world reset with the default seed).
void Seed(std::uint32_t seed);

// The seed a launch starts with: ATOMROOM_SEED when it holds a number (else it is logged and
// ignored), otherwise a fresh random one.
std::uint32_t LaunchSeed();

} // namespace NucleusMath
