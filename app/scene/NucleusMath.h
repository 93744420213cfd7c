#pragma once
// Random points and bounded turns for building and pulsing nuclei. One class-wide generator with a
// fixed seed, set again by the world reset, so headless runs repeat exactly.

#include "host/Math.h"

#include <cstdint>

namespace NucleusMath {

// A uniformly random point inside the unit sphere.
Host::Vector3 RandomInsideUnitSphere();

// `current` turned towards `target` by at most `maxRadiansDelta` and its length moved towards the
// target's by at most `maxMagnitudeDelta`; a zero vector only changes length, along `target`.
Host::Vector3 RotateTowards(const Host::Vector3& current, const Host::Vector3& target, float maxRadiansDelta,
                            float maxMagnitudeDelta);

// Restarts the generator (tests, and the world reset with the default seed).
void Seed(std::uint32_t seed);

} // namespace NucleusMath
