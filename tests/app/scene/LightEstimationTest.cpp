/*
 * Feeds camera frames to a LightEstimation component and checks what reaches the scene light and
 * the global ambient colour. The fixture joins an ARCameraManager, a Light and the component under
 * test, and most cases invoke frameReceived by hand with chosen optional values, so no session is
 * needed. One case runs the real loop with an ARSession, so that the RoomLight values arrive
 * through the same event. The last test builds its own scene without a Light, where the ambient
 * colour is still expected to follow.
 */
#include "app/scene/LightEstimation.h"

#include "app/AppTestSupport.h"
#include "host/Loop.h"
#include "host/render/RenderSettings.h"
#include "services/ar/ARSession.h"

#include <gtest/gtest.h>

namespace {

using Services::Ar::ARCameraFrameEventArgs;
using Services::Ar::ARCameraManager;
using Services::Ar::ARPermissions;
using Services::Ar::ARSession;
using Services::Ar::PermissionAnswer;
using Services::Ar::RoomLight;

class LightEstimationTest : public ::testing::Test {
protected:
    // The light and the estimation share one object, and the camera manager sits on another and is
    // reached through a Ref. White ambientLighting makes the expected ambient colour equal to the
    // clamped brightness in each channel.
    void SetUp() override {
        camera = Host::SceneObject::Create("AR Camera")->AddComponent<ARCameraManager>();
        Host::SceneObject* object = Host::SceneObject::Create("Light");
        object->SetActive(false); // fields are set before it wakes, as a scene file does
        light = object->AddComponent<Host::Light>();
        estimation = object->AddComponent<LightEstimation>();
        estimation->m_CameraManager = Host::Ref<ARCameraManager>(camera);
        estimation->ambientLighting = {1, 1, 1, 1};
        object->SetActive(true);
    }
    static ARCameraFrameEventArgs Frame(std::optional<float> brightness, std::optional<float> temperature,
                                        std::optional<Host::Color> correction) {
        ARCameraFrameEventArgs f;
        // The order of the braces matters: brightness, then temperature, then colour correction.
        // An empty optional means the frame carries no estimate for that value.
        f.lightEstimation = {brightness, temperature, correction};
        return f;
    }
    ARCameraManager* camera = nullptr;
    Host::Light* light = nullptr;
    LightEstimation* estimation = nullptr;
};

TEST_F(LightEstimationTest, BrightnessDrivesIntensityAndAmbient) {
    struct Row {
        float brightness, intensity;
        Host::Color ambient;
    };
    // Intensity is brightness times 1.1 without a clamp, so 1.5 gives 1.65 and -0.2 gives -0.22.
    // The ambient channels are clamped to 0..1 and alpha stays 1, so the same two rows give white
    // and black.
    for (Row row : {Row{0.5f, 0.55f, {0.5f, 0.5f, 0.5f, 1}}, Row{0.0f, 0.0f, {0, 0, 0, 1}},
                    Row{1.5f, 1.65f, {1, 1, 1, 1}}, Row{-0.2f, -0.22f, {0, 0, 0, 1}}}) {
        SCOPED_TRACE(row.brightness);
        camera->frameReceived.Invoke(Frame(row.brightness, std::nullopt, std::nullopt));
        EXPECT_FLOAT_EQ(light->intensity, row.intensity);
        EXPECT_EQ(Host::RenderSettings::ambientLight, row.ambient);
        // The public field keeps the raw estimate, before the factor of 1.1 and before the clamp.
        EXPECT_EQ(estimation->brightness, row.brightness);
    }
}

TEST_F(LightEstimationTest, AnAbsentValueKeepsWhatTheLastFrameSet) {
    camera->frameReceived.Invoke(Frame(0.5f, 4000.0f, Host::Color{1, 0.9f, 0.8f, 1}));
    // A frame with three empty optionals must leave the light as it was: 0.5 * 1.1 = 0.55 from the
    // frame before still stands.
    camera->frameReceived.Invoke(Frame(std::nullopt, std::nullopt, std::nullopt));
    EXPECT_FLOAT_EQ(light->intensity, 0.55f);
    EXPECT_EQ(light->colorTemperature, 4000.0f);
    EXPECT_EQ(light->color, (Host::Color{1, 0.9f, 0.8f, 1}));
    // Each value is taken on its own: a new temperature alone must not reset the colour.
    camera->frameReceived.Invoke(Frame(std::nullopt, 6000.0f, std::nullopt));
    EXPECT_EQ(light->colorTemperature, 6000.0f);
    EXPECT_EQ(light->color, (Host::Color{1, 0.9f, 0.8f, 1}));
    EXPECT_EQ(estimation->colorCorrection, (Host::Color{1, 0.9f, 0.8f, 1}));
}

TEST_F(LightEstimationTest, FollowsTheRoomLightWhileTrackingAndStopsWhenDisabled) {
    // The answer is set before the session exists, so that no permission request is left open
    // while the frames run.
    ARPermissions::SetAnswer(PermissionAnswer::Granted);
    Host::SceneObject::Create("AR Session")->AddComponent<ARSession>();
    RoomLight::brightness = 0.5f;
    RoomLight::colorTemperature = 3000.0f;
    // With no correction in the frames, the light is expected to keep plain white.
    RoomLight::colorCorrection.reset();
    Host::Loop::RunHeadless(3);
    EXPECT_FLOAT_EQ(light->intensity, 0.55f);
    EXPECT_EQ(light->colorTemperature, 3000.0f);
    EXPECT_EQ(light->color, (Host::Color{1, 1, 1, 1}));

    // Disabling drops the subscription, so the room's change to 0.2 in the next two frames must
    // not reach the light.
    estimation->setEnabled(false);
    RoomLight::brightness = 0.2f;
    Host::Loop::RunHeadless(2);
    EXPECT_FLOAT_EQ(light->intensity, 0.55f);
    // Enabling again and again must not stack handlers, or each frame would be applied more than
    // once.
    estimation->setEnabled(true);
    estimation->setEnabled(false);
    estimation->setEnabled(true);
    EXPECT_EQ(camera->frameReceived.Count(), 1u); // held once
    // One frame after enabling is enough to catch up: 0.2 * 1.1 = 0.22.
    Host::Loop::RunHeadless(1);
    EXPECT_FLOAT_EQ(light->intensity, 0.22f);
}

TEST(LightEstimation, WithoutALightOnlyTheAmbientFollows) {
    AppTest::LogCapture log;
    auto* camera = Host::SceneObject::Create("AR Camera")->AddComponent<ARCameraManager>();
    Host::SceneObject* object = Host::SceneObject::Create("No light");
    object->SetActive(false);
    auto* estimation = object->AddComponent<LightEstimation>();
    estimation->m_CameraManager = Host::Ref<ARCameraManager>(camera);
    object->SetActive(true);
    // The missing Light is reported once on activation, as a warning and not an error, and the
    // component keeps working.
    EXPECT_EQ(log.Warnings().size(), 1u);
    EXPECT_EQ(estimation->black, (Host::Color{0, 0, 0, 1}));
    ARCameraFrameEventArgs frame;
    frame.lightEstimation.averageBrightness = 1.0f;
    frame.lightEstimation.colorCorrection = Host::Color{1, 0, 0, 1};
    camera->frameReceived.Invoke(frame);
    // Brightness 1 leaves ambientLighting unscaled. The red correction in the frame must not tint
    // the ambient colour.
    EXPECT_EQ(Host::RenderSettings::ambientLight, estimation->ambientLighting);
    Host::DestroyImmediate(camera->sceneObject()); // a manager that is gone: disabling must cope
    estimation->setEnabled(false);
}

} // namespace
