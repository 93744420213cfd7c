/*
 * Tests loading a model from end to end: the numbers of meshes, vertices, triangles, bones and
 * clips against a direct import, the scene objects and components that are built, and the clean-up
 * after a failure. PlainCounts reads a file through the import library itself, ModelCounts reads
 * the loaded model, and the two must be equal. The failure tests compare the number of root
 * objects in the active scene before and after a load, so each needs a baseline taken just before
 * it.
 */
#include "modelimport/AssimpManager.h"

#include "ModelCorpus.h"
#include "host/Scene.h"
#include "host/SceneObject.h"
#include "host/animation/AnimationPlayer.h"
#include "host/render/MeshRenderer.h"
#include "host/render/SkinnedMeshRenderer.h"
#include "modelimport/AssimpAPI.h"
#include "modelimport/AssimpBone.h"
#include "modelimport/AssimpMesh.h"
#include "modelimport/ModelImportError.h"

#include <assimp/cimport.h>
#include <assimp/config.h>
#include <assimp/scene.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

using namespace Halcyra;

namespace {
// The defaulted comparison covers all five counts, so a single EXPECT_EQ checks them together.
struct Counts {
    size_t meshes = 0, vertices = 0, triangles = 0, bones = 0, clips = 0;
    bool operator==(const Counts&) const = default;
};
// GoogleTest prints values through this operator when a comparison fails.
std::ostream& operator<<(std::ostream& o, const Counts& c) {
    return o << c.meshes << " meshes, " << c.vertices << " vertices, " << c.triangles << " triangles, "
             << c.bones << " bones, " << c.clips << " clips";
}

// What the importer itself reports for the file, with the same flags and properties.
Counts PlainCounts(const std::string& file) {
    aiPropertyStore* store = aiCreatePropertyStore();
    aiSetImportPropertyFloat(store, AI_CONFIG_PP_CT_MAX_SMOOTHING_ANGLE, 60.0f);
    aiSetImportPropertyInteger(store, AI_CONFIG_PP_LBW_MAX_WEIGHTS, 4);
    // The flags and both properties must stay equal to the loader's: splitting by smoothing angle
    // or limiting weights changes the vertex and bone counts.
    const aiScene* scene = aiImportFileExWithProperties(file.c_str(), 6590683, nullptr, store);
    aiReleasePropertyStore(store);
    Counts c;
    // A failed import gives all zeros, which the caller's check for at least one mesh turns into a
    // failure.
    if (!scene) return c;
    c.meshes = scene->mNumMeshes;
    c.clips = scene->mNumAnimations;
    for (unsigned m = 0; m < scene->mNumMeshes; ++m) {
        const aiMesh* mesh = scene->mMeshes[m];
        c.vertices += mesh->mNumVertices;
        c.bones += mesh->mNumBones;
        // The comparison adds 1 for a face with exactly three indices, so points and lines are
        // left out, as they are from the model's triangle list.
        for (unsigned f = 0; f < mesh->mNumFaces; ++f)
            c.triangles += mesh->mFaces[f].mNumIndices == 3;
    }
    aiReleaseImport(scene);
    return c;
}

Counts ModelCounts(const AssimpModel& model) {
    Counts c;
    c.meshes = model.MeshList.size();
    c.clips = model.AnimationClips.size();
    for (const auto& mesh : model.MeshList) {
        c.vertices += mesh->Positions.size();
        // The list is flat, with three indices for each triangle.
        c.triangles += mesh->TriangleIndexList.size() / 3;
        c.bones += mesh->LocalBoneList.size();
    }
    return c;
}

size_t RootCount() {
    return Host::Scene::Active().roots().size();
}

// An empty string means that the load succeeded. Only ModelImportError is caught, so any other
// exception escapes and fails the test.
std::string ModelErrorOf(const std::string& file) {
    try {
        AssimpManager::LoadModel(file, {.skeleton = true});
    } catch (const ModelImportError& e) {
        return e.what();
    }
    return "";
}
} // namespace

TEST(AssimpManager, CountsEqualThePlainImportAcrossFormats) {
    SKIP_WITHOUT_CORPUS();
    const char* files[] = {
        "Collada/duck.dae",
        "glTF2/simple_skin/simple_skin.gltf",
        "glTF2/BoxTextured-glTF/BoxTextured.gltf",
        "SMD/WusonSMD.smd",
        "MD5/SimpleCube.md5mesh",
        "X/test.x",
        "OBJ/WusonOBJ.obj",
        "PLY/Wuson.ply",
        "STL/Spider_binary.stl",
        "FBX/animation_with_skeleton.fbx",
        "MD2/faerie.md2",
        "MS3D/jeep1.ms3d",
        "B3D/WusonBlitz.b3d",
    };
    for (const char* file : files) {
        SCOPED_TRACE(file);
        const std::string path = CorpusFile(file);
        Counts plain = PlainCounts(path);
        ASSERT_GT(plain.meshes, 0u);
        auto model = AssimpManager::LoadModel(path, {.skeleton = true});
        EXPECT_EQ(ModelCounts(*model), plain);
        // The objects live in the active scene, so they are removed before the next file is
        // loaded.
        model->DestroySceneObjects();
    }
}

TEST(AssimpManager, BuildsTheModelsObjects) {
    SKIP_WITHOUT_CORPUS();
    auto model = AssimpManager::LoadModel(CorpusFile("Collada/duck.dae"));
    EXPECT_EQ(model->AssetName, "duck");
    ASSERT_TRUE(model->SceneRoot);
    EXPECT_EQ(model->SceneRoot->name(), "duck");
    EXPECT_EQ(model->MeshRoot->name(), "duck_Meshes");
    EXPECT_EQ(model->SkeletonRoot->name(), "duck_Bones");
    EXPECT_EQ(model->MeshRoot->parent(), model->SceneRoot.get());
    EXPECT_EQ(model->SkeletonRoot->parent(), model->SceneRoot.get());
    ASSERT_EQ(model->MeshRoot->children().size(), model->MeshList.size());
    const auto& first = model->MeshRoot->children()[0];
    EXPECT_EQ(first->name(), model->MeshList[0]->Name);
    auto* renderer = first->GetComponent<Host::MeshRenderer>();
    ASSERT_NE(renderer, nullptr);
    // The renderer refers to the very mesh that the model holds, not to a copy.
    EXPECT_EQ(renderer->mesh, model->MeshList[0]->HostMesh);
    EXPECT_EQ(renderer->mesh->vertexCount(), int(model->MeshList[0]->Positions.size()));
    EXPECT_TRUE(model->BoneList.empty()); // no skeleton unless asked for
    // The duck's texture is its TGA.
    ASSERT_NE(model->MeshList[0]->material, nullptr);
    auto texture = model->MeshList[0]->material->mainTexture();
    ASSERT_NE(texture, nullptr);
    EXPECT_EQ(texture->name, "duckCM.tga");
}

TEST(AssimpManager, SkinnedModelGetsSkeletonSkinnedRendererAndPlayingClip) {
    SKIP_WITHOUT_CORPUS();
    auto model =
        AssimpManager::LoadModel(CorpusFile("glTF2/simple_skin/simple_skin.gltf"), {.skeleton = true});
    ASSERT_FALSE(model->BoneList.empty());
    auto* skinned = model->MeshRoot->GetComponentInChildren<Host::SkinnedMeshRenderer>();
    ASSERT_NE(skinned, nullptr);
    // The renderer is given the whole skeleton, and there is one bind pose for each of those
    // bones, so a single index serves both arrays.
    EXPECT_EQ(skinned->bones.size(), model->BoneList.size());
    EXPECT_EQ(skinned->mesh->bindposes().size(), model->BoneList.size());
    EXPECT_EQ(skinned->quality, Host::SkinQuality::Bone2);
    ASSERT_EQ(model->AnimationClips.size(), 1u);
    auto* player = model->SceneRoot->GetComponent<Host::AnimationPlayer>();
    ASSERT_NE(player, nullptr);
    EXPECT_EQ(player->clip, model->AnimationClips[0]);
    EXPECT_GT(player->clip->length(), 0.5f); // seconds, not the file's milliseconds
    // Without this check the loop below would pass on a clip that has no bindings.
    EXPECT_FALSE(player->clip->bindings().empty());
    // Binding paths start at the bones' root object, a child of the SceneRoot that carries the
    // player.
    for (const auto& b : player->clip->bindings())
        EXPECT_EQ(b.path.rfind("simple_skin_Bones/", 0), 0u) << b.path;
}

TEST(AssimpManager, FailuresNameTheFileAndLeaveNothingBehind) {
    // This case needs no corpus, so it runs ahead of the skip.
    EXPECT_EQ(ModelErrorOf("/no/such/model.dae"), "File does not exist, cannot continue: /no/such/model.dae");
    SKIP_WITHOUT_CORPUS();
    size_t roots = RootCount();
    int refused = 0;
    for (const auto& entry : std::filesystem::directory_iterator(MODEL_CORPUS + "/invalid")) {
        const std::string file = entry.path().string();
        if (file.ends_with("readme.txt")) continue;
        SCOPED_TRACE(file);
        std::string error = ModelErrorOf(file);
        // Some of these files may load after all; the file name and the root count are checked
        // only for those that are refused.
        if (!error.empty()) {
            ++refused;
            EXPECT_NE(error.find(file), std::string::npos) << error;
            EXPECT_EQ(RootCount(), roots);
        }
        // A file that did load may leave objects behind, so the scene is cleared and the baseline
        // taken again for the next one.
        Host::Scene::Clear();
        roots = RootCount();
    }
    // Guards against a run in which hardly anything was refused and the checks above were never
    // reached.
    EXPECT_GT(refused, 5);
}

TEST(AssimpManager, ALaterErrorReleasesEverything) {
    // A texture that exists but is no image fails after the scene was opened and objects made.
    SKIP_WITHOUT_CORPUS();
    auto folder = std::filesystem::temp_directory_path() / "atomroom-models-broken-texture";
    std::filesystem::create_directories(folder);
    // Overwriting lets the test run again over a folder left by an interrupted run.
    std::filesystem::copy_file(CorpusFile("Collada/duck.dae"), folder / "duck.dae",
                               std::filesystem::copy_options::overwrite_existing);
    // This is the texture name the duck model refers to. The temporary stream closes at the end of
    // the statement, so the bytes are written before the load begins.
    std::ofstream(folder / "duckCM.tga", std::ios::binary) << "not an image";
    size_t roots = RootCount();
    std::string error = ModelErrorOf((folder / "duck.dae").string());
    // The message must name both the model and the kind of texture that failed, although the error
    // arises deep inside the load.
    EXPECT_NE(error.find("duck.dae"), std::string::npos) << error;
    EXPECT_NE(error.find("TGA"), std::string::npos) << error;
    EXPECT_EQ(RootCount(), roots);
    std::filesystem::remove_all(folder);
}
