/*
 * Keeps a mesh's bone matrices current and hands them to the shader. While enabled, the renderer
 * is subscribed to the pipeline's begin-frame event, which runs UpdateSkin: it computes the
 * matrices and the culling box on the CPU, then, when the active renderer draws pixels, fills the
 * two GPU buffers. The weights are uploaded again only when the mesh or its version changes,
 * whereas the matrices are sent at each such update.
 */
#include "host/render/SkinnedMeshRenderer.h"

#include "host/Transform.h"
#include "host/render/RenderPipeline.h"
#include "host/render/Renderer.h"

#include <algorithm>
#include <limits>

namespace Host {

namespace {
// One vertex's record in "SkinWeights" (std430: ivec4 then vec4).
struct GpuWeight {
    int bones[4];
    float weights[4];
};
} // namespace

SkinnedMeshRenderer::~SkinnedMeshRenderer() {
    // The event must not keep a delegate to a destroyed object.
    RenderPipeline::OnBeginFrame -= Delegate<>(this, &SkinnedMeshRenderer::UpdateSkin);
}

void SkinnedMeshRenderer::OnEnable() {
    MeshRenderer::OnEnable();
    // Removing first keeps a single subscription even if OnEnable runs twice in a row; a second
    // one would repeat the work every frame.
    RenderPipeline::OnBeginFrame -= Delegate<>(this, &SkinnedMeshRenderer::UpdateSkin);
    RenderPipeline::OnBeginFrame += Delegate<>(this, &SkinnedMeshRenderer::UpdateSkin);
}

void SkinnedMeshRenderer::OnDisable() {
    MeshRenderer::OnDisable();
    RenderPipeline::OnBeginFrame -= Delegate<>(this, &SkinnedMeshRenderer::UpdateSkin);
}

void SkinnedMeshRenderer::UpdateSkin() {
    m_matrices.assign(bones.size(), Matrix4x4(1.0f));
    if (!mesh) return;
    const Matrix4x4 toLocal = transform()->worldToLocalMatrix();
    const auto& bindposes = mesh->bindposes();
    Vector3 lo(std::numeric_limits<float>::max()), hi(-std::numeric_limits<float>::max());
    for (size_t i = 0; i < bones.size(); ++i) {
        if (bones[i] && i < bindposes.size())
            m_matrices[i] = toLocal * bones[i]->localToWorldMatrix() * bindposes[i];
        Bounds b = mesh->bounds().Transformed(m_matrices[i]);
        lo = glm::min(lo, b.min());
        hi = glm::max(hi, b.max());
    }
    if (!bones.empty()) setLocalBounds(Bounds{(lo + hi) * 0.5f, (hi - lo) * 0.5f});

    MaterialPropertyBlock block;
    if (!bones.empty() && !mesh->boneWeights().empty() && Renderer::Active().drawsPixels()) {
        UploadWeights();
        // The buffer grows but never shrinks: going from 40 bones to 30 keeps the 40 slots and
        // fills the first 30.
        if (!m_matrixBuffer || m_matrixBuffer->count() < int(m_matrices.size()))
            m_matrixBuffer = std::make_unique<ComputeBuffer>(int(m_matrices.size()), int(sizeof(Matrix4x4)),
                                                             ComputeBackend::Gl);
        if (m_matrixBuffer->IsValid() && m_weightBuffer && m_weightBuffer->IsValid()) {
            m_matrixBuffer->SetData(std::span<const Matrix4x4>(m_matrices));
            block.SetBuffer("SkinMatrices", *m_matrixBuffer);
            block.SetBuffer("SkinWeights", *m_weightBuffer);
            block.SetInt("_SkinBones", int(quality));
        }
    }
    // Reached whether or not the buffers were filled; without them the block is empty.
    SetPropertyBlock(block);
}

void SkinnedMeshRenderer::UploadWeights() {
    const auto& weights = mesh->boneWeights();
    if (m_weightBuffer && m_weightsOf == mesh->gpuId() && m_weightsVersion == mesh->version()) return;
    std::vector<GpuWeight> records(weights.size());
    const int last = int(bones.size()) - 1;
    for (size_t v = 0; v < weights.size(); ++v)
        for (int k = 0; k < 4; ++k) {
            // Keeps stored indices within the bone list: with 3 bones, last is 2, so index 7 is
            // stored as 2 and -1 as 0.
            records[v].bones[k] = std::clamp(weights[v].boneIndex[k], 0, std::max(last, 0));
            records[v].weights[k] = weights[v].weight[k];
        }
    if (!m_weightBuffer || m_weightBuffer->count() != int(records.size()))
        m_weightBuffer =
            std::make_unique<ComputeBuffer>(int(records.size()), int(sizeof(GpuWeight)), ComputeBackend::Gl);
    if (m_weightBuffer->IsValid()) m_weightBuffer->SetData(std::span<const GpuWeight>(records));
    m_weightsOf = mesh->gpuId();
    m_weightsVersion = mesh->version();
}

} // namespace Host
