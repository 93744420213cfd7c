/*
 * Supplies random points and limited vector turns, the random part drawn from one generator shared
 * by the whole program. The generator is built on first use with the seed LaunchSeed picks, and
 * Seed restarts it later. RotateTowards uses no randomness.
 */
#include "app/scene/NucleusMath.h"

#include "host/Log.h"
#include "host/World.h"

#include <glm/gtc/quaternion.hpp>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <random>
#include <string>

namespace NucleusMath {

namespace {
std::mt19937& Generator() {
    // A function-local static: LaunchSeed runs once, at the first call, even when that call comes
    // from Seed, which then replaces the launch seed at once.
    static std::mt19937 generator(LaunchSeed());
    return generator;
}

Host::WorldReset reset{"NucleusMath", [] { Seed(DEFAULT_SEED); }};

// Steps by at most maxDelta and lands exactly on the target: from 1 towards 2 by 0.3 gives 1.3,
// and from 1.8 it gives 2.
float MoveTowards(float current, float target, float maxDelta) {
    if (std::abs(target - current) <= maxDelta) return target;
    return current + (target > current ? maxDelta : -maxDelta);
}
} // namespace

std::uint32_t LaunchSeed() {
    if (const char* setting = std::getenv("ATOMROOM_SEED"); setting && *setting) {
        std::uint32_t seed = 0;
        const char* end = setting + std::strlen(setting);
        auto [last, error] = std::from_chars(setting, end, seed);
        // The whole text must be digits: "12a" stops before the end and "4294967296" overflows, so
        // both fall through to the random seed.
        if (error == std::errc() && last == end) {
            Host::Log::Info("NucleusMath: seed " + std::to_string(seed) + " from ATOMROOM_SEED");
            return seed;
        }
        Host::Log::Warning(std::string("NucleusMath: ATOMROOM_SEED '") + setting +
                           "' is not a number from 0 to 4294967295; using a random seed");
    }
    const std::uint32_t seed = std::random_device{}();
    Host::Log::Info("NucleusMath: seed " + std::to_string(seed) + " (ATOMROOM_SEED=" + std::to_string(seed) +
                    " repeats this run)");
    return seed;
}

void Seed(std::uint32_t seed) {
    Generator().seed(seed);
}

Host::Vector3 RandomInsideUnitSphere() {
    std::uniform_real_distribution<float> u(-1.0f, 1.0f);
    Host::Vector3 v;
    // Draws from the enclosing cube until the point lies in the sphere, which keeps the density
    // even. About 52% of tries succeed, so a call uses a varying number of draws.
    do
        v = {u(Generator()), u(Generator()), u(Generator())};
    while (glm::dot(v, v) > 1.0f);
    return v;
}

Host::Vector3 RotateTowards(const Host::Vector3& current, const Host::Vector3& target, float maxRadiansDelta,
                            float maxMagnitudeDelta) {
    constexpr float EPSILON = 1e-12f;
    float fromLength = glm::length(current);
    float toLength = glm::length(target);
    if (fromLength < EPSILON || toLength < EPSILON) {
        // No direction to turn: move the length along the target (or stay at zero).
        if (toLength < EPSILON)
            return current * (MoveTowards(fromLength, 0, maxMagnitudeDelta) / std::max(fromLength, EPSILON));
        return target / toLength * MoveTowards(fromLength, toLength, maxMagnitudeDelta);
    }
    Host::Vector3 from = current / fromLength, to = target / toLength;
    // Rounding can push the dot product of two unit vectors just past 1, where acos would return
    // NaN.
    float angle = std::acos(std::clamp(glm::dot(from, to), -1.0f, 1.0f));
    Host::Vector3 axis = glm::cross(from, to);
    // The cross product's length is the sine of the angle, so here it is too short to normalise.
    if (glm::length(axis) < 1e-6f) {
        // Parallel or opposite: any axis at right angles serves.
        axis = glm::cross(from, std::abs(from.x) < 0.9f ? Host::Vector3(1, 0, 0) : Host::Vector3(0, 1, 0));
    }
    axis = glm::normalize(axis);
    // Never turns past the target, and a negative limit counts as no turn.
    float turn = std::min(angle, std::max(maxRadiansDelta, 0.0f));
    Host::Vector3 direction = glm::angleAxis(turn, axis) * from;
    return direction * MoveTowards(fromLength, toLength, maxMagnitudeDelta);
}

} // namespace NucleusMath
