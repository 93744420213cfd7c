/*
 * Checks the FogParam vector that SphericalFog hands to its material: the world centre in x, y and
 * z and the radius in w. Each test builds a sphere with MakeFog, runs a frame so the component can
 * write the vector, then reads it back from the renderer's material. The shared asset must stay
 * untouched, since the values go to an instance that belongs to the renderer. Waking the fog also
 * turns on the depth texture of the main camera, even where no MeshRenderer is present.
 */
#include "app/scene/SphericalFog.h"

#include "app/AppTestSupport.h"
#include "host/Loop.h"
#include "host/Transform.h"
#include "host/render/Camera.h"

#include <gtest/gtest.h>

namespace {

class SphericalFogTest : public ::testing::Test {
protected:
    void SetUp() override {
        Host::SceneObject* cameraObject = Host::SceneObject::Create("AR Camera");
        // The fog is never handed this camera; the tag marks it as the main one of the scene.
        cameraObject->tag = "MainCamera";
        camera = cameraObject->AddComponent<Host::Camera>();
        asset = std::make_shared<Host::Material>();
        asset->name = "VolumeFog";
    }
    // A fog sphere at `position` with local `scale`, under `parent` if given.
    SphericalFog* MakeFog(Host::Vector3 position, Host::Vector3 scale, Host::SceneObject* parent = nullptr) {
        Host::SceneObject* sphere = Host::SceneObject::Create("Fog", parent);
        // The sphere stays inactive until its renderer and material are in place, because the
        // component sets itself up when it wakes.
        sphere->SetActive(false);
        sphere->transform()->setLocalPosition(position);
        sphere->transform()->setLocalScale(scale);
        sphere->AddComponent<Host::MeshRenderer>();
        auto* fog = sphere->AddComponent<SphericalFog>();
        fog->sphericalFogMaterial = asset;
        sphere->SetActive(true);
        return fog;
    }
    Host::Camera* camera = nullptr;
    std::shared_ptr<Host::Material> asset;
};

TEST_F(SphericalFogTest, FogParamIsTheWorldCentreAndHalfTheMeanScaledDiameter) {
    struct Row {
        Host::Vector3 scale;
        float scaleFactor, radius;
    };
    // The radius is the mean of the three scales, times scaleFactor, halved. The last row gives
    // (0.2 + 0.4 + 0.6) / 3 = 0.4 and so 0.2; the second gives 0.3 * 2 / 2 = 0.3.
    for (Row row : {Row{{0.3f, 0.3f, 0.3f}, 1, 0.15f}, Row{{0.3f, 0.3f, 0.3f}, 2, 0.3f},
                    Row{{0.2f, 0.4f, 0.6f}, 1, 0.2f}}) {
        SphericalFog* fog = MakeFog({1, 2, 3}, row.scale);
        fog->scaleFactor = row.scaleFactor;
        Host::Loop::RunHeadless(1);
        Host::Vector4 param = fog->sphericalFogObject->material()->GetVector("FogParam");
        EXPECT_NEAR(param.x, 1, 1e-6f);
        EXPECT_NEAR(param.y, 2, 1e-6f);
        EXPECT_NEAR(param.z, 3, 1e-6f);
        EXPECT_NEAR(param.w, row.radius, 1e-6f);
        // Removed at once, so that the next row runs with a single fog sphere in the scene.
        Host::DestroyImmediate(fog->sceneObject());
    }
}

TEST_F(SphericalFogTest, UsesWorldScaleAndPositionAndFollowsMoves) {
    Host::SceneObject* parent = Host::SceneObject::Create("Parent");
    // The parent doubles everything below it: the scale 0.3 becomes 0.6, so the radius is 0.3, and
    // the local x of 0.5 becomes 1 in the world.
    parent->transform()->setLocalScale({2, 2, 2});
    SphericalFog* fog = MakeFog({0.5f, 0, 0}, {0.3f, 0.3f, 0.3f}, parent);
    Host::Loop::RunHeadless(1);
    EXPECT_NEAR(fog->sphericalFogObject->material()->GetVector("FogParam").w, 0.3f, 1e-6f);
    EXPECT_NEAR(fog->sphericalFogObject->material()->GetVector("FogParam").x, 1.0f, 1e-6f);
    // Only the parent moves. The fog's own local position is unchanged, so the new y shows that
    // the world position is read again in a later frame.
    parent->transform()->setLocalPosition({0, 1, 0});
    Host::Loop::RunHeadless(1);
    EXPECT_NEAR(fog->sphericalFogObject->material()->GetVector("FogParam").y, 1.0f, 1e-6f);
}

TEST_F(SphericalFogTest, TheRendererGetsItsOwnInstanceAndTheCameraRendersDepth) {
    // The flag must start off, or the check after MakeFog would prove nothing.
    ASSERT_FALSE(camera->depthTexture);
    SphericalFog* fog = MakeFog({0, 0, 0}, {1, 1, 1});
    // Checked before any frame has run: activation alone switches the depth texture on.
    EXPECT_TRUE(camera->depthTexture);
    Host::Loop::RunHeadless(1);
    auto instance = fog->sphericalFogObject->material();
    ASSERT_NE(instance, nullptr);
    EXPECT_NE(instance, asset);
    EXPECT_TRUE(instance->HasProperty("FogParam"));
    EXPECT_FALSE(asset->HasProperty("FogParam")); // the shared asset stays as authored
}

TEST_F(SphericalFogTest, WithoutAMeshRendererItLogsTheErrorAndDoesNothing) {
    AppTest::LogCapture log;
    Host::SceneObject* sphere = Host::SceneObject::Create("Bare");
    // This object is active from the start, so the component wakes inside AddComponent, before the
    // material is assigned. The error is expected without running a frame.
    sphere->AddComponent<SphericalFog>()->sphericalFogMaterial = asset;
    EXPECT_EQ(log.Errors(),
              std::vector<std::string>{"Volume Fog Object must have a MeshRenderer Component!"});
    EXPECT_TRUE(camera->depthTexture); // the depth step runs all the same
    Host::Loop::RunHeadless(2);
    // Two frames with a valid asset but no renderer must not write into the shared material.
    EXPECT_FALSE(asset->HasProperty("FogParam"));
}

TEST_F(SphericalFogTest, WithoutAMaterialNothingIsWritten) {
    // Cleared before MakeFog copies the pointer into the component, so the fog wakes without a
    // material and the frame must run without creating one.
    asset = nullptr;
    SphericalFog* fog = MakeFog({0, 0, 0}, {1, 1, 1});
    Host::Loop::RunHeadless(1);
    EXPECT_EQ(fog->sphericalFogObject->material(), nullptr);
}

} // namespace
