/*
 * Stands real model files in the active scene through AtomRoom::StandModel and inspects the
 * objects that appear. Each success case looks the model up by its file name without extension,
 * then through a child named with that stem plus a suffix such as _Meshes or _Bones. The failure
 * case compares the scene and the log before and after the call.
 */
#include "DemoModel.h"

#include "host/LogCapture.h"
#include "host/Scene.h"
#include "host/SceneObject.h"
#include "host/Transform.h"
#include "host/animation/AnimationPlayer.h"
#include "host/render/Camera.h"
#include "host/render/MeshRenderer.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace {

const char* DUCK = "/usr/share/assimp/models/Collada/duck.dae";
const char* SKIN = "/usr/share/assimp/models/glTF2/simple_skin/simple_skin.gltf";

// Takes the bounds of the first mesh renderer only, so root must have at least one beneath it.
Host::Bounds WorldBox(Host::SceneObject& root) {
    Host::Bounds box = root.GetComponentsInChildren<Host::MeshRenderer>()[0]->bounds();
    return box;
}

TEST(DemoModel, StandsTheModelSmallInFrontOfTheCamera) {
    if (!std::filesystem::exists(DUCK)) GTEST_SKIP() << "assimp-testmodels is not installed";
    auto* camera = Host::SceneObject::Create("AR Camera")->AddComponent<Host::Camera>();
    camera->sceneObject()->tag = "MainCamera";
    ASSERT_TRUE(AtomRoom::StandModel(DUCK));
    Host::SceneObject* duck = Host::Scene::Active().Find("duck");
    ASSERT_NE(duck, nullptr);
    Host::Bounds box = WorldBox(*duck->Find("duck_Meshes"));
    float largest = std::max({box.size().x, box.size().y, box.size().z});
    // The longest side is the one held to 0.2, whichever axis it lies on, so the model's
    // proportions don't matter.
    EXPECT_NEAR(largest, 0.2f, 0.01f);
    EXPECT_NEAR(box.min().y, -0.42f, 0.01f); // standing on its spot below eye height
    EXPECT_GT(box.center.z, 0.5f);           // ahead of the camera
}

TEST(DemoModel, RiggedModelPlaysItsClipWithTheBoneMarkersHidden) {
    if (!std::filesystem::exists(SKIN)) GTEST_SKIP() << "assimp-testmodels is not installed";
    ASSERT_TRUE(AtomRoom::StandModel(SKIN));
    Host::SceneObject* model = Host::Scene::Active().Find("simple_skin");
    ASSERT_NE(model, nullptr);
    auto* player = model->GetComponent<Host::AnimationPlayer>();
    ASSERT_NE(player, nullptr);
    EXPECT_TRUE(player->playAutomatically);
    for (auto* r : model->Find("simple_skin_Bones")->GetComponentsInChildren<Host::MeshRenderer>(true))
        EXPECT_FALSE(r->enabled());
}

TEST(DemoModel, AFileThatDoesNotImportIsLoggedAndLeavesNothing) {
    LogCapture log;
    // Counted before the call, so a half-built root left behind by the failed import would show as
    // a difference.
    size_t roots = Host::Scene::Active().roots().size();
    EXPECT_FALSE(AtomRoom::StandModel("/no/such/model.obj"));
    EXPECT_EQ(Host::Scene::Active().roots().size(), roots);
    auto errors = log.Of(Host::LogType::Error);
    // Stops the test unless there is exactly one error, which also keeps errors[0] below valid.
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_NE(errors[0].find("/no/such/model.obj"), std::string::npos) << errors[0];
}

} // namespace
