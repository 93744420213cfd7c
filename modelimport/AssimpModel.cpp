/*
 * Creates, rebuilds and destroys the scene objects of one model. The constructor hangs the mesh
 * and skeleton roots under SceneRoot, which is why it is made first and why destruction starts
 * from it.
 */
#include "modelimport/AssimpModel.h"

#include "host/SceneObject.h"
#include "host/render/MeshRenderer.h"
#include "modelimport/AssimpBone.h"
#include "modelimport/AssimpMesh.h"

namespace Halcyra {

AssimpModel::AssimpModel(std::string assetName) : AssetName(std::move(assetName)) {
    SceneRoot = Host::SceneObject::Create(AssetName);
    MeshRoot = Host::SceneObject::Create(AssetName + "_Meshes", SceneRoot.get());
    SkeletonRoot = Host::SceneObject::Create(AssetName + "_Bones", SceneRoot.get());
}

void AssimpModel::ConstructSceneObjectsForRendering() {
    for (auto& object : m_meshObjects)
        if (object) Host::DestroyImmediate(object.get());
    m_meshObjects.clear();
    // Regenerates each host mesh but asks for no upload or release, so the vertex lists survive
    // and this method can run again.
    for (auto& mesh : MeshList)
        m_meshObjects.push_back(mesh->GetSceneObjectContainer(*this, true, false, false));
}

void AssimpModel::SetSkeletonVisible(bool visible) {
    if (!SkeletonRoot) return;
    for (auto* renderer : SkeletonRoot->GetComponentsInChildren<Host::MeshRenderer>(true))
        renderer->setEnabled(visible);
}

void AssimpModel::DestroySceneObjects() {
    if (SceneRoot) Host::DestroyImmediate(SceneRoot.get());
    m_meshObjects.clear();
}

} // namespace Halcyra
