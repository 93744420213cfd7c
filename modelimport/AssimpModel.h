#pragma once
// An imported model: its scene objects, meshes, skeleton and animation clips.
//
// Rules:
// - Made with the asset name (the file name without extension), the model creates SceneRoot (named
//   so), and under it MeshRoot (name + "_Meshes") and SkeletonRoot (name + "_Bones").
// - The scene owns the objects; the model refers to them and reads as gone once they are destroyed.
// - ConstructSceneObjectsForRendering builds one render object per mesh under MeshRoot (the host
//   meshes regenerated, not uploaded); building again replaces the objects it built before.

#include "host/Object.h"
#include "host/SceneObject.h"
#include "host/animation/AnimationClip.h"
#include "host/render/Texture.h"

#include <map>
#include <memory>
#include <string>
#include <vector>

namespace Halcyra {

class AssimpBone;
class AssimpMesh;

class AssimpModel {
public:
    explicit AssimpModel(std::string assetName);

    std::string AssetName;
    Host::Ref<Host::SceneObject> SceneRoot;
    Host::Ref<Host::SceneObject> MeshRoot;
    Host::Ref<Host::SceneObject> SkeletonRoot;
    std::vector<std::shared_ptr<AssimpMesh>> MeshList;
    std::vector<std::shared_ptr<AssimpBone>> BoneList;
    std::vector<std::string> BoneNames;
    std::vector<std::shared_ptr<Host::AnimationClip>> AnimationClips;
    // The bone of the scene's root node: holds the whole bone tree, named bones or not.
    std::shared_ptr<AssimpBone> RootBone;

    void ConstructSceneObjectsForRendering();
    // Switches the skeleton's sphere objects on or off (the bones keep moving either way).
    void SetSkeletonVisible(bool visible);
    // Destroys the model's scene objects now.
    void DestroySceneObjects();

    // Textures loaded for this model, by resolved path: meshes sharing a texture load it once.
    std::map<std::string, std::shared_ptr<Host::Texture2D>> textureCache;

private:
    std::vector<Host::Ref<Host::SceneObject>> m_meshObjects;
};

} // namespace Halcyra
