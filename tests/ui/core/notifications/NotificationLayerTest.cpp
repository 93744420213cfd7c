// The notification queue: priority and age order, pre-emption and the return of a permanent banner,
// lifespans on unscaled time, and the slide between the hidden and shown positions.
#include "ui/core/notifications/NotificationLayer.h"

#include "ui/core/transitions/TransitionTestSupport.h"
#include "ui/core/transitions/VidaTransitionImmediate.h"

#include <gtest/gtest.h>

#include <limits>

namespace {

using Type = Notification::Type;

// Each test gets a new scene with one layer, whose shown and hidden positions differ only in y
// (500 and 700), so Y() alone tells how far a banner has slid.
struct NotificationLayerTest : ::testing::Test {
    TransitionTest::Scene scene;
    Host::SceneObject* layerObject = scene.ui.Panel("Notifications", {0, 0, 800, 600});
    NotificationLayer* layer = nullptr;

    void SetUp() override {
        layer = layerObject->AddComponent<NotificationLayer>();
        layer->transition = TransitionTest::Make<Halcyra::UI::VidaTransitionImmediate>(layerObject, nullptr);
        layer->showPosition = {400, 500};
        layer->hidePosition = {400, 700};
        scene.ui.Activate();
        // The time scale is global and one test below sets it to 0, so every test starts by
        // putting it back to 1.
        Host::Time::timeScale = 1; // banners take the game time as their age
    }

    // The default lifespan of -1 makes a permanent banner. Each call also runs a frame, so
    // creation order fixes the age order, and a layer that is already showing something moves on
    // by 0.01 s too.
    Notification* Banner(Type type, float lifespan = -1) {
        auto* object = scene.ui.Panel("Banner", {0, 0, 400, 100}, layerObject);
        auto* n = object->AddComponent<Notification>();
        n->type = type;
        n->lifespan = lifespan;
        TransitionTest::Scene::Frame(0.01f); // the next banner is younger
        return n;
    }
    // Runs whole frames until the time is used up. The small tolerance keeps rounding in the
    // summed t from adding a frame: 0.5 s in steps of 0.25 gives two frames, not three.
    static void Run(float seconds, float step = 1.0f / 60) {
        for (float t = 0; t < seconds - 1e-6f; t += step)
            TransitionTest::Scene::Frame(step);
    }
    static float Y(Notification* n) { return n->rectTransform()->anchoredPosition().y; }
};

using NotificationTest = NotificationLayerTest;

TEST_F(NotificationTest, ABannerStartsBelowItsAnchorAndIdsCountUpAndWrap) {
    // Set before the banner is created, since its starting x is taken from the screen width: 640 /
    // 2 = 320.
    Host::Screen::width = 640;
    Notification* first = Banner(Type::Status);
    EXPECT_EQ(first->id(), 0);
    EXPECT_EQ(first->rectTransform()->anchoredPosition(), Host::Vector2(320, -100));
    EXPECT_EQ(Banner(Type::Status)->id(), 1);

    // The next banner takes exactly the id set here, and the one after it gets the lowest int32
    // value, so the highest value itself is skipped.
    Notification::SetNextId(std::numeric_limits<int32_t>::max() - 1);
    EXPECT_EQ(Banner(Type::Status)->id(), std::numeric_limits<int32_t>::max() - 1);
    EXPECT_EQ(Banner(Type::Status)->id(), std::numeric_limits<int32_t>::min());
}

TEST_F(NotificationTest, OrderingIsTypeThenAge) {
    Notification* oldStatus = Banner(Type::Status);
    Notification* newStatus = Banner(Type::Status);
    // The tip is the youngest of the three yet sorts first, which shows that type outweighs age. A
    // negative result means that the left banner goes first.
    Notification* tip = Banner(Type::Tip);
    EXPECT_LT(tip->CompareTo(oldStatus), 0);
    EXPECT_GT(oldStatus->CompareTo(tip), 0);
    EXPECT_LT(oldStatus->CompareTo(newStatus), 0);
    EXPECT_EQ(oldStatus->CompareTo(oldStatus), 0);
    // A banner sorts ahead of null.
    EXPECT_EQ(oldStatus->CompareTo(nullptr), -1);
}

TEST_F(NotificationLayerTest, SlidesInEasedOverAQuarterSecondAndOutAgain) {
    Notification* n = Banner(Type::Status);
    layer->AddNotification(n);
    EXPECT_EQ(layer->current(), n);
    EXPECT_TRUE(layer->showing());
    TransitionTest::Scene::Frame(0.125f); // lerp 0.5, eased 0.75
    EXPECT_FLOAT_EQ(layer->lerp(), 0.5f);
    // Half of the quarter second has passed, so y = 700 - 200 * 0.75 = 550; without easing it
    // would be 600.
    EXPECT_FLOAT_EQ(Y(n), 700 - 200 * 0.75f);
    TransitionTest::Scene::Frame(0.125f);
    EXPECT_FLOAT_EQ(Y(n), 500);
    Run(5);
    EXPECT_EQ(layer->current(), n) << "a permanent banner stays";

    layer->RemoveNotification(n->id());
    EXPECT_FALSE(layer->showing());
    EXPECT_TRUE(layer->HasNotification(n->id())) << "current until it has slid out";
    // This single frame covers the whole slide out, and the short one after it is there for the
    // layer to let go of the banner.
    TransitionTest::Scene::Frame(0.25f);
    EXPECT_FLOAT_EQ(Y(n), 700);
    TransitionTest::Scene::Frame(0.01f);
    EXPECT_EQ(layer->current(), nullptr);
    EXPECT_FALSE(layer->IsShowingNotification());
    EXPECT_TRUE(n->sceneObject()) << "the creator owns the banner";
}

TEST_F(NotificationLayerTest, AMoreUrgentBannerPreEmptsAndThePermanentOneComesBack) {
    Notification* status = Banner(Type::Status);
    layer->AddNotification(status);
    Run(0.5f);
    Notification* warning = Banner(Type::Warning);
    layer->AddNotification(warning);
    EXPECT_FALSE(layer->showing()) << "the status banner slides out";
    EXPECT_EQ(layer->queue(), (std::vector<Notification*>{warning, status}));
    // Sliding out takes 0.25 s, so 0.3 s is enough to hand over to the next banner but not to
    // finish its slide in. The second run of 0.3 s completes that, and the same pair of runs is
    // used for the way back.
    Run(0.3f);
    EXPECT_EQ(layer->current(), warning);
    Run(0.3f);
    EXPECT_FLOAT_EQ(Y(warning), 500);
    EXPECT_FLOAT_EQ(Y(status), 700);

    layer->RemoveNotification(warning->id());
    Run(0.3f);
    EXPECT_EQ(layer->current(), status);
    Run(0.3f);
    EXPECT_FLOAT_EQ(Y(status), 500);
}

TEST_F(NotificationLayerTest, WhatIsAddedBehindTheCurrentBanner) {
    Notification* warning = Banner(Type::Warning);
    layer->AddNotification(warning);
    layer->AddNotification(Banner(Type::Tip, 3));     // timed, not more urgent: dropped
    layer->AddNotification(Banner(Type::Status, -2)); // negative but not -1: dropped too
    // Created first but added second, to set age against the order of adding.
    Notification* older = Banner(Type::Status);
    Notification* younger = Banner(Type::Status);
    layer->AddNotification(younger); // same type: age decides, not the order of adding
    layer->AddNotification(older);
    Notification* tip = Banner(Type::Tip);
    layer->AddNotification(tip);
    // The queue holds only the waiting banners, so the current warning is not in it. The tip leads
    // by type although it was created last.
    EXPECT_EQ(layer->queue(), (std::vector<Notification*>{tip, older, younger}));
    EXPECT_EQ(layer->current(), warning);
}

TEST_F(NotificationLayerTest, PreEmptingATimedBannerDropsIt) {
    Notification* timed = Banner(Type::Status, 10);
    layer->AddNotification(timed);
    Run(0.3f);
    Notification* urgent = Banner(Type::Immediate);
    layer->AddNotification(urgent);
    // A permanent banner would be waiting here behind the urgent one. The timed one is not put
    // back, though it stays on screen until it has slid out, hence the longer run before
    // HasNotification is checked.
    EXPECT_EQ(layer->queue(), (std::vector<Notification*>{urgent}));
    Run(0.6f);
    EXPECT_EQ(layer->current(), urgent);
    EXPECT_FALSE(layer->HasNotification(timed->id()));
}

TEST_F(NotificationLayerTest, RemovingAQueuedBannerLeavesTheOneOnScreen) {
    Notification* shown = Banner(Type::Warning);
    Notification* waiting = Banner(Type::Status);
    layer->AddNotification(shown);
    layer->AddNotification(waiting);
    Run(0.3f);
    // Removing a waiting banner only takes it out of the queue; the slide out is for the banner on
    // screen.
    layer->RemoveNotification(waiting->id());
    layer->RemoveNotification(12345); // nobody's id
    EXPECT_FALSE(layer->HasNotification(waiting->id()));
    EXPECT_TRUE(layer->showing());
    EXPECT_EQ(layer->current(), shown);
    EXPECT_TRUE(layer->IsShowingNotification());
}

TEST_F(NotificationLayerTest, ALifespanRunsOutOnUnscaledTime) {
    Host::Time::timeScale = 0; // the app's pause does not stop banners
    Notification* n = Banner(Type::Tip, 2);
    Notification* next = Banner(Type::Status);
    layer->AddNotification(n);
    layer->AddNotification(next);
    // The lifespan of 2 s includes the slide in. The banner still shows after 1.9 s and is leaving
    // by 2.1 s; counted from the end of the slide in, it would last until 2.25 s. The 0.3 s after
    // that cover the slide out and the change to the next banner.
    Run(1.9f, 0.1f);
    EXPECT_TRUE(layer->showing());
    Run(0.2f, 0.1f);
    EXPECT_FALSE(layer->showing());
    EXPECT_EQ(layer->current(), n);
    Run(0.3f, 0.1f);
    EXPECT_EQ(layer->current(), next);
}

TEST_F(NotificationLayerTest, ALifespanEndingOnExactlyZeroStillEnds) {
    Notification* n = Banner(Type::Status, 0.5f);
    layer->AddNotification(n);
    // 0.5 and 0.25 are exact in binary, so two frames leave a remaining life of exactly 0. A check
    // for less than zero would keep the banner for another frame.
    Run(0.5f, 0.25f);
    EXPECT_FALSE(layer->showing());
}

TEST_F(NotificationLayerTest, ABannerItsCreatorDestroysIsLetGo) {
    Notification* doomed = Banner(Type::Warning);
    Notification* waiting = Banner(Type::Status);
    layer->AddNotification(doomed);
    layer->AddNotification(waiting);
    Run(0.3f);
    Host::DestroyImmediate(doomed->sceneObject());
    // Much shorter than a slide out: with the banner's object gone there is nothing to move, so
    // the waiting banner takes over at once.
    Run(0.05f);
    EXPECT_EQ(layer->current(), waiting);
    Run(0.3f);
    EXPECT_FLOAT_EQ(Y(waiting), 500);
}

} // namespace
