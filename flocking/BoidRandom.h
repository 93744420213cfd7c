#pragma once
// The flock's random numbers: one seeded generator, reset with the world, so headless runs repeat.

#include "host/Math.h"

namespace Halcyra::AI::BoidRandom {

// Uniform in [0, 1).
float Value();
// Uniform in [low, high).
float Range(float low, float high);
// (r1 - 0.5, r2 - 0.5, 0): the stand-in for a zero steering direction.
Host::Vector3 PlanarVector();

} // namespace Halcyra::AI::BoidRandom
