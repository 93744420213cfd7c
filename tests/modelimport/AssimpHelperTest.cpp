/*
 * Covers the steps between a model file and a finished model: finding and decoding textures,
 * naming meshes and materials, skin weights, refusal of bad files, tangents and lookups by name.
 * Most tests write small files into a ModelFolder and then call one helper, or the whole loader,
 * on them. The skinning test calls the helpers one at a time on an open scene and closes it once
 * the data has been copied into the model.
 */
#include "modelimport/AssimpHelper.h"

#include "ModelCorpus.h"
#include "ModelFixtures.h"
#include "host/Resources.h"
#include "modelimport/AssimpBone.h"
#include "modelimport/AssimpManager.h"
#include "modelimport/AssimpMesh.h"
#include "modelimport/ModelImportError.h"
#include "modelimport/TGALoader.h"

#include <gtest/gtest.h>

using namespace Halcyra;

namespace {
void WritePng(const std::string& path, Host::Color c) {
    Host::Bitmap b(2, 2, c);
    // A fatal assertion leaves only this function, and works only where void is returned; the
    // calling test goes on.
    ASSERT_TRUE(b.WritePng(path));
}
} // namespace

TEST(AssimpHelper, TexturePathsResolveInOrder) {
    ModelFolder dir;
    const std::string f = dir.path();
    // The contents are not images, because the search only has to find that the files exist.
    dir.Write("textures/a.png", "x");
    dir.Write("b.png", "x");
    dir.Write("c.PNG", "x");
    dir.Write("d.JPG", "x");
    dir.Write("e", "x");
    dir.Write("e.TGA", "x");
    // The cases go from exact to loose: the path as given, then the bare file name in the model's
    // folder, also for a Windows path with backslashes, then the same name with another extension,
    // including upper case.
    EXPECT_EQ(AssimpHelper::FindValidTextureFilePath(f, "textures/a.png"), f + "/textures/a.png");
    EXPECT_EQ(AssimpHelper::FindValidTextureFilePath(f, "elsewhere/b.png"), f + "/b.png");
    EXPECT_EQ(AssimpHelper::FindValidTextureFilePath(f, "C:\\art\\b.png"), f + "/b.png");
    EXPECT_EQ(AssimpHelper::FindValidTextureFilePath(f, "c.tga"), f + "/c.PNG");
    EXPECT_EQ(AssimpHelper::FindValidTextureFilePath(f, "d.bmp"), f + "/d.JPG");
    EXPECT_EQ(AssimpHelper::FindValidTextureFilePath(f, "missing.png"), "");
    EXPECT_EQ(AssimpHelper::FindValidTextureFilePath(f, ""), "");
    std::string found;
    EXPECT_TRUE(AssimpHelper::SearchForAlternateTextureFileExtentions(f + "/e", found)); // appended
    EXPECT_EQ(found, f + "/e.TGA");
    // A failed search also clears the output, which still held the previous hit.
    EXPECT_FALSE(AssimpHelper::SearchForAlternateTextureFileExtentions(f + "/zzz.png", found));
    EXPECT_EQ(found, "");
}

TEST(AssimpHelper, TexturesFallBackToTheContentFolder) {
    ModelFolder content;
    content.Write("shared.png", "x");
    Host::Resources::SetContentRoot(content.path());
    // Nothing lies under /nowhere, so the hit can come only from the content root, without the
    // Assets/Resources part of the path.
    EXPECT_EQ(AssimpHelper::FindValidTextureFilePath("/nowhere", "Assets/Resources/shared.png"),
              (std::filesystem::path(content.path()) / "shared.png").string());
}

TEST(AssimpHelper, ImagesLoadByKind) {
    ModelFolder dir;
    WritePng(dir.path() + "/red.png", {1, 0, 0, 1});
    auto png = AssimpHelper::LoadImageIntoTexture(dir.path() + "/red.png");
    ASSERT_NE(png, nullptr);
    EXPECT_EQ(png->GetPixel(0, 0), Host::Color(1, 0, 0, 1));
    // A missing file is an ordinary null result, while a file that exists but cannot be decoded
    // throws.
    EXPECT_EQ(AssimpHelper::LoadImageIntoTexture(dir.path() + "/none.png"), nullptr);
    dir.Write("broken.png", "not a picture");
    EXPECT_THROW(AssimpHelper::LoadImageIntoTexture(dir.path() + "/broken.png"), ModelImportError);
    // Eighteen bytes is the full length of a TGA header, so the reader gets a complete header that
    // describes no usable image.
    dir.Write("bad.tga", std::string(18, '\0'));
    EXPECT_THROW(AssimpHelper::LoadImageIntoTexture(dir.path() + "/bad.tga"), TGAError);
}

TEST(AssimpHelper, TwoMeshesGetNumberedNamesAndTheirMaterials) {
    ModelFolder dir;
    // The material file has to be in place before the model is loaded, as the import reads both.
    dir.Write("two.mtl", TWO_MESH_MTL);
    WritePng(dir.path() + "/tex.PNG", {0, 1, 0, 1}); // the material names tex.tga
    auto model = AssimpManager::LoadModel(dir.Write("two.obj", TWO_MESH_OBJ));
    ASSERT_EQ(model->MeshList.size(), 2u);
    // The mesh's index is appended to its name, which keeps the names apart even where a file
    // repeats one.
    EXPECT_EQ(model->MeshList[0]->Name, "Mesh_A0");
    EXPECT_EQ(model->MeshList[1]->Name, "Mesh_B1");
    ASSERT_EQ(model->MeshRoot->children().size(), 2u);
    EXPECT_EQ(model->MeshRoot->children()[0]->name(), "Mesh_A0");
    EXPECT_EQ(model->MeshRoot->children()[1]->name(), "Mesh_B1");

    const auto& red = model->MeshList[0]->material;
    ASSERT_NE(red, nullptr);
    EXPECT_EQ(red->shader()->name(), "VertexLit");
    // rfind with position 0 tests for a prefix; whatever follows the mesh and material names is
    // left open.
    EXPECT_EQ(red->name.rfind("Mesh_A0red_mat", 0), 0u) << red->name;
    EXPECT_EQ(red->GetColor("_Color"), Host::Color(1, 0, 0, 1));
    EXPECT_EQ(red->GetColor("_SpecColor"), Host::Color(0.5f, 0.5f, 0.5f, 1));
    ASSERT_NE(red->mainTexture(), nullptr);
    // The texture is named after the file that was found, not after the name written in the
    // material.
    EXPECT_EQ(red->mainTexture()->name, "tex.PNG");
    EXPECT_EQ(model->MeshList[1]->material->mainTexture(), nullptr);

    // No texture coordinates or colours in the file: zero and white.
    for (const auto& mesh : model->MeshList) {
        for (const auto& uv : mesh->UVcoords)
            EXPECT_EQ(uv, Host::Vector2(0));
        for (const auto& c : mesh->Colors)
            EXPECT_EQ(c, Host::Color(1, 1, 1, 1));
        EXPECT_EQ(mesh->TriangleIndexList.size(), 3u);
    }

    // Without a scene the result is an empty list, not an error.
    auto materials = AssimpHelper::LoadAssetMaterials(dir.path() + "/two.obj", nullptr, "two");
    EXPECT_TRUE(materials.empty());
}

TEST(AssimpHelper, FifthBoneIsDroppedAndWeightsScaledToUnitLength) {
    ModelFolder dir;
    const std::string file = dir.Write("five.smd", FIVE_BONE_SMD);
    AssimpAPI::Scene scene = AssimpHelper::OpenAssimpScene(file);
    AssimpModel model("five");
    // Meshes and skeleton are loaded before the weights, which store indices into the model's
    // BoneList. The scene can be closed afterwards because the checks read only the model.
    AssimpHelper::LoadAssetMeshes(scene, model, file);
    AssimpHelper::LoadAssetSkeleton(scene, model);
    AssimpHelper::LoadVertexAnimationWeights(scene, model);
    AssimpHelper::CloseAssimpScene(scene);
    ASSERT_EQ(model.MeshList.size(), 1u);
    const auto& mesh = *model.MeshList[0];
    ASSERT_EQ(mesh.BoneWeightsList.size(), mesh.Positions.size());
    const Host::BoneWeight* five = nullptr;
    // Only a vertex with at least four influences has a weight in the last slot, which singles out
    // the one under test.
    for (const auto& w : mesh.BoneWeightsList)
        if (w.weight[3] != 0) five = &w;
    ASSERT_NE(five, nullptr);
    const float raw[4] = {0.1f, 0.2f, 0.3f, 0.15f};
    // The squares add up to 0.1625, so the length is about 0.403 and 0.1 becomes about 0.248. It
    // is the squares of the stored weights that sum to 1, not the weights.
    const float length = std::sqrt(0.01f + 0.04f + 0.09f + 0.0225f);
    const char* names[4] = {"b1", "b2", "b3", "b4"};
    for (int s = 0; s < 4; ++s) {
        EXPECT_NEAR(five->weight[s], raw[s] / length, 1e-5f) << s;
        // The indices point into the whole model's bone list, not the mesh's own.
        EXPECT_EQ(model.BoneList[size_t(five->boneIndex[s])]->Name, names[s]);
    }
}

TEST(AssimpHelper, HeadersDeclaringMoreThanTheFileHoldsAreRefused) {
    ModelFolder dir;
    // The header claims a count too large for 32 bits, while the body holds three vertices.
    const std::string huge = dir.Write("huge.off", "OFF\n353535235358 6 0\n0 0 0\n1 0 0\n0 1 0\n3 0 1 2\n");
    try {
        AssimpHelper::OpenAssimpScene(huge);
        FAIL() << "no error";
    } catch (const ModelImportError& e) {
        EXPECT_NE(std::string(e.what()).find("declares 353535235358 vertices"), std::string::npos)
            << e.what();
    }
    // The same body with true counts must load, which shows that it is the count that was refused
    // and not the format.
    const std::string fine = dir.Write("fine.off", "OFF\n3 1 0\n0 0 0\n1 0 0\n0 1 0\n3 0 1 2\n");
    AssimpAPI::Scene scene = AssimpHelper::OpenAssimpScene(fine);
    EXPECT_EQ(AssimpAPI::aiScene_GetNumMeshes(scene), 1u);
    AssimpHelper::CloseAssimpScene(scene);
}

TEST(AssimpHelper, UnreadableFileIsRefusedWithItsPath) {
    ModelFolder dir;
    const std::string file = dir.Write("noise.obj", "this is not a model at all\n");
    try {
        // Closing the result directly releases the scene even if the import unexpectedly succeeds.
        AssimpHelper::CloseAssimpScene(AssimpHelper::OpenAssimpScene(file));
        FAIL() << "no error";
    } catch (const ModelImportError& e) {
        EXPECT_EQ(std::string(e.what()).rfind("Assimp could not open this file for import: " + file, 0), 0u)
            << e.what();
    }
}

TEST(AssimpHelper, TangentSolverFollowsTextureDirections) {
    // A quad in the xy plane facing -z, u along +x and v along +y: tangent +x.
    auto mesh = Host::Mesh::FromArrays("quad", {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {1, 1, 0}},
                                       {0, 2, 1, 1, 2, 3}, {{0, 0, -1}, {0, 0, -1}, {0, 0, -1}, {0, 0, -1}},
                                       {{0, 0}, {1, 0}, {0, 1}, {1, 1}});
    AssimpHelper::TangentSolver(*mesh);
    ASSERT_EQ(mesh->tangents().size(), 4u);
    for (const auto& t : mesh->tangents()) {
        EXPECT_NEAR(t.x, 1, 1e-5f);
        EXPECT_NEAR(t.y, 0, 1e-5f);
        EXPECT_NEAR(t.z, 0, 1e-5f);
        EXPECT_EQ(t.w, -1.0f); // cross((0,0,-1), (1,0,0)) = (0,-1,0): against v
    }
    // Mirrored texture (v down) flips the sign.
    auto mirrored = Host::Mesh::FromArrays(
        "quad", {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {1, 1, 0}}, {0, 2, 1, 1, 2, 3},
        {{0, 0, -1}, {0, 0, -1}, {0, 0, -1}, {0, 0, -1}}, {{0, 1}, {1, 1}, {0, 0}, {1, 0}});
    AssimpHelper::TangentSolver(*mirrored);
    // With v running along -y, the cross product (0, -1, 0) now points along v, so the sign is +1.
    EXPECT_EQ(mirrored->tangents()[0].w, 1.0f);
}

TEST(AssimpHelper, JointsAndPathsByName) {
    std::vector<std::shared_ptr<AssimpBone>> joints;
    // The repeated name shows that lookups return the first match.
    for (const char* name : {"hip", "knee", "hip"}) {
        joints.push_back(std::make_shared<AssimpBone>());
        joints.back()->Name = name;
    }
    EXPECT_EQ(AssimpHelper::FindJointByName(joints, "hip"), joints[0]);
    EXPECT_EQ(AssimpHelper::FindJointIndexByName(joints, "knee"), 1);
    EXPECT_EQ(AssimpHelper::FindJointByName(joints, "toe"), nullptr);
    EXPECT_EQ(AssimpHelper::FindJointIndexByName(joints, "toe"), -1);
    // The explicit length of 10 is needed because a plain literal would end at the embedded zero
    // byte; both control characters are dropped and the rest stays in order.
    EXPECT_EQ(AssimpHelper::SanitizeFilePathString(std::string("a/b\0c\x01.png", 10)), "a/bc.png");
    EXPECT_EQ(AssimpHelper::AssetNameOf("/models/duck.dae"), "duck");
    EXPECT_EQ(AssimpHelper::FolderOf("/models/duck.dae"), "/models");
}
