// The authored banner template, half slid in by its layer, as the screen shows it.
#include "host/render/GoldenImage.h"
#include "host/render/RenderFixture.h"

#include "host/Loop.h"
#include "host/Scene.h"
#include "host/SceneFile.h"
#include "host/ui/Canvas.h"
#include "host/ui/CanvasDraw.h"
#include "ui/controls/VidaText.h"
#include "ui/core/notifications/NotificationLayer.h"
#include "ui/core/transitions/VidaTransitionImmediate.h"

#include <gtest/gtest.h>

namespace {

// Holds no state of its own, so the screen size, camera and canvas are all set up inside the test.
class NotificationGLTest : public RenderGLFixture {};

TEST_F(NotificationGLTest, TheBannerTemplateHalfSlidIn) {
    // A quarter of the 1080 x 1920 reference on both axes, so the canvas scale is the same whether
    // width or height decides it.
    Host::Screen::width = 270;
    Host::Screen::height = 480;
    Host::CanvasDraw::Install();
    AddCamera({0, 0, -3}, {0, 0, 0}, {0.16f, 0.2f, 0.26f, 1});
    ASSERT_TRUE(Host::SceneFile::Load(ATOMROOM_SOURCE_DIR "/content/scenes/NotificationBanner.json",
                                      Host::SceneFile::Mode::Additive));
    const Host::SceneObject* banner = Host::Templates::Find("Notification Banner");
    ASSERT_NE(banner, nullptr);

    auto* canvasObject = Host::SceneObject::Create("Canvas", nullptr, true);
    canvasObject->AddComponent<Host::Canvas>();
    canvasObject->AddComponent<Host::CanvasScaler>(); // 1080 x 1920 reference
    auto* layerObject = Host::SceneObject::Create("Notifications", canvasObject, true);
    auto* layerRect = static_cast<Host::RectTransform*>(layerObject->transform());
    // Anchors from corner to corner with no size delta stretch the layer over the whole canvas,
    // and x = 540 below is therefore the middle of the 1080 wide reference.
    layerRect->setAnchorMin({0, 0});
    layerRect->setAnchorMax({1, 1});
    layerRect->setSizeDelta({0, 0});
    auto transition = std::make_shared<Halcyra::UI::VidaTransitionImmediate>();
    transition->owner = layerRect;
    auto* layer = layerObject->AddComponent<NotificationLayer>();
    layer->transition = transition;
    layer->hidePosition = {540, -90};
    layer->showPosition = {540, 160};

    Host::SceneObject* shown = Host::Instantiate(banner, layerObject);
    // The test works on an instance, so the text change does not touch the loaded template.
    shown->GetComponentInChildren<Halcyra::UI::VidaText>()->text = "Tap an atom to make it pulse";
    auto* notification = shown->GetComponent<Notification>();
    ASSERT_NE(notification, nullptr);
    // The type is set before the banner is handed over, because the layer sorts by it.
    notification->type = Notification::Type::Tip;
    layer->AddNotification(notification);
    Host::Loop::RunFrame(0.125f); // half the slide: eased 0.75 of the way
    // -90 + 250 * 0.75 = 97.5, where 250 is the way from -90 up to 160.
    EXPECT_FLOAT_EQ(notification->rectTransform()->anchoredPosition().y, -90 + 250 * 0.75f);

    EXPECT_TRUE(MatchesGoldenIn("ui/core/notifications/NotificationGLTestFiles", Frame(), "HalfSlidIn"));
}

} // namespace
