#pragma once
// The entry point of model import: a model file into scene objects ready to render.
//
// Rules:
// - LoadModel(filepath) imports the file, builds its meshes, materials and render objects and its
//   animation clips, and releases the imported scene. Skeleton and skinning are separate steps it
//   runs only when asked (LoadOptions::skeleton) and the model has bones.
// - Failures throw ModelImportError naming the file and the cause: "File does not exist, cannot
//   continue", "Assimp could not open this file for import: <path>", or what a later step raised.
//   After a failure the imported scene is released and every object the load made is destroyed.

#include "modelimport/AssimpModel.h"

#include <memory>
#include <string>

namespace Halcyra {

class AssimpManager {
public:
    struct LoadOptions {
        // Builds the skeleton and the skinning weights when a mesh has bones (skinned render objects,
        // clips that move the bones).
        bool skeleton = false;
    };
    static std::shared_ptr<AssimpModel> LoadModel(const std::string& filepath);
    static std::shared_ptr<AssimpModel> LoadModel(const std::string& filepath, const LoadOptions& options);
};

} // namespace Halcyra
