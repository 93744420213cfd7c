/*
 * Checks where the random numbers behind the nuclei start: a fresh seed for each launch, a fixed
 * one from ATOMROOM_SEED, or the default after a world reset. Seeds are compared through the first
 * point they produce, since the generator is shared static state and equal seeds must repeat the
 * same sequence.
 */
#include "app/scene/NucleusMath.h"

#include "app/AppTestSupport.h"
#include "host/World.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>
#include <string>

namespace {

// Sets ATOMROOM_SEED for one case and puts back what was there.
struct SeedSetting {
    explicit SeedSetting(const char* value) {
        // The old value is copied into a string before the variable changes, because the pointer
        // from getenv may not survive setenv or unsetenv.
        if (const char* old = std::getenv("ATOMROOM_SEED")) saved = old;
        if (value)
            setenv("ATOMROOM_SEED", value, 1);
        else
            unsetenv("ATOMROOM_SEED");
    }
    ~SeedSetting() {
        if (saved)
            setenv("ATOMROOM_SEED", saved->c_str(), 1);
        else
            unsetenv("ATOMROOM_SEED");
    }
    // Empty means the variable was not set at all, so the destructor removes it instead of setting
    // it to an empty text.
    std::optional<std::string> saved;
};

Host::Vector3 FirstPointAfterSeed(std::uint32_t seed) {
    NucleusMath::Seed(seed);
    return NucleusMath::RandomInsideUnitSphere();
}

TEST(NucleusMathSeed, EachLaunchSeedsAfreshUnlessTheSettingFixesIt) {
    {
        SeedSetting none(nullptr);
        LogCapture log;
        const std::uint32_t a = NucleusMath::LaunchSeed(), b = NucleusMath::LaunchSeed();
        EXPECT_NE(FirstPointAfterSeed(a), FirstPointAfterSeed(b)) << "two launches built the same nuclei";
        EXPECT_TRUE(log.Has("NucleusMath: seed " + std::to_string(a) + " (ATOMROOM_SEED="))
            << "logged to repeat";
    }
    {
        SeedSetting fixed("4242");
        EXPECT_EQ(NucleusMath::LaunchSeed(), 4242u);
        EXPECT_EQ(FirstPointAfterSeed(NucleusMath::LaunchSeed()), FirstPointAfterSeed(4242));
    }
    // In turn: no digits, trailing text, a negative number, and a value above the 32-bit maximum
    // of 4294967295. Each must give exactly one warning that quotes the text.
    for (const char* bad : {"abc", "12x", "-3", "99999999999"}) {
        SeedSetting setting(bad);
        LogCapture log;
        NucleusMath::LaunchSeed();
        ASSERT_EQ(log.Warnings().size(), 1u) << bad;
        EXPECT_EQ(log.Warnings()[0], std::string("NucleusMath: ATOMROOM_SEED '") + bad +
                                         "' is not a number from 0 to 4294967295; using a random seed");
    }
}

TEST(NucleusMathSeed, TheWorldResetRestartsFromTheDefaultSeed) {
    const Host::Vector3 expected = FirstPointAfterSeed(NucleusMath::DEFAULT_SEED);
    // This extra draw moves the generator further on, so the final comparison can only hold if the
    // reset seeds it again.
    NucleusMath::RandomInsideUnitSphere();
    Host::World::Reset();
    EXPECT_EQ(NucleusMath::RandomInsideUnitSphere(), expected);
}

} // namespace
