/*
 * Turns one mesh's vertex lists into a host mesh and makes the scene object that draws it.
 * GetSceneObjectContainer calls RegenerateHostMesh when there is no host mesh yet or a rebuild is
 * asked for, then chooses a skinned or a plain renderer. The model's bones and the mesh's weights
 * must be filled in before that.
 */
#include "modelimport/AssimpMesh.h"

#include "host/SceneObject.h"
#include "host/Transform.h"
#include "host/render/SkinnedMeshRenderer.h"
#include "modelimport/AssimpBone.h"
#include "modelimport/AssimpModel.h"

#define GLM_ENABLE_EXPERIMENTAL
#include <glm/gtx/matrix_decompose.hpp>

namespace Halcyra {

void AssimpMesh::RegenerateHostMesh(AssimpModel& model) {
    HostMesh = Host::Mesh::FromArrays(Name, Positions, TriangleIndexList, Normals, UVcoords, Colors);
    HostMesh->SetTangents(Tangents);
    if (!model.BoneList.empty()) {
        const Host::Matrix4x4 rootToWorld =
            model.SceneRoot ? model.SceneRoot->transform()->localToWorldMatrix() : Host::Matrix4x4(1.0f);
        std::vector<Host::Matrix4x4> bindposes;
        bindposes.reserve(model.BoneList.size());
        // A bind pose takes a point from SceneRoot's space into the bone's space, using the pose
        // the bones have at this moment. A bone without a transform still gets an identity entry,
        // so the poses stay in step with the renderer's bones and the bone indices in the weights.
        for (const auto& bone : model.BoneList)
            bindposes.push_back(bone->transform ? bone->transform->worldToLocalMatrix() * rootToWorld
                                                : Host::Matrix4x4(1.0f));
        HostMesh->SetBindposes(std::move(bindposes));
        HostMesh->SetBoneWeights(BoneWeightsList);
    }
    HostMesh->RecalculateBounds();
}

Host::SceneObject* AssimpMesh::GetSceneObjectContainer(AssimpModel& model, bool regenerate, bool PushToGPU,
                                                       bool MarkNoLongerReadable) {
    Host::SceneObject* object = Host::SceneObject::Create(Name, model.MeshRoot.get());
    if (!HostMesh || regenerate) RegenerateHostMesh(model);

    if (!BoneWeightsList.empty() && !model.BoneList.empty()) {
        auto* renderer = object->AddComponent<Host::SkinnedMeshRenderer>();
        renderer->mesh = HostMesh;
        renderer->setSharedMaterial(material);
        for (const auto& bone : model.BoneList)
            renderer->bones.push_back(bone->transform);
        // Finds how many influences the neediest vertex has, as 1, 2 or 4. Weights of (0.8, 0.6,
        // 0, 0) give 2, and the search goes on; a nonzero third or fourth slot gives 4, the
        // maximum, so it can stop.
        int used = 1;
        for (const auto& w : BoneWeightsList) {
            if (w.weight[2] != 0 || w.weight[3] != 0) {
                used = 4;
                break;
            }
            if (w.weight[1] != 0) used = 2;
        }
        renderer->quality = Host::SkinQuality(used);
    } else {
        if (NodeTransform != Host::Matrix4x4(1.0f)) {
            Host::Vector3 scale, position, skew;
            Host::Quaternion rotation;
            Host::Vector4 perspective;
            glm::decompose(NodeTransform, scale, rotation, position, skew, perspective);
            object->transform()->setLocalPosition(position);
            object->transform()->setLocalRotation(rotation);
            object->transform()->setLocalScale(scale);
        }
        auto* renderer = object->AddComponent<Host::MeshRenderer>();
        renderer->mesh = HostMesh;
        renderer->setSharedMaterial(material);
    }
    HostMesh->RecalculateBounds();
    // After this the vertex lists are empty, so a later call must reuse HostMesh: regenerating
    // would build a mesh without vertices.
    if (PushToGPU && MarkNoLongerReadable) dispose();
    return object;
}

void AssimpMesh::dispose() {
    Positions.clear();
    Normals.clear();
    Tangents.clear();
    UVcoords.clear();
    Colors.clear();
    TriangleIndexList.clear();
}

} // namespace Halcyra
