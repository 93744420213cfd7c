// Every test case starts from a fresh world: class-wide state reset, no scene, no templates.
#include "host/Log.h"
#include "host/World.h"

#include <gtest/gtest.h>

namespace {
class FreshWorld : public ::testing::EmptyTestEventListener {
    void OnTestStart(const ::testing::TestInfo&) override { Host::World::Reset(); }
    void OnTestEnd(const ::testing::TestInfo&) override { Host::World::Reset(); }
};
} // namespace

int main(int argc, char** argv) {
    ::testing::InitGoogleTest(&argc, argv);
    if (!getenv("ATOMROOM_TEST_LOG")) Host::Log::SetEcho(false);
    ::testing::UnitTest::GetInstance()->listeners().Append(new FreshWorld);
    return RUN_ALL_TESTS();
}
