/*
 * Every draw advances one shared Mersenne Twister, so a result depends on the order of all the
 * calls before it.
 */
#include "flocking/BoidRandom.h"

#include "host/World.h"

#include <random>

namespace Halcyra::AI::BoidRandom {

namespace {
constexpr unsigned SEED = 0x5eed1e5u;
// A function-local static is built on first use, so the reset object below cannot meet an unbuilt
// generator.
std::mt19937& Generator() {
    static std::mt19937 generator(SEED);
    return generator;
}
Host::WorldReset resetRandom{"Halcyra.AI.BoidRandom", [] { Generator().seed(SEED); }};
} // namespace

float Value() {
    return std::uniform_real_distribution<float>(0.0f, 1.0f)(Generator());
}

float Range(float low, float high) {
    return low + (high - low) * Value();
}

Host::Vector3 PlanarVector() {
    float r1 = Value();
    float r2 = Value();
    return {r1 - 0.5f, r2 - 0.5f, 0.0f};
}

} // namespace Halcyra::AI::BoidRandom
