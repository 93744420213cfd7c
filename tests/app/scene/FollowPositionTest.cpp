/*
 * Runs FollowPosition through real frames and checks where the follower ends up. The first frame
 * records the start offset and heading, and later frames apply them to the moved target, so a test
 * sets its options before the first Frame and moves the target after it.
 */
#include "app/scene/FollowPosition.h"

#include "app/AppTestSupport.h"
#include "host/Loop.h"

#include <gtest/gtest.h>

namespace {

void ExpectNear(const Host::Vector3& a, const Host::Vector3& b, float tolerance = 1e-4f) {
    EXPECT_NEAR(a.x, b.x, tolerance);
    EXPECT_NEAR(a.y, b.y, tolerance);
    EXPECT_NEAR(a.z, b.z, tolerance);
}

// A target at (1, 0, 2) heading 30 degrees, and a follower at (1, 0.5, 3) tilted 10 degrees about x and
// turned 20 degrees.
struct FollowPositionTest : ::testing::Test {
    Host::SceneObject* target = Host::SceneObject::Create("Target");
    Host::SceneObject* follower = Host::SceneObject::Create("Follower");
    FollowPosition* follow = nullptr;

    void SetUp() override {
        target->transform()->setPosition({1, 0, 2});
        target->transform()->setEulerAngles({0, 30, 0});
        follower->transform()->setPosition({1, 0.5f, 3});
        follower->transform()->setEulerAngles({10, 20, 0});
        follow = follower->AddComponent<FollowPosition>();
        follow->target = target->transform();
    }
    static void Frame() { Host::Loop::RunFrame(1.0f / 60.0f); }
};

TEST_F(FollowPositionTest, KeepsTheStartOffsetAndOwnRotationWithoutYawMatching) {
    Frame();
    // The follower's start less the target's: (1, 0.5, 3) - (1, 0, 2). The yaw offset is the
    // follower's own 20 degrees, not the difference from the target's 30.
    ExpectNear(follow->offset, {0, 0.5f, 1});
    EXPECT_NEAR(follow->yawOffset, 20, 1e-3f);
    target->transform()->setPosition({-2, 1, 0});
    target->transform()->setEulerAngles({0, 90, 0});
    Frame();
    // The new target place plus the offset: (-2, 1, 0) + (0, 0.5, 1).
    ExpectNear(follower->transform()->position(), {-2, 1.5f, 1});
    ExpectNear(follower->transform()->eulerAngles(), {10, 20, 0}, 1e-3f);
}

TEST_F(FollowPositionTest, YawMatchingAddsTheTargetsHeadingAndKeepsTheStartTilt) {
    follow->matchRotationYaw = true;
    Frame();
    target->transform()->setEulerAngles({15, 90, 5}); // only the target's heading counts
    Frame();
    // The target's 90 degrees plus the follower's starting 20 give 110; the tilt of 10 stays, and
    // the target's own 15 and 5 are ignored.
    ExpectNear(follower->transform()->eulerAngles(), {10, 110, 0}, 1e-3f);
    EXPECT_NEAR(follow->euler.y, 110, 1e-3f);
    ExpectNear(follower->transform()->position(), {1, 0.5f, 3}); // the offset does not turn
}

TEST_F(FollowPositionTest, FollowsWithinTheFrameTheTargetMovedIn) {
    // A component that moves the target during Update: LateUpdate must already see the new place.
    struct Mover : Host::Component {
        Host::Transform* what = nullptr;
        void Update() override { what->Translate({0, 0, 1}); }
    };
    target->AddComponent<Mover>()->what = target->transform();
    Frame(); // Start takes the offset before the first move
    // Measured against the target's place after its move. A follower that read the position too
    // early would be one step behind.
    ExpectNear(follower->transform()->position(),
               target->transform()->position() + Host::Vector3(0, 0.5f, 1));
}

TEST_F(FollowPositionTest, WithoutATargetItWarnsOnceAndStaysPut) {
    // Cleared before the first frame, so the component starts without a target; the second frame
    // shows that the warning is not repeated.
    follow->target = nullptr;
    AppTest::LogCapture log;
    Frame();
    Frame();
    EXPECT_EQ(log.Warnings(), (std::vector<std::string>{"FollowPosition: Follower has no target to follow"}));
    ExpectNear(follower->transform()->position(), {1, 0.5f, 3});
}

} // namespace
