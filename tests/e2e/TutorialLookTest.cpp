// The tutorial as a learner sees it, upright and on a wide screen: in every step the bubble keeps off
// the time meter and off the control it explains, and the advance button keeps off the bubble and off
// the picture on the far wall of the room.
#include "E2eApp.h"
#include "app/screens/TutorialManager.h"
#include "host/Scene.h"
#include "host/Transform.h"
#include "host/render/Camera.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace {

// The screen rect of a box of the room (a cube part scaled to its size), through the main camera.
Host::Rect RoomPartOnScreen(const Host::SceneObject* part) {
    const Host::Transform* t = part->transform();
    float x0 = 1e9f, y0 = 1e9f, x1 = -1e9f, y1 = -1e9f;
    for (int corner = 0; corner < 8; ++corner) {
        const Host::Vector3 local((corner & 1) ? 0.5f : -0.5f, (corner & 2) ? 0.5f : -0.5f,
                                  (corner & 4) ? 0.5f : -0.5f);
        const Host::Vector3 p = Host::Camera::main()->WorldToScreenPoint(t->TransformPoint(local));
        x0 = std::min(x0, p.x), y0 = std::min(y0, p.y), x1 = std::max(x1, p.x), y1 = std::max(y1, p.y);
    }
    return {x0, y0, x1 - x0, y1 - y0};
}

class TutorialLook : public ::testing::TestWithParam<std::pair<int, int>> {};

TEST_P(TutorialLook, BubblesAndTheAdvanceButtonKeepClear) {
    const auto [width, height] = GetParam();
    E2e::App app("tutorial-look", {.width = width, .height = height});
    ASSERT_TRUE(app.loaded());
    ASSERT_TRUE(app.LaunchToHud());
    TutorialManager* tutorial = TutorialManager::instance;
    ASSERT_TRUE(tutorial);
    const Host::SceneObject* frame = Host::Scene::Active().Find("Room/Picture Frame");
    ASSERT_TRUE(frame);
    const Host::Rect picture = RoomPartOnScreen(frame);
    const Host::Rect meter = E2e::App::ScreenRect(app.Find("Canvas/TimeSlider"));

    app.Tap("TutorialButton", 0);
    app.Frames(8);
    for (int step = 0; step < 4; ++step) {
        SCOPED_TRACE("step " + std::to_string(step + 1));
        ASSERT_EQ(tutorial->currentTutorialItem, step);
        const Host::Rect bubble = E2e::App::ScreenRect(tutorial->tutorialReadout->sceneObject());
        const Host::Rect next = E2e::App::ScreenRect(tutorial->advanceTutorialButton->sceneObject());
        EXPECT_FALSE(bubble.Overlaps(meter)) << "the bubble covers the time meter";
        EXPECT_FALSE(
            bubble.Overlaps(E2e::App::ScreenRect(tutorial->tutorialItems[step]->target->sceneObject())));
        EXPECT_FALSE(next.Overlaps(bubble));
        EXPECT_FALSE(next.Overlaps(picture)) << "the advance button covers the picture on the wall";
        app.Tap(tutorial->advanceTutorialButton->sceneObject(), "next", 8);
    }
}

INSTANTIATE_TEST_SUITE_P(Shapes, TutorialLook,
                         ::testing::Values(std::pair{540, 960}, std::pair{360, 640}, std::pair{960, 540}));

} // namespace
