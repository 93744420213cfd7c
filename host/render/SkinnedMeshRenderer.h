#pragma once
// Skinned mesh renderers: draw a mesh whose vertices follow bones, skinned on the GPU.
//
// Rules:
// - The mesh carries per-vertex BoneWeights (up to four bones, indices into `bones`) and one bind
//   pose per bone (mesh space to the bone's space at binding time).
// - `quality` is how many of a vertex's weights are used: 1, 2 or 4 bones. The weights used are
//   scaled to sum to 1, so a vertex at rest stays where it is whatever its weights add up to.
// - Before each frame renders, the renderer computes per bone
//       rendererWorldToLocal * bone.localToWorld * bindpose
//   and hands the matrices, the weights and the quality to the shader through its property block
//   (storage blocks "SkinMatrices" and "SkinWeights", int "_SkinBones"; see
//   content/shaders/Skinning.glsl). A shader that includes Skinning.glsl and calls ar_Skin draws it
//   skinned; the shader "VertexLit" does.
// - A bone that no longer exists, or a bone without a bind pose, moves nothing (identity matrix).
// - Without GL (the null renderer) nothing reaches a GPU; skinMatrices() still holds the matrices.
// - The culling box follows the bones: the mesh's box carried by every bone matrix.

#include "host/Object.h"
#include "host/gpu/ComputeBuffer.h"
#include "host/render/MeshRenderer.h"

#include <memory>
#include <optional>
#include <vector>

namespace Host {

class Transform;

enum class SkinQuality { Bone1 = 1, Bone2 = 2, Bone4 = 4 };

class SkinnedMeshRenderer : public MeshRenderer {
public:
    std::vector<Ref<Transform>> bones;
    SkinQuality quality = SkinQuality::Bone4;

    // The matrices of the last update, one per bone.
    const std::vector<Matrix4x4>& skinMatrices() const { return m_matrices; }
    // Recomputes the bone matrices and hands them to the GPU (done before every rendered frame).
    void UpdateSkin();

    void OnEnable() override;
    void OnDisable() override;
    ~SkinnedMeshRenderer() override;

private:
    void UploadWeights();
    std::vector<Matrix4x4> m_matrices;
    std::unique_ptr<ComputeBuffer> m_weightBuffer;
    std::unique_ptr<ComputeBuffer> m_matrixBuffer;
    uint64_t m_weightsOf = 0; // gpuId and version of the mesh whose weights are uploaded
    uint32_t m_weightsVersion = 0;
};

} // namespace Host
