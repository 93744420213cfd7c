/*
 * Checks list items apart from any concrete kind: queued height animations, binding to views, and
 * the events an item raises. Each height change adds a subscription to the global Update event,
 * and each subscription runs the item's step once a frame, so the number of queued changes sets
 * the speed of the animation. Several tests therefore count subscriptions as well as heights. On
 * the view side, an item binds only to views of its own type and lets go of them when it is
 * destroyed.
 */
#include "ui/controls/list/ItemBase.h"

#include "framework/core/HalcyraLifecycle.h"
#include "ui/controls/list/ListTestSupport.h"

#include <gtest/gtest.h>

namespace {

using namespace ListTest;
using Halcyra::HalcyraLifecycle;

// Records every step of its height changes.
class AnimatedItem : public TestItem {
public:
    using TestItem::TestItem;
    std::vector<std::pair<float, float>> steps; // (lerp, linear)

protected:
    void OnAnimateHeightChange(float lerp, float linear) override { steps.emplace_back(lerp, linear); }
};

// An interpolator that overshoots: the height is clamped to the target while the hook sees the value.
class Overshoot : public Halcyra::BaseInterpolator {
public:
    float Interpolate(float t) override { return t * 1.5f; }
};

struct ItemScene {
    ListScene s;
    std::shared_ptr<AnimatedItem> item = std::make_shared<AnimatedItem>("item", 100);
    // After these two frames the item is in the list with a linked view and stands at its initial
    // height of 100, where the animations begin.
    ItemScene() {
        s.list->AddItem(item);
        ListScene::Frame();
        ListScene::Frame();
    }
    ViewBase* view() const { return s.list->LinkedView(item.get()); }
};

void FramesFor(float seconds) {
    // Adding one half rounds to the nearest frame, so a product such as 0.1 x 60 that falls just
    // under 6 is not cut to 5.
    for (int i = 0, n = static_cast<int>(seconds * 60 + 0.5f); i < n; ++i)
        UITestScene::Frame();
}

TEST(ItemBaseTest, ConstructionTakesAnIdAndAnEmptySequence) {
    auto a = Item("a", 40), b = Item("b");
    EXPECT_EQ(a->identifier(), "a");
    EXPECT_EQ(a->height(), 40);
    EXPECT_GT(a->id(), 0);
    EXPECT_EQ(b->id(), a->id() + 1);
    EXPECT_TRUE(a->itemSequence.filters.empty());
    EXPECT_TRUE(a->views().empty());
    EXPECT_FALSE(a->isAnimatingHeightChange());
    EXPECT_TRUE(a->compatibleViews().empty());
}

TEST(ItemBaseTest, TwoQueuedChangesRunOneAfterTheOtherAtDoubleRate) {
    ItemScene t;
    t.item->SetHeight(200, 0.3f);
    t.item->SetHeight(300, 0.3f);
    EXPECT_EQ(HalcyraLifecycle::Update.Count(), 2u);
    // Two subscriptions: each frame runs the step twice, so each change takes about 0.15 s.
    FramesFor(0.1f);
    EXPECT_TRUE(t.item->isAnimatingHeightChange());
    EXPECT_GT(t.item->height(), 100);
    EXPECT_LT(t.item->height(), 200);
    FramesFor(0.1f);
    EXPECT_GT(t.item->height(), 200) << "the second change started after the first";
    FramesFor(0.15f);
    EXPECT_FLOAT_EQ(t.item->height(), 300);
    EXPECT_FALSE(t.item->isAnimatingHeightChange());
    EXPECT_FLOAT_EQ(t.view()->rectTransform()->rect().height, 300);
    FramesFor(0.05f);
    // A subscription is removed only by a run that finds nothing left to do, which is why a few
    // idle frames are needed first.
    EXPECT_EQ(HalcyraLifecycle::Update.Count(), 0u) << "idle runs removed both subscriptions";
}

TEST(ItemBaseTest, StepsReportTheCurveAndClampTheHeight) {
    ItemScene t;
    t.item->SetHeight(200, 0.1f, std::make_shared<Overshoot>());
    FramesFor(0.2f);
    EXPECT_FLOAT_EQ(t.item->height(), 200);
    ASSERT_GE(t.item->steps.size(), 5u);
    // The change lasts 6 steps, so the fifth has a linear progress of about 5 / 6 and an
    // interpolated value of about 1.25. Unclamped, the height would be 225 instead of 200.
    auto [lerp, linear] = t.item->steps[4];
    EXPECT_FLOAT_EQ(lerp, linear * 1.5f);
    EXPECT_GT(lerp, 1) << "the hook sees the interpolated value unclamped";
    EXPECT_FLOAT_EQ(t.item->steps.back().second, 1);
}

TEST(ItemBaseTest, AZeroDurationCompletesOnTheFirstRun) {
    ItemScene t;
    t.item->SetHeight(40);
    ListScene::Frame(); // takes the change
    ListScene::Frame(); // completes it
    EXPECT_FLOAT_EQ(t.item->height(), 40);
    ASSERT_EQ(t.item->steps.size(), 1u);
    // There is no division by the zero duration to be seen in the result: the single step reports
    // full progress for both values.
    EXPECT_EQ(t.item->steps[0], std::make_pair(1.0f, 1.0f));
}

TEST(ItemBaseTest, SupplantStopsTheChangeWhereItStands) {
    ItemScene t;
    t.item->SetHeight(300, 1.0f);
    FramesFor(0.5f);
    // Half of a one-second change from 100 to 300 is about 200; the wide bounds allow for the
    // frame that only takes the change up.
    float reached = t.item->height();
    EXPECT_GT(reached, 150);
    EXPECT_LT(reached, 250);
    // The last argument drops the running change. Its subscription remains, so together with the
    // new one there are two runs per frame.
    t.item->SetHeight(0, 0.5f, nullptr, true);
    EXPECT_FALSE(t.item->isAnimatingHeightChange());
    EXPECT_FLOAT_EQ(t.item->height(), reached);
    // The next run starts the new change from there (the second subscription then takes one step).
    ListScene::Frame();
    // In this frame the first run takes up the change and the second makes one step, 1/60 s of 0.5
    // s, which is 1/30 of the way to 0. From a height of 200 that leaves about 193.3.
    EXPECT_NEAR(t.item->height(), reached * (1 - 1.0f / 30), 0.01f);
    FramesFor(0.6f);
    EXPECT_FLOAT_EQ(t.item->height(), 0);
}

TEST(ItemBaseTest, DestroyDropsOneSubscriptionAndAnnouncesTheEnd) {
    auto item = Item("a");
    item->SetHeight(10, 1);
    int destroyed = 0;
    item->OnDestroyed += [&](ItemBase* i) {
        EXPECT_EQ(i, item.get());
        ++destroyed;
    };
    item->Destroy();
    EXPECT_EQ(destroyed, 1);
    EXPECT_EQ(HalcyraLifecycle::Update.Count(), 0u);
    // An item going away never leaves its step behind.
    Item("b")->SetHeight(5, 1);
    EXPECT_EQ(HalcyraLifecycle::Update.Count(), 0u);
}

TEST(ItemBaseTest, AttachingSyncsSizesAndBindsOnlyAMatchingView) {
    ListScene s;
    auto shown = Item("shown", 70);
    s.list->AddItem(shown);
    auto other = std::make_shared<OtherItem>("o", 30);
    s.list->AddItem(other);
    ListScene::Frame();
    auto* view = s.ViewOf(shown);
    auto* otherView = s.list->LinkedView(other.get());
    ASSERT_TRUE(view && otherView);
    // Attached by the list: synced, sized, bound, and its graphics redrawn.
    EXPECT_EQ(view->shown, "shown");
    EXPECT_EQ(view->item(), shown.get());
    EXPECT_EQ(view->attached, 1);
    EXPECT_FLOAT_EQ(view->rectTransform()->rect().height, 70);
    EXPECT_EQ(shown->views().size(), 1u);

    auto stray = Item("stray", 10);
    // Both calls must be ignored without an error, and the other item's view must not be taken
    // over.
    stray->AttachView(otherView); // another type
    stray->AttachView(nullptr);
    EXPECT_TRUE(stray->views().empty());
    // Attaching the same view twice adds no second entry and does not sync again, so the count of
    // syncs stays at one.
    shown->AttachView(view); // already bound
    EXPECT_EQ(shown->views().size(), 1u);
    EXPECT_EQ(shown->syncs, 1);

    // Detaching through an item that does not own the view must leave the real binding alone.
    stray->DetachView(view); // not bound to it
    EXPECT_EQ(view->item(), shown.get());
    shown->text = "changed";
    // A bound view does not watch the text; the change reaches it through this call.
    shown->Sync();
    EXPECT_EQ(view->shown, "changed");
    shown->DetachView(view);
    EXPECT_EQ(view->item(), nullptr);
    EXPECT_EQ(view->detached, 1);
    EXPECT_TRUE(shown->views().empty());
}

TEST(ItemBaseTest, PressAndHoldRaiseTheirEvents) {
    auto item = Item("a");
    std::vector<std::string> events;
    item->OnPressed += [&](ItemBase*, const Halcyra::Input::InteractionPtr& i) {
        events.push_back("press " + std::to_string(i->id));
    };
    item->OnHeld += [&](ItemBase*, const Halcyra::Input::InteractionPtr& i) {
        events.push_back("hold " + std::to_string(i->id));
    };
    auto interaction = std::make_shared<Halcyra::Input::Interaction>(
        7, Host::Vector2{}, Host::Vector2{}, Host::Vector2{}, Halcyra::Input::Interaction::Phase::Ended,
        Halcyra::Input::Interaction::Source::Touch, nullptr);
    // Both are called directly, with no view or finger involved; the id shows that handlers get
    // the interaction that was passed in.
    item->Press(interaction);
    item->Hold(interaction);
    EXPECT_EQ(events, (std::vector<std::string>{"press 7", "hold 7"}));
}

TEST(ItemBaseTest, AnItemGoneBeforeItsViewLeavesTheViewUnbound) {
    ListScene s;
    auto item = Item("a");
    auto* view = dynamic_cast<TestView*>(s.list->GetView(item)); // a view the list does not link
    ASSERT_NE(view, nullptr);
    item->AttachView(view);
    EXPECT_EQ(view->item(), item.get());
    // The last owner goes here while the view lives on. The item has to unbind its views as it is
    // destroyed, or the view would keep a dangling pointer to it.
    item.reset();
    EXPECT_EQ(view->item(), nullptr);
    EXPECT_EQ(view->detached, 1);
}

} // namespace
