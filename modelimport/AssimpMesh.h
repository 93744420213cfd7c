#pragma once
// One mesh of an imported model: its vertex lists as imported, its material, and the host mesh and
// scene object built from them.
//
// Rules:
// - The lists hold one entry per vertex (Positions, Normals, Tangents with the handedness sign in w,
//   UVcoords of channel 0, Colors of channel 0); TriangleIndexList three vertex indices a triangle.
// - BoneWeightsList is filled by the skinning step only: per vertex up to four model bone indices.
// - GetSceneObjectContainer makes a new object named after the mesh under the model's MeshRoot with
//   a skinned renderer (when the mesh has bone weights and the model bones) or a plain one. The host
//   uploads meshes at their first draw, so PushToGPU only asks for that; MarkNoLongerReadable then
//   drops this record's own lists (the host mesh keeps what drawing needs).
// - A plain (unskinned) render object stands where the file's node tree puts its mesh (NodeTransform);
//   a skinned one stays at MeshRoot's origin, its bones place it.

#include "host/Math.h"
#include "host/render/Material.h"
#include "host/render/Mesh.h"

#include <memory>
#include <string>
#include <vector>

namespace Host {
class SceneObject;
}

namespace Halcyra {

class AssimpBone;
class AssimpModel;

class AssimpMesh {
public:
    std::string Name;
    int MeshIndex = -1;
    std::vector<Host::Vector3> Positions;
    std::vector<Host::Vector3> Normals;
    std::vector<Host::Vector4> Tangents;
    std::vector<Host::Vector2> UVcoords;
    std::vector<Host::Color> Colors;
    std::vector<uint32_t> TriangleIndexList;
    std::vector<std::shared_ptr<AssimpBone>> LocalBoneList;
    std::vector<Host::BoneWeight> BoneWeightsList;
    std::shared_ptr<Host::Material> material;
    std::shared_ptr<Host::Mesh> HostMesh;
    // Where the file's node tree puts the mesh, below the model's root (the first node that uses it).
    Host::Matrix4x4 NodeTransform{1.0f};

    Host::SceneObject* GetSceneObjectContainer(AssimpModel& model, bool RegenerateHostMesh, bool PushToGPU,
                                               bool MarkNoLongerReadable);
    void RegenerateHostMesh(AssimpModel& model);
    // Empties the vertex and index lists.
    void dispose();
};

} // namespace Halcyra
