#pragma once
// The steps of model import, each over an open imported scene and the model being built.
//
// Rules:
// - OpenAssimpScene imports with AssimpAPI::ImportFlags and the two import properties (smoothing
//   angle 60, at most 4 bone weights) and releases its property store on every path; it throws
//   ModelImportError when the importer refuses the file. The imported structures are validated
//   before the clean-up steps run (broken files are refused, not processed). CloseAssimpScene
//   releases the scene.
// - Meshes are named "Mesh_" + mesh name + mesh index; materials (shader "VertexLit") mesh name (or
//   asset name) + material name + "_mat" + material index, with "_Color", "_SpecColor",
//   "_EmissionColor" and, when its diffuse texture loads, "_MainTex".
// - Only faces of three corners become triangles (point and line faces have no third corner).
// - Texture paths resolve against the model's folder, the folder with the bare file name, then the
//   content folder (the place the app keeps its resources) with the bare file name; then each of
//   those with the other image extensions tried. Names split on "/" and "\".
// - A texture that exists but cannot be decoded throws; a missing one gives none.
// - Skinning weights go into a vertex's four slots in the order the bones are visited (a fifth is
//   dropped), then are divided by their Euclidean length; influences on vertices the mesh does not
//   have, and mesh bones that name no skeleton bone, are skipped.
// - Animation keys are converted from the file's ticks to seconds (ticks per second, at least 1).

#include "host/render/Material.h"
#include "host/render/Mesh.h"
#include "host/render/Texture.h"
#include "modelimport/AssimpAPI.h"

#include <memory>
#include <string>
#include <vector>

namespace Halcyra {

class AssimpBone;
class AssimpMesh;
class AssimpModel;

class AssimpHelper {
public:
    static AssimpAPI::Scene OpenAssimpScene(const std::string& filepath);
    static void CloseAssimpScene(AssimpAPI::Scene scene);

    static void LoadAssetMeshes(AssimpAPI::Scene scene, AssimpModel& model, const std::string& FilePath);
    static void LoadMeshMaterial(AssimpAPI::Scene scene, const std::string& filepath, AssimpMesh& mesh,
                                 AssimpModel* model = nullptr);
    static std::vector<std::shared_ptr<Host::Material>>
    LoadAssetMaterials(const std::string& filepath, AssimpAPI::Scene scene, const std::string& AssetName);
    static void LoadAssetSkeleton(AssimpAPI::Scene scene, AssimpModel& model);
    static void LoadVertexAnimationWeights(AssimpAPI::Scene scene, AssimpModel& model);
    static void LoadAssetAnimations(AssimpAPI::Scene scene, AssimpModel& model);

    static std::string FindValidTextureFilePath(const std::string& rootpath,
                                                const std::string& TextureRelativePath);
    static bool SearchForAlternateTextureFileExtentions(const std::string& TextureFilePath,
                                                        std::string& result);
    static std::shared_ptr<Host::Texture2D> LoadImageIntoTexture(const std::string& FilePath);

    static std::shared_ptr<AssimpBone>
    FindJointByName(const std::vector<std::shared_ptr<AssimpBone>>& JointList, const std::string& jointName);
    static int FindJointIndexByName(const std::vector<std::shared_ptr<AssimpBone>>& JointList,
                                    const std::string& jointName);
    // Per-vertex tangents of a host mesh from its positions, texture coordinates and normals.
    static void TangentSolver(Host::Mesh& mesh);
    static std::string SanitizeFilePathString(const std::string& Fullfilepath);

    // The folder of a path: everything up to its last "/" ("" when it has none).
    static std::string FolderOf(const std::string& filepath);
    // The file name without folder and extension.
    static std::string AssetNameOf(const std::string& filepath);
};

} // namespace Halcyra
