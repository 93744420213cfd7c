/*
 * Checks when the static OnUpdate event of TrackedPoseDriver fires: once per frame, after the
 * LateUpdate calls and after the camera has taken its pose. The handlers append letters to a
 * string, so the order of calls can be read from the text. Since the event is static, it is shared
 * by all subscribers and is silent while the driver is disabled or destroyed.
 */
#include "app/scene/TrackedPoseDriver.h"

#include "host/Loop.h"
#include "host/SceneObject.h"
#include "host/Transform.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// Logs its LateUpdate, to place the tick within the frame.
struct LateLogger : Host::Component {
    // Points to the test's own string; it must be set before the first frame runs, because
    // LateUpdate writes through it unchecked.
    std::string* log = nullptr;
    void LateUpdate() override { *log += "L"; }
};

class TrackedPoseDriverTest : public ::testing::Test {
protected:
    void SetUp() override {
        camera = Host::SceneObject::Create("AR Camera");
        camera->SetActive(false);
        driver = camera->AddComponent<TrackedPoseDriver>();
        Services::Ar::Pose pose;
        pose.position = {1, 2, 3};
        // A fixed pose stands in for tracking, so the expected camera position is known exactly.
        driver->poseProvider = std::make_shared<Services::Ar::StaticPose>(pose);
        camera->SetActive(true);
    }
    Host::SceneObject* camera = nullptr;
    TrackedPoseDriver* driver = nullptr;
};

TEST_F(TrackedPoseDriverTest, TickRunsOncePerFrameAfterTheCameraTookThePoseAndAfterLateUpdate) {
    std::string log;
    Host::SceneObject::Create("Late")->AddComponent<LateLogger>()->log = &log;
    // Starts away from the pose, so a tick that ran before the camera moved would be caught.
    Host::Vector3 seen{0, 0, 0};
    Host::Delegate<> tick([&] {
        log += "T";
        seen = camera->transform()->position();
    });
    TrackedPoseDriver::OnUpdate += tick;
    Host::Loop::RunHeadless(3);
    EXPECT_EQ(log, "LTLTLT");
    EXPECT_EQ(seen, Host::Vector3(1, 2, 3));
}

TEST_F(TrackedPoseDriverTest, SubscribersRunInOrderAndRemoveThenAddHoldsOnce) {
    std::string log;
    struct Subscriber {
        std::string* log;
        char mark;
        void Tick() { *log += mark; }
        void Subscribe() {
            // Removing a handler that is not held does nothing, so this pair is fit for the first
            // call as well as for repeats.
            TrackedPoseDriver::OnUpdate -= Host::Delegate(this, &Subscriber::Tick);
            TrackedPoseDriver::OnUpdate += Host::Delegate(this, &Subscriber::Tick);
        }
    };
    Subscriber computer{&log, 'C'}, placement{&log, 'P'}, atom{&log, 'A'};
    computer.Subscribe();
    placement.Subscribe();
    atom.Subscribe();
    atom.Subscribe(); // twice: still held once
    Host::Loop::RunHeadless(1);
    EXPECT_EQ(log, "CPA");
    // A newly built delegate removes the old one, because delegates match by object and method.
    TrackedPoseDriver::OnUpdate -= Host::Delegate(&placement, &Subscriber::Tick);
    Host::Loop::RunHeadless(1);
    EXPECT_EQ(log, "CPACA");
    // The event outlives this test, and its delegates point to subscribers on the stack.
    TrackedPoseDriver::OnUpdate.Clear();
}

TEST_F(TrackedPoseDriverTest, NoTickWhileTheDriverIsDisabled) {
    int ticks = 0;
    Host::Delegate<> tick([&] { ++ticks; });
    TrackedPoseDriver::OnUpdate += tick;
    driver->setEnabled(false);
    Host::Loop::RunHeadless(2);
    EXPECT_EQ(ticks, 0);
    driver->setEnabled(true);
    Host::Loop::RunHeadless(2);
    EXPECT_EQ(ticks, 2);
    // Destroying the camera takes the driver with it, so the count must stay at 2 in the next
    // frame.
    Host::DestroyImmediate(camera);
    Host::Loop::RunHeadless(1);
    EXPECT_EQ(ticks, 2);
}

} // namespace
