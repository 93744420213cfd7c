/*
 * Runs one model load from path to finished AssimpModel: the file check, opening the imported
 * scene, then the AssimpHelper steps. Each step reads the open scene and adds to the same model,
 * so their order matters.
 */
#include "modelimport/AssimpManager.h"

#include "modelimport/AssimpHelper.h"
#include "modelimport/ModelImportError.h"
#include "modelimport/TGALoader.h"

#include <filesystem>

namespace Halcyra {

namespace {
// Releases the imported scene however the load ends.
struct OpenScene {
    AssimpAPI::Scene scene;
    ~OpenScene() { AssimpHelper::CloseAssimpScene(scene); }
};

bool HasBones(AssimpAPI::Scene scene) {
    for (unsigned m = 0; m < AssimpAPI::aiScene_GetNumMeshes(scene); ++m)
        if (AssimpAPI::aiMesh_HasBones(scene, m)) return true;
    return false;
}
} // namespace

std::shared_ptr<AssimpModel> AssimpManager::LoadModel(const std::string& filepath) {
    return LoadModel(filepath, LoadOptions{});
}

std::shared_ptr<AssimpModel> AssimpManager::LoadModel(const std::string& filepath,
                                                      const LoadOptions& options) {
    std::error_code e;
    if (!std::filesystem::is_regular_file(filepath, e))
        throw ModelImportError("File does not exist, cannot continue: " + filepath);
    // A throw here comes before the model exists and outside the try block, so the importer's own
    // message reaches the caller without the prefix added below.
    OpenScene open{AssimpHelper::OpenAssimpScene(filepath)};
    auto model = std::make_shared<AssimpModel>(AssimpHelper::AssetNameOf(filepath));
    try {
        AssimpHelper::LoadAssetMeshes(open.scene, *model, filepath);
        if (options.skeleton && HasBones(open.scene)) {
            AssimpHelper::LoadAssetSkeleton(open.scene, *model);
            AssimpHelper::LoadVertexAnimationWeights(open.scene, *model);
        }
        // Has to follow the skeleton and weight steps: building a mesh takes its bind poses from
        // BoneList and chooses the skinned renderer by its weights.
        model->ConstructSceneObjectsForRendering();
        AssimpHelper::LoadAssetAnimations(open.scene, *model);
    } catch (const std::exception& error) {
        model->DestroySceneObjects();
        throw ModelImportError("Model " + filepath + " could not be loaded: " + error.what());
    }
    return model;
}

} // namespace Halcyra
