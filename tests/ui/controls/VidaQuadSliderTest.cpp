/*
 * Checks a slider whose four edges can each be dragged inwards from the outer boundary of its
 * rect. An edge's offset, from 0 at the boundary to 64 pixels at full travel, is mapped onto its
 * range so that offset 0 gives the maximum and full travel the minimum. The scene sets the ranges,
 * subscribes to all four change events and only then activates the slider; drags are then judged
 * by value, quad offsets, label text and recorded events.
 */
#include "ui/controls/VidaQuadSlider.h"

#include "framework/log/LogManager.h"
#include "framework/log/LogTestSupport.h"
#include "host/World.h"
#include "services/text/TextGraphic.h"
#include "ui/controls/ControlTestSupport.h"

#include <gtest/gtest.h>

namespace {

using Halcyra::UI::VidaQuadSlider;
using Host::TouchPhase;
using Slider = VidaQuadSlider::Slider;
using namespace ControlTest;

// A 200 x 200 slider at (100, 100) on the 800 x 600 canvas (one pixel per unit), every edge starting
// at its outer boundary unless `configure` says otherwise.
struct QuadScene {
    std::shared_ptr<LogTest::RecordingLogger> log = std::make_shared<LogTest::RecordingLogger>();
    UITestScene scene;
    Host::SceneObject* object = scene.Panel("Quad", {100, 100, 200, 200});
    VidaQuadSlider* slider = object->AddComponent<VidaQuadSlider>();
    struct Event {
        Slider edge;
        float value;
        bool final;
        bool operator==(const Event&) const = default;
    };
    std::vector<Event> events;

    // Each range holds minimum, maximum and initial value. The configure call comes after these
    // defaults, so it can override them, and before activation, which corrects the ranges and
    // places the edges.
    template <class F> explicit QuadScene(F configure) {
        Halcyra::Log::LogManager::ActiveLogs.push_back(log);
        slider->leftRange = {0, 10, 10};
        slider->rightRange = {0, 20, 20};
        slider->topRange = {-1, 1, 1};
        slider->bottomRange = {100, 200, 200};
        configure(*slider);
        // The handlers capture this scene, so it must not be copied or moved. They are attached
        // before activation, so an event raised at startup would be recorded too and upset the
        // exact counts in the tests.
        slider->OnLeftSliderChanged += [this](float v, bool f) { events.push_back({Slider::Left, v, f}); };
        slider->OnRightSliderChanged += [this](float v, bool f) { events.push_back({Slider::Right, v, f}); };
        slider->OnTopSliderChanged += [this](float v, bool f) { events.push_back({Slider::Top, v, f}); };
        slider->OnBottomSliderChanged += [this](float v, bool f) {
            events.push_back({Slider::Bottom, v, f});
        };
        scene.Activate();
    }
    QuadScene() : QuadScene([](VidaQuadSlider&) {}) {}
    ~QuadScene() { std::erase(Halcyra::Log::LogManager::ActiveLogs, log); }

    std::string Label(const char* suffix) const {
        auto* text = object->Find("Quad Quad Slider/Quad" + std::string(suffix))
                         ->GetComponent<Services::Text::TextGraphic>();
        return text ? text->text : "<none>";
    }
    std::vector<std::string> Errors() const {
        std::vector<std::string> out;
        for (const auto& c : log->calls)
            if (c.level == Halcyra::Log::LogVerbosity::Error) out.push_back(c.formatted);
        return out;
    }
    Host::RectTransform* quad() const { return slider->quadTransform.get(); }
};

// Press and move go into separate frames, so the edge is grabbed at the first point before it is
// dragged to the second. Without release the finger stays down and the caller has to end the
// contact.
void Drag(Host::Vector2 from, Host::Vector2 to, bool release = true) {
    Touch(0, TouchPhase::Began, from);
    Frames(1);
    Touch(0, TouchPhase::Moved, to);
    Frames(1);
    if (!release) return;
    Touch(0, TouchPhase::Ended, to);
    Frames(2);
}

TEST(VidaQuadSlider, BuildsItsPartsFixesTheRangesAndPlacesTheEdgesAtTheirInitialValues) {
    QuadScene s([](VidaQuadSlider& q) {
        q.leftRange = {0, 10, 5};     // half way: 32 pixels in
        q.rightRange = {5, 5, 9};     // empty: becomes (5, 6), the value clamped to 6
        q.topRange = {0, 0, 0};       // the default: (0, 1) at 0, full inward travel
        q.bottomRange = {0, 4, 1234}; // clamped to the outer boundary
    });
    // Only the bounds are corrected in the stored range: the initial value stays 9 here, while the
    // slider's actual value is clamped to 6.
    EXPECT_EQ(s.slider->rightRange, Host::Vector3(5, 6, 9));
    EXPECT_EQ(s.slider->topRange, Host::Vector3(0, 1, 0));
    EXPECT_FLOAT_EQ(s.slider->leftSliderValue(), 5);
    EXPECT_FLOAT_EQ(s.slider->rightSliderValue(), 6);
    EXPECT_FLOAT_EQ(s.slider->topSliderValue(), 0);
    EXPECT_FLOAT_EQ(s.slider->bottomSliderValue(), 4);
    ASSERT_NE(s.quad(), nullptr);
    EXPECT_EQ(s.quad()->sceneObject()->name(), "Quad Quad Slider");
    EXPECT_EQ(s.quad()->offsetMin(), Host::Vector2(32, 0));
    // The top edge sits at its minimum, hence 64 pixels in, and upper offsets count inwards as
    // negative. The right edge sits at its maximum and stays at 0.
    EXPECT_EQ(s.quad()->offsetMax(), Host::Vector2(0, -64));
    auto* interior = s.object->Find("Quad Quad Slider/Quad Quad Interior");
    ASSERT_NE(interior, nullptr);
    EXPECT_EQ(static_cast<Host::RectTransform*>(interior->transform())->offsetMin(), Host::Vector2(8, 8));
    EXPECT_EQ(s.Label(" Left Slider Text"), "5.00");
    EXPECT_EQ(s.Label(" Right Slider Text"), "6.00");
    EXPECT_EQ(s.Label(" Bottom Slider Text"), "4.00");
    auto* left = s.slider->leftSliderText.get();
    ASSERT_NE(left, nullptr);
    EXPECT_EQ(left->alignment, Services::Text::TextAnchor::MiddleRight);
    EXPECT_EQ(left->rectTransform()->pivot(), Host::Vector2(1, 0.5f));
    EXPECT_TRUE(s.Errors().empty()) << "an empty range is no mistake";
}

// The value follows the pointer's distance from the outer boundary, not the distance dragged: the
// left edge is grabbed at 105 and dropped at 132, and 132 - 100 = 32 gives 10 - 10 x 32 / 64 = 5.
// The last two cases leave the travel on either side, with offsets of 150 and -80 clamped to 64
// and 0.
TEST(VidaQuadSlider, EachEdgeMapsItsInwardOffsetOntoItsRange) {
    struct Case {
        Slider edge;
        Host::Vector2 grab, to;
        float value;
        Host::Vector2 offsetMin, offsetMax;
    };
    const Case cases[] = {
        // 32 of 64 pixels in: the middle of each range
        {Slider::Left, {105, 200}, {132, 200}, 5, {32, 0}, {0, 0}},
        {Slider::Right, {295, 200}, {268, 200}, 10, {0, 0}, {-32, 0}},
        {Slider::Top, {200, 295}, {200, 268}, 0, {0, 0}, {0, -32}},
        {Slider::Bottom, {200, 105}, {200, 132}, 150, {0, 32}, {0, 0}},
        // beyond full travel, and back out past the outer edge
        {Slider::Left, {100, 200}, {250, 200}, 0, {64, 0}, {0, 0}},
        {Slider::Bottom, {200, 110}, {200, 20}, 200, {0, 0}, {0, 0}},
    };
    for (const Case& c : cases) {
        Host::World::Reset(); // a fresh scene per case
        QuadScene s;
        Drag(c.grab, c.to);
        EXPECT_FLOAT_EQ(s.slider->value(c.edge), c.value) << static_cast<int>(c.edge);
        EXPECT_EQ(s.quad()->offsetMin(), c.offsetMin) << static_cast<int>(c.edge);
        EXPECT_EQ(s.quad()->offsetMax(), c.offsetMax) << static_cast<int>(c.edge);
        // One event while dragging and the final one at release, for that edge only.
        ASSERT_EQ(s.events.size(), 2u) << c.grab.x << "," << c.grab.y;
        EXPECT_EQ(s.events[0], (QuadScene::Event{c.edge, c.value, false}));
        EXPECT_EQ(s.events[1], (QuadScene::Event{c.edge, c.value, true}));
        EXPECT_FALSE(s.slider->currentSelection());
    }
}

// The lock shares the offset, not the value: 32 pixels on the left put the right edge 32 pixels in
// as well, which on its own range of 0 to 20 is 10.
TEST(VidaQuadSlider, LockedEdgesMoveTogether) {
    QuadScene s([](VidaQuadSlider& q) { q.lockHorizontalSliders = true; });
    Drag({105, 200}, {132, 200});
    EXPECT_FLOAT_EQ(s.slider->leftSliderValue(), 5);
    EXPECT_FLOAT_EQ(s.slider->rightSliderValue(), 10);
    EXPECT_EQ(s.quad()->offsetMax(), Host::Vector2(-32, 0));
    EXPECT_EQ(s.Label(" Right Slider Text"), "10.00");
    EXPECT_FLOAT_EQ(s.slider->topSliderValue(), 1) << "the vertical pair is not locked";
}

TEST(VidaQuadSlider, LockedVerticalEdgesMoveTogether) {
    QuadScene v([](VidaQuadSlider& q) { q.lockVerticalSliders = true; });
    // The bottom edge goes 116 - 100 = 16 pixels in, a quarter of the travel. The top follows, and
    // a quarter down its range from 1 to -1 is 0.5.
    Drag({200, 105}, {200, 116});
    EXPECT_EQ(v.quad()->offsetMax(), Host::Vector2(0, -16));
    EXPECT_FLOAT_EQ(v.slider->topSliderValue(), 0.5f);
}

// A corner lies near two edges at once and the middle near none, so neither selects an edge. The
// scene is shared by the three drags, so the event list must stay empty throughout.
TEST(VidaQuadSlider, CornersAndTheMiddleGrabNothing) {
    QuadScene s;
    for (Host::Vector2 at : {Host::Vector2(105, 105), Host::Vector2(295, 295), Host::Vector2(200, 200)}) {
        Drag(at, at + Host::Vector2(20, 20));
        EXPECT_TRUE(s.events.empty()) << at.x << "," << at.y;
    }
    EXPECT_EQ(s.quad()->offsetMin(), Host::Vector2(0, 0));
}

TEST(VidaQuadSlider, AReleaseOutsideTheRectStillEndsTheDrag) {
    QuadScene s;
    Drag({105, 200}, {132, 200}, false);
    Touch(0, TouchPhase::Moved, {50, 200});
    Frames(1);
    EXPECT_FLOAT_EQ(s.slider->leftSliderValue(), 10) << "dragged back past the outer edge";
    // The rect starts at x = 100, so the contact ends well outside it. The final event must still
    // come, with the value clamped at the outer edge.
    Touch(0, TouchPhase::Ended, {50, 200});
    Frames(2);
    ASSERT_FALSE(s.events.empty());
    EXPECT_EQ(s.events.back(), (QuadScene::Event{Slider::Left, 10, true}));
    EXPECT_FALSE(s.slider->currentSelection());
}

TEST(VidaQuadSlider, SetSliderWritesTheValueAndLabelButLeavesTheQuad) {
    QuadScene s;
    // The new bounds are 0 and 10, so 2.5 would mean an edge 48 pixels in, yet the quad's offset
    // stays 0. The event is marked final although no drag took place.
    s.slider->SetSlider(Slider::Top, 0, 10, 2.5f);
    EXPECT_EQ(s.Label(" Top Slider Text"), "2.50");
    EXPECT_FLOAT_EQ(s.slider->topSliderValue(), 2.5f);
    EXPECT_EQ(s.events, (std::vector<QuadScene::Event>{{Slider::Top, 2.5f, true}}));
    EXPECT_EQ(s.quad()->offsetMax(), Host::Vector2(0, 0));
    // The four-value overload raises no event, so the count stays at the one from the call above.
    s.slider->SetSlider(Host::Vector4(1, 2, 3, 4));
    EXPECT_EQ(s.events.size(), 1u);
}

TEST(VidaQuadSlider, BadSettingsLogOneErrorNamingTheSliderAndKeepRunning) {
    {
        // With no travel the edge has nowhere to go, so the drag must leave both the value at its
        // maximum and the quad in place.
        QuadScene s([](VidaQuadSlider& q) { q.minOffset = 0; });
        EXPECT_EQ(s.Errors(),
                  (std::vector<std::string>{
                      "Halcyra: VidaQuadSlider - Awake - \"Quad\" has a minOffset of 0; its edges "
                      "cannot move"}));
        Drag({105, 200}, {150, 200});
        EXPECT_FLOAT_EQ(s.slider->leftSliderValue(), 10);
        EXPECT_EQ(s.quad()->offsetMin(), Host::Vector2(0, 0));
    }
    Host::World::Reset();
    {
        // The initial value 3 is clamped to 10, the minimum of the corrected range, so the edge
        // starts at 100 + 64 and has to be grabbed there. Dropped 32 pixels in, it gives 11 - 32 /
        // 64 = 10.5.
        QuadScene s([](VidaQuadSlider& q) { q.leftRange = {10, 0, 3}; });
        EXPECT_EQ(s.Errors(), (std::vector<std::string>{"Halcyra: VidaQuadSlider - Awake - \"Quad\" has an "
                                                        "inverted left range (10, 0); using (10, 11)"}));
        EXPECT_FLOAT_EQ(s.slider->leftSliderValue(), 10);
        Drag({100 + 64 + 2, 200}, {132, 200}); // the edge starts fully in
        EXPECT_FLOAT_EQ(s.slider->leftSliderValue(), 10.5f);
    }
}

} // namespace
