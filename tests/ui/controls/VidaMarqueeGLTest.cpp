// The marquee's dashed frame as the screen shows it.
#include "host/render/GoldenImage.h"
#include "host/render/RenderFixture.h"

#include "host/Loop.h"
#include "host/ui/Canvas.h"
#include "host/ui/CanvasDraw.h"
#include "ui/controls/VidaMarquee.h"
#include "ui/core/VidaCanvas.h"

#include <gtest/gtest.h>

namespace {

class VidaMarqueeGLTest : public RenderGLFixture {};

TEST_F(VidaMarqueeGLTest, ADashedFrameFollowingThicknessAndSeparation) {
    // The golden image is compared with a frame of this size; the marquee's rect, 20 to 150 by 30
    // to 130, fits inside it.
    Host::Screen::width = 200;
    Host::Screen::height = 160;
    Host::CanvasDraw::Install();
    AddCamera({0, 0, -3}, {0, 0, 0}, {0.16f, 0.2f, 0.26f, 1});
    auto* canvasObject = Host::SceneObject::Create("Canvas", nullptr, true);
    // Kept inactive until the setup is done, so that the at-start values are in place before the
    // marquee starts.
    canvasObject->SetActive(false);
    canvasObject->AddComponent<Host::Canvas>();
    canvasObject->AddComponent<Halcyra::UI::VidaCanvas>();
    auto* object = Host::SceneObject::Create("Marquee", canvasObject, true);
    auto* rect = static_cast<Host::RectTransform*>(object->transform());
    // With anchors and pivot at the lower-left corner, the marquee's min and max are measured from
    // that corner of the canvas.
    rect->setAnchorMin({0, 0});
    rect->setAnchorMax({0, 0});
    rect->setPivot({0, 0});
    object->AddComponent<Host::Image>();
    object->AddComponent<Host::CanvasRenderer>();
    auto* marquee = object->AddComponent<Halcyra::UI::VidaMarquee>();
    marquee->thicknessAtStart = 6;
    marquee->separationAtStart = 10;
    marquee->minAtStart = {20, 30};
    marquee->maxAtStart = {150, 130};
    canvasObject->SetActive(true);
    Host::Loop::RunFrame(1.0f / 60);
    Host::Loop::RunFrame(1.0f / 60);
    ASSERT_NE(marquee->material(), nullptr);
    // The colour is changed on a marquee that already runs, so one more frame has to be drawn
    // before the picture is compared.
    marquee->image()->color = {1, 0.8f, 0.2f, 1};
    Host::Loop::RunFrame(1.0f / 60);
    EXPECT_TRUE(MatchesGoldenIn("ui/controls/VidaMarqueeGLTestFiles", Frame(), "DashedFrame"));
}

} // namespace
