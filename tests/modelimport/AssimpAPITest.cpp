/*
 * Exercises the accessor layer over the model importer: the quaternion conversion, the values
 * returned for null handles and out-of-range indices, and the agreement of related accessors on a
 * real scene. The first two tests need no model. The fixture imports a small skinned glTF file for
 * each of its tests and releases it afterwards, so node handles taken from the scene are used only
 * inside a test body.
 */
#include "modelimport/AssimpAPI.h"

#include "ModelCorpus.h"

#include <gtest/gtest.h>

using Halcyra::AssimpAPI;

TEST(AssimpAPI, FixAssimpQuaternionReordersWxyzIntoTheHostsQuaternion) {
    // Four different values make any swapped component visible: the source array has w first, the
    // host's quaternion keeps it in its own field.
    const float wxyz[4] = {0.5f, 0.1f, 0.2f, 0.3f};
    Host::Quaternion q = AssimpAPI::FixAssimpQuaternion(wxyz);
    EXPECT_EQ(q.x, 0.1f);
    EXPECT_EQ(q.y, 0.2f);
    EXPECT_EQ(q.z, 0.3f);
    EXPECT_EQ(q.w, 0.5f);
}

TEST(AssimpAPI, NullHandlesGiveZeroValues) {
    EXPECT_FALSE(AssimpAPI::aiScene_HasMeshes(nullptr));
    EXPECT_EQ(AssimpAPI::aiScene_GetNumMeshes(nullptr), 0u);
    EXPECT_EQ(AssimpAPI::aiScene_GetRootNode(nullptr), nullptr);
    EXPECT_EQ(AssimpAPI::aiMesh_GetName(nullptr, 0), "");
    EXPECT_EQ(AssimpAPI::aiMesh_Vertex(nullptr, 0, 0), Host::Vector3(0));
    EXPECT_EQ(AssimpAPI::aiNode_GetName(nullptr), "");
    EXPECT_EQ(AssimpAPI::aiNode_GetChild(nullptr, 0), nullptr);
    // A missing transformation reads as the identity matrix, not as zeros, so multiplying by it
    // changes nothing.
    EXPECT_EQ(AssimpAPI::aiNode_GetTransformation(nullptr), Host::Matrix4x4(1.0f));
    // Zero is a valid channel index, so a failed lookup answers -1.
    EXPECT_EQ(AssimpAPI::aiAnim_GetChannelIndex(nullptr, 0, "x"), -1);
}

class AssimpAPIScene : public ::testing::Test {
protected:
    void SetUp() override {
        SKIP_WITHOUT_CORPUS();
        scene =
            AssimpAPI::aiImportFile(CorpusFile("glTF2/simple_skin/simple_skin.gltf"), AssimpAPI::ImportFlags);
        ASSERT_NE(scene, nullptr) << AssimpAPI::aiGetErrorString();
    }
    // GoogleTest runs TearDown even when SetUp ended early, in which case the handle is still
    // null.
    void TearDown() override { AssimpAPI::aiReleaseImport(scene); }
    AssimpAPI::Scene scene = nullptr;
};

TEST_F(AssimpAPIScene, IndicesPastTheEndGiveZeroValues) {
    // Each count is also the first index past the end, so it probes the exact boundary; the larger
    // numbers below probe far beyond it.
    const unsigned meshes = AssimpAPI::aiScene_GetNumMeshes(scene);
    ASSERT_GT(meshes, 0u);
    const unsigned vertices = AssimpAPI::aiMesh_GetNumVertices(scene, 0);
    const unsigned faces = AssimpAPI::aiMesh_GetNumFaces(scene, 0);
    const unsigned bones = AssimpAPI::aiMesh_GetNumBones(scene, 0);
    ASSERT_GT(bones, 0u);
    EXPECT_EQ(AssimpAPI::aiMesh_GetName(scene, meshes), "");
    EXPECT_EQ(AssimpAPI::aiMesh_GetNumVertices(scene, meshes), 0u);
    EXPECT_EQ(AssimpAPI::aiMesh_Vertex(scene, 0, vertices), Host::Vector3(0));
    EXPECT_EQ(AssimpAPI::aiMesh_Normal(scene, 0, vertices + 1000), Host::Vector3(0));
    EXPECT_EQ(AssimpAPI::aiMesh_TextureCoord(scene, 0, 0, 8), Host::Vector3(0));
    EXPECT_EQ(AssimpAPI::aiMesh_Color(scene, 0, 0, 99), Host::Color(0, 0, 0, 0));
    // As a signed int, 1u << 31 would be negative and could slip past a check that tests only the
    // upper bound.
    EXPECT_FALSE(AssimpAPI::aiMesh_HasVertexColors(scene, 0, 1u << 31));
    EXPECT_EQ(AssimpAPI::aiMesh_Indice(scene, 0, faces, 0), 0u);
    // Corner 3 is the fourth corner, one past the end of a triangle.
    EXPECT_EQ(AssimpAPI::aiMesh_Indice(scene, 0, 0, 3), 0u);
    EXPECT_EQ(AssimpAPI::aiMesh_GetBoneName(scene, 0, bones), "");
    EXPECT_EQ(AssimpAPI::aiMesh_GetBoneWeight(scene, 0, 0, 1u << 30), 0.0f);
    EXPECT_EQ(AssimpAPI::aiMesh_GetBoneTransform(scene, 0, bones), Host::Matrix4x4(1.0f));
    EXPECT_EQ(AssimpAPI::aiMaterial_GetTexture(scene, 0, 5, AssimpAPI::TextureType::Diffuse), "");
    // The cast makes a texture type with a negative value, which must be counted as having no
    // textures.
    EXPECT_EQ(AssimpAPI::aiMaterial_GetTextureCount(scene, 0, AssimpAPI::TextureType(-3)), 0u);
    const unsigned animations = AssimpAPI::aiScene_GetNumAnimations(scene);
    ASSERT_GT(animations, 0u);
    EXPECT_EQ(AssimpAPI::aiAnim_GetName(scene, animations), "");
    const unsigned keys = AssimpAPI::aiAnim_GetNumRotationKeys(scene, 0, 0);
    // The fallback rotation is all zeros, not the identity, whose w would be 1.
    EXPECT_EQ(AssimpAPI::aiAnim_GetRotationKey(scene, 0, 0, keys).w, 0.0f);
    EXPECT_EQ(AssimpAPI::aiAnim_GetPositionFrame(scene, 0, 1000, 0), 0.0);
    auto root = AssimpAPI::aiScene_GetRootNode(scene);
    EXPECT_EQ(AssimpAPI::aiNode_GetChild(root, AssimpAPI::aiNode_GetNumChildren(root)), nullptr);
    EXPECT_EQ(AssimpAPI::aiNode_GetMeshIndexReferenced(root, 1000), 0u);
}

TEST_F(AssimpAPIScene, ValuesMatchTheImportersStructures) {
    auto root = AssimpAPI::aiScene_GetRootNode(scene);
    ASSERT_NE(root, nullptr);
    ASSERT_GT(AssimpAPI::aiNode_GetNumChildren(root), 0u);
    auto child = AssimpAPI::aiNode_GetChild(root, 0);
    // Going down to a child, back up, and down again by name must return the same handle each
    // time.
    EXPECT_EQ(AssimpAPI::aiNode_GetParent(child), root);
    EXPECT_EQ(AssimpAPI::aiNode_FindChild(root, AssimpAPI::aiNode_GetName(child)), child);
    // Rotation and position are those of the node's transformation.
    Host::Matrix4x4 m = AssimpAPI::aiNode_GetTransformation(child);
    Host::Quaternion q = AssimpAPI::aiNode_GetRotation(child);
    Host::Vector3 p = AssimpAPI::aiNode_GetPosition(child);
    EXPECT_NEAR(glm::length(q), 1.0f, 1e-4f);
    // glm stores matrices by column, so m[3] holds the translation.
    EXPECT_NEAR(glm::distance(Host::Vector3(m[3]), p), 0.0f, 1e-5f);
    Host::Matrix4x4 r = glm::mat4_cast(q);
    // Normalizing each of the first three columns strips the node's scale and leaves the pure
    // rotation to compare with the quaternion's matrix.
    for (int c = 0; c < 3; ++c)
        EXPECT_NEAR(glm::distance(glm::normalize(Host::Vector3(m[c])), Host::Vector3(r[c])), 0.0f, 1e-4f);

    // Every face corner indexes a vertex.
    const unsigned vertices = AssimpAPI::aiMesh_GetNumVertices(scene, 0);
    for (unsigned f = 0; f < AssimpAPI::aiMesh_GetNumFaces(scene, 0); ++f)
        for (unsigned c = 0; c < AssimpAPI::aiMesh_GetNumIndicesPerFace(scene, 0, f); ++c)
            EXPECT_LT(AssimpAPI::aiMesh_Indice(scene, 0, f, c), vertices);
    // Looking up a channel by the name read from index 0 must lead back to 0.
    EXPECT_EQ(AssimpAPI::aiAnim_GetChannelIndex(scene, 0, AssimpAPI::aiAnim_GetChannelName(scene, 0, 0)), 0);
}
