/*
 * Checks how a marquee follows a drag over its parent, which contacts it ignores, and what is left
 * when its shader cannot be loaded. Touches land on a grid panel that fills the canvas; the
 * marquee turns the press point and the last moved point into a min and max corner, and from these
 * come its rect and the inset given to its material. A recording logger is hooked into the global
 * log list for the life of the scene, so the tests can also count errors.
 */
#include "ui/controls/VidaMarquee.h"

#include "framework/log/LogManager.h"
#include "framework/log/LogTestSupport.h"
#include "host/Resources.h"
#include "ui/controls/ControlTestSupport.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace {

using Halcyra::UI::UIInteractable;
using Halcyra::UI::VidaMarquee;
using Host::TouchPhase;
using namespace ControlTest;

// A grid panel over the whole 800 x 600 canvas with the marquee inside it, pivot and anchors at the
// lower-left corner.
struct MarqueeScene {
    // The members below are initialised in the order they are declared, and later ones use earlier
    // ones, so the scene must come before the grid and the grid before the marquee.
    std::shared_ptr<LogTest::RecordingLogger> log = std::make_shared<LogTest::RecordingLogger>();
    UITestScene scene;
    Host::SceneObject* grid = scene.Panel("Grid", {0, 0, 800, 600});
    UIInteractable* gridElement = grid->AddComponent<UIInteractable>();
    Host::SceneObject* object = scene.ImagePanel("Marquee", {0, 0, 0, 0}, grid);
    VidaMarquee* marquee = object->AddComponent<VidaMarquee>();

    MarqueeScene() {
        // Hooked in before the scene is activated, because a shader error is already logged during
        // activation.
        Halcyra::Log::LogManager::ActiveLogs.push_back(log);
        marquee->thicknessAtStart = 24;
        marquee->separationAtStart = 8;
        marquee->SetSelectable(false); // the grid takes the contacts
        scene.Activate();
    }
    // The log list is global; a logger left in it would go on recording the tests that follow.
    ~MarqueeScene() { std::erase(Halcyra::Log::LogManager::ActiveLogs, log); }
    std::vector<std::string> Errors() const {
        std::vector<std::string> out;
        for (const auto& c : log->calls)
            if (c.level == Halcyra::Log::LogVerbosity::Error) out.push_back(c.formatted);
        return out;
    }
    // The marquee's rect in screen pixels (min x, min y, max x, max y).
    Host::Vector4 ScreenRect() const {
        // Corners 0 and 2 are diagonally opposite, lower left and upper right, so these two
        // describe the whole rect.
        Host::Vector3 corners[4];
        marquee->rectTransform()->GetWorldCorners(corners);
        return {corners[0].x, corners[0].y, corners[2].x, corners[2].y};
    }
};

TEST(VidaMarquee, ADragStretchesItFromThePressToThePointer) {
    MarqueeScene s;
    ASSERT_NE(s.marquee->material(), nullptr);
    EXPECT_EQ(s.marquee->material()->shader()->name(), "MarqueeRectangular");
    EXPECT_EQ(s.marquee->image()->material, s.marquee->material());
    EXPECT_FLOAT_EQ(s.marquee->material()->GetFloat("_Thickness"), 24);
    EXPECT_FLOAT_EQ(s.marquee->material()->GetFloat("_Separation"), 8);
    EXPECT_TRUE(s.marquee->draw());

    Touch(0, TouchPhase::Began, {100, 300});
    Frames(1);
    EXPECT_EQ(s.marquee->max(), Host::Vector2(0, 0)) << "a press alone does not move it";
    Touch(0, TouchPhase::Moved, {70, 200});
    Frames(1);
    Touch(0, TouchPhase::Moved, {40, 120});
    Frames(1);
    // The drag runs down and to the left, so the pointer gives the min and the press the max: the
    // corners are sorted on each axis, not kept in the order they were touched.
    EXPECT_EQ(s.marquee->min(), Host::Vector2(40, 120));
    EXPECT_EQ(s.marquee->max(), Host::Vector2(100, 300));
    // The inset holds left, right, bottom and top, each moved inwards by the thickness of 24: 40 +
    // 24, 100 - 24, 120 + 24 and 300 - 24.
    EXPECT_EQ(s.marquee->inset(), Host::Vector4(64, 76, 144, 276));
    EXPECT_EQ(s.marquee->material()->GetVector("_Inset"), Host::Vector4(64, 76, 144, 276));
    EXPECT_EQ(s.ScreenRect(), Host::Vector4(40, 120, 100, 300));

    // Standing still and lifting the finger elsewhere leave the last moved position.
    Frames(2);
    Touch(0, TouchPhase::Ended, {500, 500});
    Frames(2);
    EXPECT_EQ(s.marquee->min(), Host::Vector2(40, 120));
    EXPECT_EQ(s.marquee->max(), Host::Vector2(100, 300));

    s.marquee->setDraw(false);
    EXPECT_TRUE(s.marquee->canvasRenderer()->cull);
    EXPECT_FALSE(s.marquee->draw());
    EXPECT_TRUE(s.Errors().empty());
}

TEST(VidaMarquee, OnlyContactsOnItsParentOrItselfMoveIt) {
    MarqueeScene s;
    auto* other = s.scene.Panel("Other", {600, 400, 100, 100});
    other->AddComponent<UIInteractable>(); // drawn over the grid
    s.scene.Frame();
    Touch(0, TouchPhase::Began, {650, 450});
    Frames(1);
    // Moving onto the grid does not help: the contact began on the other panel, and that decides
    // whom it concerns.
    Touch(0, TouchPhase::Moved, {300, 300});
    Frames(1);
    EXPECT_EQ(s.marquee->max(), Host::Vector2(0, 0));

    s.marquee->SetFunctional(false);
    Touch(0, TouchPhase::Ended, {300, 300});
    Frames(2);
    // The first finger was lifted above, so this is a new press on the grid itself, and only the
    // functional flag can stop it.
    Touch(0, TouchPhase::Began, {100, 100});
    Frames(1);
    Touch(0, TouchPhase::Moved, {200, 200});
    Frames(1);
    EXPECT_EQ(s.marquee->max(), Host::Vector2(0, 0)) << "not functional";
}

TEST(VidaMarquee, WithoutItsShaderItLogsOnceAndStillFollows) {
    const auto root = std::filesystem::temp_directory_path() / "atomroom-marquee-no-shaders";
    std::filesystem::create_directories(root);
    // The empty content root has to be set before the scene is built, since the scene's
    // constructor activates the marquee and the shader is looked up then.
    Host::Resources::SetContentRoot(root);
    MarqueeScene s;
    EXPECT_EQ(s.Errors(),
              std::vector<std::string>{"Halcyra: Couldn't load required shader(s) for VidaMarquee."});
    EXPECT_EQ(s.marquee->material(), nullptr);
    Touch(0, TouchPhase::Began, {10, 10});
    Frames(1);
    Touch(0, TouchPhase::Moved, {60, 90});
    Frames(1);
    EXPECT_EQ(s.marquee->max(), Host::Vector2(60, 90));
    // The inset is computed without a material too: 10 + 24, 60 - 24, 10 + 24 and 90 - 24.
    EXPECT_EQ(s.marquee->inset(), Host::Vector4(34, 36, 34, 66));
    // The count is taken again after the drag to show that following the pointer does not repeat
    // the message.
    EXPECT_EQ(s.Errors().size(), 1u);
    std::filesystem::remove_all(root);
}

} // namespace
