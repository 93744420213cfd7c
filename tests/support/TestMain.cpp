// Every test case starts from a fresh world: class-wide state reset, no scene, no templates.
#include "host/Log.h"
#include "host/World.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

namespace {
class FreshWorld : public ::testing::EmptyTestEventListener {
    void OnTestStart(const ::testing::TestInfo&) override { Host::World::Reset(); }
    void OnTestEnd(const ::testing::TestInfo&) override { Host::World::Reset(); }
};

// The user's folders (prefs, logs, caches) of every test are under the build folder: a test never
// reads or writes the real ones.
void UseTestHome() {
    std::filesystem::path home = std::filesystem::path(ATOMROOM_BUILD_DIR) / "test-home";
    for (auto [variable, folder] :
         {std::pair{"XDG_CONFIG_HOME", "config"}, std::pair{"XDG_STATE_HOME", "state"},
          std::pair{"XDG_DATA_HOME", "data"}, std::pair{"XDG_CACHE_HOME", "cache"}})
        setenv(variable, (home / folder).c_str(), 1);
}
} // namespace

int main(int argc, char** argv) {
    ::testing::InitGoogleTest(&argc, argv);
    UseTestHome();
    if (!getenv("ATOMROOM_TEST_LOG")) Host::Log::SetEcho(false);
    ::testing::UnitTest::GetInstance()->listeners().Append(new FreshWorld);
    return RUN_ALL_TESTS();
}
