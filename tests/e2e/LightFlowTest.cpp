// The light estimate in the app: the room's directional light follows the AR camera's estimate, which
// is brighter and bluer facing the room's window, dimmer and warmer facing away, and drifts slowly.
#include "E2eApp.h"
#include "app/scene/LightEstimation.h"
#include "host/Scene.h"
#include "host/Transform.h"
#include "host/render/Light.h"
#include "services/ar/ARCameraBackground.h"
#include "services/ar/ARCameraManager.h"

#include <gtest/gtest.h>

#include <optional>

namespace {

using Services::Ar::ARCameraFrameEventArgs;
using Services::Ar::ARLightEstimationData;

TEST(LightEstimationFlow, TheRoomLightFollowsTheEstimateAsTheCameraTurns) {
    E2e::App app("light");
    ASSERT_TRUE(app.loaded());
    ASSERT_TRUE(app.LaunchToHud());
    auto* background = Host::Scene::Active().FindObjectOfType<Services::Ar::ARCameraBackground>();
    auto* manager = Host::Scene::Active().FindObjectOfType<Services::Ar::ARCameraManager>();
    ASSERT_TRUE(background && background->roomLight() && manager);
    Host::Light* light = background->roomLight();
    ASSERT_TRUE(light->GetComponent<LightEstimation>()) << "the room's light carries the estimation";

    // Holds the estimate of the latest camera frame and stays empty until the first one arrives.
    std::optional<ARLightEstimationData> last;
    Host::Delegate<const ARCameraFrameEventArgs&> watch(
        [&](const ARCameraFrameEventArgs& frame) { last = frame.lightEstimation; });
    // The test listens to the same event the estimate is delivered by, so it can compare the light
    // with exactly what was sent.
    manager->frameReceived += watch;
    Host::Transform* camera = app.Find("AR Camera")->transform();

    struct Seen {
        float intensity, temperature;
        Host::Color colour;
    };
    // Turns the camera, lets two frames pass so that an estimate for the new direction arrives and
    // is applied, then checks the light against it.
    auto look = [&](float yaw) {
        camera->setEulerAngles({0, yaw, 0});
        app.Frames(2);
        EXPECT_TRUE(last && last->averageBrightness && last->averageColorTemperature &&
                    last->colorCorrection);
        // The intensity is the estimated brightness raised by a tenth: a brightness of 0.8 gives
        // 0.88. Temperature and colour are taken over unchanged.
        EXPECT_FLOAT_EQ(light->intensity, *last->averageBrightness * 1.1f) << "yaw " << yaw;
        EXPECT_FLOAT_EQ(light->colorTemperature, *last->averageColorTemperature) << "yaw " << yaw;
        EXPECT_EQ(light->color, *last->colorCorrection) << "yaw " << yaw;
        // Returned as copies, since the next turn overwrites the light's values.
        return Seen{light->intensity, light->colorTemperature, light->color};
    };
    // The window is in the left wall.
    const Seen window = look(-90), ahead = look(0), away = look(90);
    EXPECT_GT(window.intensity, ahead.intensity);
    EXPECT_GT(ahead.intensity, away.intensity);
    EXPECT_LT(away.intensity, 0.7f * window.intensity) << "dimmer facing away";
    // A higher colour temperature is a bluer light.
    EXPECT_GT(window.temperature, away.temperature) << "daylight is bluer";
    EXPECT_LT(away.colour.b, window.colour.b) << "lamplight is warmer";

    // Held still, the light drifts slowly.
    app.Seconds(10);
    // The same direction as the last look, so any difference comes from the time passed and not
    // from the turn.
    const Seen later = look(90);
    EXPECT_NE(later.intensity, away.intensity);
    // Together with the check above, the change must be there but stay within a tenth: from 0.5,
    // anything between 0.45 and 0.55 except 0.5 itself.
    EXPECT_NEAR(later.intensity, away.intensity, 0.1f * away.intensity);
    // The delegate refers to a local variable that goes out of scope before the app does, so it
    // must be taken off the event first.
    manager->frameReceived -= watch;
}

} // namespace
