/*
 * Checks how rect transforms are laid out under a canvas, how screen points are matched to rects,
 * and how a canvas scale is derived from a screen size. The fixture tests start from an 800 by 600
 * screen with one overlay canvas, hang their own rects below it, and read the outcome back as
 * rects, corners or positions. A change to the canvas's scale or render mode is followed by
 * UpdateCanvasRect before results are read. The hit tests are checked at hand-picked pixels and
 * then against a ray-to-plane calculation over a grid of points.
 */
#include "host/Screen.h"
#include "host/Time.h"
#include "host/render/Camera.h"
#include "host/ui/Canvas.h"
#include "host/ui/RectTransformUtility.h"

#include <gtest/gtest.h>

#include <functional>

namespace {

using Host::RectTransform;
using Host::Vector2;

// Counts the callbacks, so a test can tell a change that resizes a rect from one that only moves
// it.
struct DimensionProbe : Host::Component {
    int changes = 0;
    void OnRectTransformDimensionsChange() override { ++changes; }
};

// The cast is unchecked, so the object must own a RectTransform; the tests here pass objects
// created with true as the third argument.
RectTransform* Rt(Host::SceneObject* o) {
    return static_cast<RectTransform*>(o->transform());
}

class RectTransformTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The size is set before the canvas exists, because tests read the canvas rect without
        // calling UpdateCanvasRect first.
        Host::Screen::width = 800;
        Host::Screen::height = 600;
        canvasObject = Host::SceneObject::Create("Canvas", nullptr, true);
        canvas = canvasObject->AddComponent<Host::Canvas>();
    }
    void TearDown() override {
        // The screen size is static and outlives the fixture, so a fixed 1280 by 720 is put back
        // for tests that run later in the same process.
        Host::Screen::width = 1280;
        Host::Screen::height = 720;
    }
    Host::SceneObject* canvasObject = nullptr;
    Host::Canvas* canvas = nullptr;
};

TEST_F(RectTransformTest, OverlayCanvasCoversTheScreenInPixels) {
    Host::Rect r = Rt(canvasObject)->rect();
    // rect() is measured from the pivot: with the pivot in the middle, 800 by 600 starts at (-400,
    // -300), while position() is the pivot on the screen, (400, 300).
    EXPECT_EQ(r, (Host::Rect{-400, -300, 800, 600}));
    EXPECT_EQ(Rt(canvasObject)->position(), Host::Vector3(400, 300, 0));
    // Canvas units are pixels divided by the scale factor, so 800 by 600 at factor 2 becomes 400
    // by 300 once the rect is updated.
    canvas->scaleFactor = 2;
    canvas->UpdateCanvasRect();
    EXPECT_EQ(Rt(canvasObject)->rect().size(), Vector2(400, 300));
}

TEST_F(RectTransformTest, AnchorsOffsetsAndSizes) {
    struct Row {
        const char* name;
        Vector2 anchorMin, anchorMax, pivot, anchoredPosition, sizeDelta;
        Host::Rect worldRect; // in screen pixels under the overlay canvas
    };
    // Size is the anchor span plus sizeDelta, and the pivot sits at the anchor reference point
    // plus anchoredPosition. The stretched row spans 800 by 600, so (-20, -40) leaves 780 by 560
    // with its corner at (10, 20). The top strip's pivot is its upper edge at 600 - 10 = 590, so a
    // height of 30 puts its bottom at 560.
    const Row rows[] = {
        {"centred", {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {100, 50}, {350, 275, 100, 50}},
        {"stretched with insets", {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {-20, -40}, {10, 20, 780, 560}},
        {"bottom-left corner", {0, 0}, {0, 0}, {0, 0}, {5, 6}, {10, 10}, {5, 6, 10, 10}},
        {"top strip", {0, 1}, {1, 1}, {0.5f, 1}, {0, -10}, {0, 30}, {0, 560, 800, 30}},
    };
    for (const Row& row : rows) {
        auto* o = Host::SceneObject::Create(row.name, canvasObject, true);
        RectTransform* rt = Rt(o);
        rt->setAnchorMin(row.anchorMin);
        rt->setAnchorMax(row.anchorMax);
        rt->setPivot(row.pivot);
        rt->setAnchoredPosition(row.anchoredPosition);
        rt->setSizeDelta(row.sizeDelta);
        Host::Vector3 corners[4];
        rt->GetWorldCorners(corners);
        // Corners 0 and 2 are diagonal opposites, which is enough to rebuild the rect because
        // nothing here is rotated.
        Host::Rect world = Host::Rect::MinMax(Vector2(corners[0]), Vector2(corners[2]));
        EXPECT_NEAR(world.x, row.worldRect.x, 1e-3) << row.name;
        EXPECT_NEAR(world.y, row.worldRect.y, 1e-3) << row.name;
        EXPECT_NEAR(world.width, row.worldRect.width, 1e-3) << row.name;
        EXPECT_NEAR(world.height, row.worldRect.height, 1e-3) << row.name;
    }
}

TEST_F(RectTransformTest, OffsetsAndSizeWithCurrentAnchors) {
    RectTransform* rt = Rt(Host::SceneObject::Create("panel", canvasObject, true));
    rt->setAnchorMin({0, 0});
    rt->setAnchorMax({1, 0});
    // The anchors span the canvas's bottom edge, from (0, 0) to (800, 0). The offsets move those
    // ends to (10, 20) and (770, 120), which gives 760 by 100.
    rt->setOffsetMin({10, 20});
    rt->setOffsetMax({-30, 120});
    EXPECT_EQ(rt->rect().size(), Vector2(760, 100));
    EXPECT_EQ(rt->offsetMin(), Vector2(10, 20));
    EXPECT_EQ(rt->offsetMax(), Vector2(-30, 120));
    // The anchors stay put, so sizeDelta absorbs the difference: 400 - 800 = -400.
    rt->SetSizeWithCurrentAnchors(RectTransform::Axis::Horizontal, 400);
    EXPECT_EQ(rt->rect().width, 400);
    EXPECT_EQ(rt->sizeDelta().x, -400);
    rt->setLocalPosition({0, 0, 0}); // direct moves define the anchored position
    // Local zero is the canvas's pivot, which lies at the middle of the screen.
    EXPECT_EQ(Rt(canvasObject)->TransformPoint(rt->localPosition()), Host::Vector3(400, 300, 0));
}

TEST_F(RectTransformTest, ParentResizeLaysOutChildrenAndRaisesDimensionChange) {
    RectTransform* panel = Rt(Host::SceneObject::Create("panel", canvasObject, true));
    auto* childObject = Host::SceneObject::Create("child", panel->sceneObject(), true);
    RectTransform* child = Rt(childObject);
    child->setAnchorMin({0, 0});
    child->setAnchorMax({1, 1});
    // With anchors at the parent's corners and no sizeDelta, the child is exactly as large as its
    // parent.
    child->setSizeDelta({0, 0});
    // The probe is added after the child's own setters have run, so the count covers only what the
    // panel causes.
    auto* probe = childObject->AddComponent<DimensionProbe>();
    panel->setSizeDelta({300, 200});
    EXPECT_EQ(child->rect().size(), Vector2(300, 200));
    EXPECT_EQ(probe->changes, 1);
    panel->setAnchoredPosition({50, 0}); // moving does not resize
    EXPECT_EQ(probe->changes, 1);
}

TEST_F(RectTransformTest, ContainsScreenPointForOverlayAndCameraCanvases) {
    RectTransform* button = Rt(Host::SceneObject::Create("button", canvasObject, true));
    button->setSizeDelta({100, 100});
    // The button is centred on (400, 300) and covers 350 to 450 by 250 to 350, so 449 is just
    // inside and 451 just outside. A null camera stands for the overlay case, where screen pixels
    // are used directly.
    EXPECT_TRUE(Host::RectTransformUtility::RectangleContainsScreenPoint(button, {400, 300}, nullptr));
    EXPECT_TRUE(Host::RectTransformUtility::RectangleContainsScreenPoint(button, {449, 349}, nullptr));
    EXPECT_FALSE(Host::RectTransformUtility::RectangleContainsScreenPoint(button, {451, 300}, nullptr));

    auto* camObject = Host::SceneObject::Create("ui camera");
    auto* camera = camObject->AddComponent<Host::Camera>();
    canvas->renderMode = Host::RenderMode::ScreenSpaceCamera;
    canvas->worldCamera = camera;
    canvas->planeDistance = 10;
    // Mode, camera and distance are all set first, so that this one call fits the canvas to the
    // camera's view.
    canvas->UpdateCanvasRect();
    // The canvas fills the view: the same pixels hit the same rect.
    EXPECT_TRUE(Host::RectTransformUtility::RectangleContainsScreenPoint(button, {449, 349}, camera));
    EXPECT_FALSE(Host::RectTransformUtility::RectangleContainsScreenPoint(button, {451, 300}, camera));
    Vector2 screen = Host::RectTransformUtility::WorldToScreenPoint(camera, button->position());
    EXPECT_NEAR(screen.x, 400, 1e-2);
    EXPECT_NEAR(screen.y, 300, 1e-2);
}

// The kept hit maps must answer as the ray meets the rect's plane, after every kind of change: the
// rect moved, turned or resized, the camera moved or switched to parallel projection.
TEST_F(RectTransformTest, KeptHitMapsFollowEveryChangeOfRectAndCamera) {
    // Gives the reference answer: the point where the ray through the pixel meets the rect's
    // plane, tested in local coordinates. A ray that yields no local point counts as outside.
    auto byRay = [](const RectTransform* rect, Vector2 screen, const Host::Camera* camera) {
        Vector2 local;
        return Host::RectTransformUtility::ScreenPointToLocalPointInRectangle(rect, screen, camera, local) &&
               rect->rect().Contains(local);
    };
    RectTransform* panel = Rt(Host::SceneObject::Create("panel", canvasObject, true));
    panel->setSizeDelta({220, 140});
    auto* camera = Host::SceneObject::Create("camera")->AddComponent<Host::Camera>();
    camera->transform()->setPosition({400, 300, -500});

    int compared = 0, inside = 0;
    auto compareGrid = [&](const Host::Camera* through, const char* step) {
        // The fractional starts with whole steps keep the samples off whole pixels, where the
        // unturned rect has its edges and rounding could split the two answers. One pass takes 35
        // by 32 = 1120 points.
        for (float x = 0.37f; x <= 800; x += 23)
            for (float y = 0.61f; y <= 600; y += 19) {
                const bool expected = byRay(panel, {x, y}, through);
                EXPECT_EQ(Host::RectTransformUtility::RectangleContainsScreenPoint(panel, {x, y}, through),
                          expected)
                    << step << " at " << x << ", " << y;
                ++compared;
                inside += expected;
            }
    };
    // The changes pile up: each step starts from the state the one before it left, so their order
    // is part of the test.
    const struct {
        const char* name;
        std::function<void()> change;
    } steps[] = {
        {"as made", [] {}},
        {"moved",
         [&] {
             panel->setAnchoredPosition({-90, 60});
         }},
        {"resized",
         [&] {
             panel->setSizeDelta({300, 90});
         }},
        {"turned about z",
         [&] {
             panel->setLocalEulerAngles({0, 0, 30});
         }},
        {"tilted",
         [&] {
             panel->setLocalEulerAngles({35, 20, 10});
         }},
        {"scaled",
         [&] {
             panel->setLocalScale({1.5f, 0.5f, 1});
         }},
        {"camera moved",
         [&] {
             camera->transform()->setPosition({300, 250, -300});
         }},
        {"camera turned",
         [&] {
             camera->transform()->setEulerAngles({5, -8, 0});
         }},
        {"camera parallel",
         [&] {
             camera->orthographic = true;
             camera->orthographicSize = 280;
             ++Host::Time::frameCount; // a projection change is taken in at the next frame
         }},
    };
    for (const auto& step : steps) {
        step.change();
        // Both views are asked after each change, so an answer kept from the previous step, or
        // from the other view, shows up as a mismatch.
        compareGrid(nullptr, step.name);
        compareGrid(camera, step.name);
    }
    // Nine steps with two passes make 20160 samples, so more than 403 must fall inside; otherwise
    // the comparisons could agree merely by missing the rect everywhere.
    EXPECT_GT(inside, compared / 50); // the grid does cross the rect
}

TEST(CanvasScaler, MatchesWidthHeightOrBetween) {
    Host::CanvasScaler scaler;
    scaler.referenceResolution = {1080, 1920};
    // At 0 only the width counts: 540 / 1080 = 0.5, whatever the height of 1000 would give. At 1
    // only the height counts: 960 / 1920 = 0.5.
    scaler.matchWidthOrHeight = 0;
    EXPECT_FLOAT_EQ(scaler.ScaleFor(540, 1000), 0.5f);
    scaler.matchWidthOrHeight = 1;
    EXPECT_FLOAT_EQ(scaler.ScaleFor(540, 960), 0.5f);
    // Halfway, the ratios 1 and 0.5 combine as a geometric mean, about 0.707, and not as the plain
    // average 0.75.
    scaler.matchWidthOrHeight = 0.5f;
    EXPECT_NEAR(scaler.ScaleFor(1080, 960), std::sqrt(0.5f), 1e-5);
}

} // namespace
