/*
 * Holds the pointer to the installed backend and implements the null backend, which counts a
 * pass's work instead of drawing it. SetActive stores the pointer without owning it, Active falls
 * back when it is null, and BeginFrame zeroes the counts that each Execute adds to.
 */
#include "host/render/Renderer.h"

#include "host/Log.h"

namespace Host {

namespace {
// A function-local static is initialised on first use, so static initialisers elsewhere can
// install a backend in any order.
Renderer*& Installed() {
    static Renderer* installed = nullptr;
    return installed;
}
} // namespace

Renderer::~Renderer() {
    // Destroying a backend that is not the installed one must leave the installed one in place.
    if (Installed() == this) Installed() = nullptr;
}

Renderer& Renderer::Active() {
    static NullRenderer shared;
    return Installed() ? *Installed() : shared;
}

void Renderer::SetActive(Renderer* renderer) {
    Installed() = renderer;
}

void Renderer::CountPass(const RenderPass& pass) {
    ++m_stats.passes;
    for (auto& draw : pass.draws) {
        if (!draw.mesh) continue;
        int count = draw.instanced() ? draw.instanceCount : 1;
        if (count <= 0) continue;
        long long triangles = draw.mesh->triangleCount();
        // An index outside the sub-meshes keeps the whole mesh's count. A sub-mesh of 36 indices
        // is 12 triangles, so 5 instances add 60.
        if (draw.subMesh >= 0 && draw.subMesh < draw.mesh->subMeshCount())
            triangles = draw.mesh->subMeshes()[size_t(draw.subMesh)].indexCount / 3;
        ++m_stats.drawCalls;
        m_stats.instances += count;
        m_stats.triangles += triangles * count;
    }
}

// ---- NullRenderer ----------------------------------------------------------------------------------

void NullRenderer::BeginFrame(int screenWidth, int screenHeight) {
    m_stats = {};
    m_screenWidth = screenWidth;
    m_screenHeight = screenHeight;
    m_inFrame = true;
}

void NullRenderer::Execute(const RenderPass& pass) {
    CountPass(pass);
}

std::optional<Bitmap> NullRenderer::ReadPixels(const RenderTexture*) {
    static bool warned = false;
    if (!warned) Log::Warning("Renderer.ReadPixels: the null renderer draws no pixels");
    warned = true;
    return std::nullopt;
}

} // namespace Host
