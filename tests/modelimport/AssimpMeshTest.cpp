/*
 * Turns imported meshes into scene objects and checks what comes out. A hand-made triangle goes
 * through GetSceneObjectContainer, with and without bone weights, and the resulting renderer,
 * material and host mesh are compared with the lists that went in. The triangle tests build model,
 * bones and mesh in memory; the other two load corpus models through AssimpManager and skip when
 * the corpus is absent.
 */
#include "modelimport/AssimpMesh.h"

#include "ModelCorpus.h"
#include "host/SceneObject.h"
#include "host/render/MeshRenderer.h"
#include "host/render/SkinnedMeshRenderer.h"
#include "modelimport/AssimpBone.h"
#include "modelimport/AssimpManager.h"
#include "modelimport/AssimpModel.h"

#include <gtest/gtest.h>

using namespace Halcyra;

namespace {
// Returns a fresh mesh on each call, so a test may add weights or have its lists emptied without
// affecting another. The per-vertex lists all hold three entries, one for each position.
std::shared_ptr<AssimpMesh> Triangle() {
    auto mesh = std::make_shared<AssimpMesh>();
    mesh->Name = "Mesh_T0";
    mesh->Positions = {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}};
    mesh->Normals = {{0, 0, -1}, {0, 0, -1}, {0, 0, -1}};
    mesh->UVcoords = {{0, 0}, {1, 0}, {0, 1}};
    mesh->Colors = {{1, 1, 1, 1}, {1, 1, 1, 1}, {1, 1, 1, 1}};
    mesh->Tangents = {{1, 0, 0, 1}, {1, 0, 0, 1}, {1, 0, 0, 1}};
    // Taken as 0, 2, 1 the edges from the first corner are (0,1,0) and (1,0,0); their cross
    // product is (0,0,-1), which agrees with the normals above.
    mesh->TriangleIndexList = {0, 2, 1};
    mesh->material = std::make_shared<Host::Material>("VertexLit");
    return mesh;
}
} // namespace

TEST(AssimpMesh, PlainMeshGetsAMeshRendererWithItsLists) {
    AssimpModel model("m");
    auto mesh = Triangle();
    Host::SceneObject* object = mesh->GetSceneObjectContainer(model, false, false, false);
    EXPECT_EQ(object->name(), "Mesh_T0");
    EXPECT_EQ(object->parent(), model.MeshRoot.get());
    auto* renderer = object->GetComponent<Host::MeshRenderer>();
    ASSERT_NE(renderer, nullptr);
    // A skinned renderer is a MeshRenderer too, so the lookup above would find either kind; the
    // cast tells them apart.
    EXPECT_EQ(dynamic_cast<Host::SkinnedMeshRenderer*>(renderer), nullptr);
    ASSERT_NE(mesh->HostMesh, nullptr);
    EXPECT_EQ(renderer->mesh, mesh->HostMesh);
    EXPECT_EQ(renderer->sharedMaterial(), mesh->material);
    EXPECT_EQ(mesh->HostMesh->vertices(), mesh->Positions);
    EXPECT_EQ(mesh->HostMesh->indices(), mesh->TriangleIndexList);
    EXPECT_EQ(mesh->HostMesh->tangents(), mesh->Tangents);
    // No vertex lies at this corner: x comes from the second vertex and y from the third.
    EXPECT_EQ(mesh->HostMesh->bounds().max(), Host::Vector3(1, 1, 0));

    // Without regeneration the host mesh is reused; with it, rebuilt.
    auto first = mesh->HostMesh;
    mesh->GetSceneObjectContainer(model, false, false, false);
    EXPECT_EQ(mesh->HostMesh, first);
    mesh->GetSceneObjectContainer(model, true, true, true);
    EXPECT_NE(mesh->HostMesh, first);
    EXPECT_TRUE(mesh->Positions.empty()); // no longer readable: the lists are gone
    EXPECT_EQ(mesh->HostMesh->vertexCount(), 3);
}

// The highest weight slot in use decides, not the number of weights. In the third case no vertex
// has more than two non-zero weights, but one of them stands in the third slot, so Bone4 is
// expected. In the second case a single vertex with two weights is enough for Bone2.
TEST(AssimpMesh, SkinQualityFollowsTheWeightsUsed) {
    struct Case {
        std::vector<Host::BoneWeight> weights;
        Host::SkinQuality quality;
    } cases[] = {
        {{{{0, 0, 0, 0}, {1, 0, 0, 0}}, {{0, 0, 0, 0}, {1, 0, 0, 0}}, {{0, 0, 0, 0}, {1, 0, 0, 0}}},
         Host::SkinQuality::Bone1},
        {{{{0, 1, 0, 0}, {0.7f, 0.7f, 0, 0}}, {{0, 0, 0, 0}, {1, 0, 0, 0}}, {{0, 0, 0, 0}, {1, 0, 0, 0}}},
         Host::SkinQuality::Bone2},
        {{{{0, 1, 0, 0}, {0.7f, 0.7f, 0, 0}},
          {{0, 0, 1, 0}, {0.5f, 0, 0.5f, 0}},
          {{0, 0, 0, 0}, {1, 0, 0, 0}}},
         Host::SkinQuality::Bone4},
    };
    for (const Case& c : cases) {
        AssimpModel model("m");
        for (const char* name : {"a", "b", "c"}) {
            auto bone = std::make_shared<AssimpBone>();
            bone->Name = name;
            // Read before the push below, so the bones get 0, 1 and 2, the numbers the weights
            // refer to.
            bone->BoneIndex = int(model.BoneList.size());
            bone->transform = Host::SceneObject::Create(name, model.SkeletonRoot.get())->transform();
            model.BoneList.push_back(bone);
        }
        auto mesh = Triangle();
        mesh->BoneWeightsList = c.weights;
        auto* object = mesh->GetSceneObjectContainer(model, true, false, false);
        auto* skinned = object->GetComponent<Host::SkinnedMeshRenderer>();
        ASSERT_NE(skinned, nullptr);
        EXPECT_EQ(skinned->quality, c.quality);
        EXPECT_EQ(skinned->bones.size(), 3u);
        // The weights must arrive unchanged, even the pair of 0.7 that adds up to 1.4.
        EXPECT_EQ(mesh->HostMesh->boneWeights(), c.weights);
        // One bind pose for each bone of the model, also in the first case, where only bone 0 has
        // weight.
        ASSERT_EQ(mesh->HostMesh->bindposes().size(), 3u);
        model.DestroySceneObjects();
    }
}

TEST(AssimpMesh, ImportedVerticesCarryNormalsTangentsAndTextureCoordinates) {
    SKIP_WITHOUT_CORPUS();
    auto model = AssimpManager::LoadModel(CorpusFile("Collada/duck.dae"));
    ASSERT_FALSE(model->MeshList.empty());
    const auto& mesh = *model->MeshList[0];
    EXPECT_EQ(mesh.MeshIndex, 0);
    const size_t n = mesh.Positions.size();
    ASSERT_GT(n, 0u);
    EXPECT_EQ(mesh.Normals.size(), n);
    EXPECT_EQ(mesh.Tangents.size(), n);
    EXPECT_EQ(mesh.UVcoords.size(), n);
    EXPECT_EQ(mesh.Colors.size(), n);
    // List lengths are compared in full above; the values are only sampled, at every 97th vertex.
    for (size_t i = 0; i < n; i += 97) {
        EXPECT_NEAR(glm::length(mesh.Normals[i]), 1.0f, 1e-3f);
        // The w component is a sign that gives the side of the bitangent, so it is compared
        // exactly.
        EXPECT_TRUE(mesh.Tangents[i].w == 1.0f || mesh.Tangents[i].w == -1.0f);
    }
    for (uint32_t i : mesh.TriangleIndexList)
        ASSERT_LT(i, n);
}

TEST(AssimpMesh, PlainObjectsStandWhereTheirNodesPutThem) {
    SKIP_WITHOUT_CORPUS();
    auto model =
        AssimpManager::LoadModel(CorpusFile("glTF2/2CylinderEngine-glTF-Binary/2CylinderEngine.glb"));
    ASSERT_EQ(model->MeshRoot->children().size(), model->MeshList.size());
    // Counts the meshes really compared, so the test cannot pass by skipping them all.
    int placed = 0;
    for (size_t i = 0; i < model->MeshList.size(); ++i) {
        const auto& mesh = *model->MeshList[i];
        if (mesh.NodeTransform == Host::Matrix4x4(1.0f)) continue;
        ++placed;
        // Child i is taken to belong to mesh i; the size check above keeps this index in range.
        Host::Matrix4x4 local = model->MeshRoot->children()[i]->transform()->localToWorldMatrix();
        // Indexing a glm matrix gives a column, so each step compares one axis, and the last one
        // the position.
        for (int c = 0; c < 4; ++c)
            EXPECT_NEAR(glm::distance(local[c], mesh.NodeTransform[c]), 0.0f, 1e-3f) << mesh.Name;
    }
    EXPECT_GT(placed, 0); // the engine's parts hang from nodes of their own
}
