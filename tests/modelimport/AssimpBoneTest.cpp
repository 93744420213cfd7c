/*
 * Checks how a bone hierarchy is flattened into a list and turned into scene objects. One test
 * walks the skeleton of an imported glTF file and compares list order, paths, parents and
 * transforms; the others build bones by hand or pass a null scene to reach cases that file does
 * not cover.
 */
#include "modelimport/AssimpBone.h"

#include "ModelCorpus.h"
#include "host/SceneObject.h"
#include "host/Transform.h"
#include "host/render/MeshRenderer.h"
#include "modelimport/AssimpHelper.h"
#include "modelimport/AssimpManager.h"
#include "modelimport/AssimpMesh.h"
#include "modelimport/ModelImportError.h"

#include <gtest/gtest.h>

using namespace Halcyra;

TEST(AssimpBone, TextFormIsIndexNameAndPath) {
    AssimpBone bone;
    bone.BoneIndex = 3;
    bone.Name = "knee";
    // The path ends with the bone's own name and a trailing slash.
    bone.Path = "root/hip/knee/";
    EXPECT_EQ(bone.ToString(), "3:knee:root/hip/knee/");
}

TEST(AssimpBone, SkeletonWalkListsNamedNodesDepthFirstWithPaths) {
    SKIP_WITHOUT_CORPUS();
    auto model =
        AssimpManager::LoadModel(CorpusFile("glTF2/simple_skin/simple_skin.gltf"), {.skeleton = true});
    ASSERT_EQ(model->BoneList.size(), 3u);
    // Depth-first order puts a parent ahead of its children, and a bone's place in this order is
    // its BoneIndex.
    EXPECT_EQ(model->BoneNames, (std::vector<std::string>{"nodes[0]", "nodes[1]", "nodes[2]"}));
    for (size_t i = 0; i < model->BoneList.size(); ++i) {
        const auto& bone = *model->BoneList[i];
        EXPECT_EQ(bone.BoneIndex, int(i));
        ASSERT_TRUE(bone.transform);
        EXPECT_EQ(bone.transform->sceneObject()->name(), bone.Name);
        EXPECT_NE(bone.IDPtr, nullptr);
        EXPECT_NE(bone.transform->sceneObject()->GetComponent<Host::MeshRenderer>(), nullptr); // a sphere
    }
    EXPECT_EQ(model->BoneList[2]->Path, "nodes[0]/nodes[1]/nodes[2]/");
    EXPECT_EQ(model->BoneList[2]->parent, model->BoneList[1].get());
    EXPECT_EQ(model->BoneList[0]->transform->parent(), model->SkeletonRoot->transform());
    EXPECT_EQ(model->BoneList[2]->transform->parent(), model->BoneList[1]->transform.get());
    // The objects are nested just as the path says, but Find takes it without the trailing slash.
    EXPECT_EQ(model->SkeletonRoot->Find("nodes[0]/nodes[1]/nodes[2]"),
              model->BoneList[2]->transform->sceneObject());
    // Local transforms are the nodes'.
    EXPECT_EQ(model->BoneList[1]->transform->localPosition(), model->BoneList[1]->Position);
    // Mesh bones match by name.
    ASSERT_EQ(model->MeshList.size(), 1u);
    // Only two of the three nodes are bones of the mesh; the skeleton list holds the named nodes
    // whether or not a mesh uses them.
    EXPECT_EQ(model->MeshList[0]->LocalBoneList.size(), 2u);
}

TEST(AssimpBone, UnnamedNodesHoldTheirChildrenWithoutAnObject) {
    AssimpModel model("m");
    auto root = std::make_shared<AssimpBone>();
    root->Name = "root";
    auto unnamed = std::make_shared<AssimpBone>();
    // The parent link is a raw pointer and the children are shared pointers, so ownership runs
    // downwards and the parent must outlive its use here.
    unnamed->parent = root.get();
    unnamed->Position = {0, 1, 0};
    auto leaf = std::make_shared<AssimpBone>();
    leaf->Name = "leaf";
    leaf->parent = unnamed.get();
    leaf->Position = {2, 0, 0};
    root->Children = {unnamed};
    unnamed->Children = {leaf};
    // The holder is given to the root before the walk that makes the objects.
    root->SetHolder(model.SkeletonRoot.get());
    root->RegenerateTransformRecursively();
    ASSERT_TRUE(leaf->transform);
    EXPECT_FALSE(unnamed->transform);
    EXPECT_EQ(leaf->transform->parent(), root->transform.get());
    // The leaf hangs directly under root, so the skipped node's offset has to be folded in: (0, 1,
    // 0) + (2, 0, 0) = (2, 1, 0).
    EXPECT_NEAR(glm::distance(leaf->transform->localPosition(), Host::Vector3(2, 1, 0)), 0.0f, 1e-5f);
}

TEST(AssimpBone, SceneWithoutRootNodeHasNoSkeleton) {
    AssimpModel model("m");
    AssimpHelper::LoadAssetSkeleton(nullptr, model);
    EXPECT_TRUE(model.BoneList.empty());
    EXPECT_TRUE(model.SkeletonRoot->children().empty());
}
