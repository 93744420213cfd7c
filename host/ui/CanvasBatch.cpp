#include "host/ui/CanvasBatch.h"

#include "host/render/Material.h"
#include "host/render/Mesh.h"
#include "host/ui/UIClip.h"

#include <algorithm>
#include <limits>

namespace Host {

namespace {
// How many batches back a part may join one of its kind.
constexpr size_t kLookBack = 64;

Color Multiply(const Color& a, const Color& b) {
    return {a.r * b.r, a.g * b.g, a.b * b.b, a.a * b.a};
}

struct Extent {
    Vector2 min{std::numeric_limits<float>::max()};
    Vector2 max{std::numeric_limits<float>::lowest()};
    void Add(const Vector3& p) {
        min = glm::min(min, Vector2(p));
        max = glm::max(max, Vector2(p));
    }
    bool empty() const { return min.x > max.x; }
    Rect rect() const { return empty() ? Rect{} : Rect::MinMax(min, max); }
};

bool Inside(const Extent& e, const Rect& clip) {
    return e.min.x >= clip.xMin() && e.max.x <= clip.xMax() && e.min.y >= clip.yMin() &&
           e.max.y <= clip.yMax();
}

bool Outside(const Extent& e, const Rect& clip) {
    return e.max.x <= clip.xMin() || e.min.x >= clip.xMax() || e.max.y <= clip.yMin() ||
           e.min.y >= clip.yMax();
}

Rect Union(const Rect& a, const Rect& b) {
    return Rect::MinMax(glm::min(a.min(), b.min()), glm::max(a.max(), b.max()));
}
} // namespace

// Meshes and property blocks the draw commands point at.
struct CanvasBatcher::Gpu {
    std::vector<std::shared_ptr<Mesh>> meshes;
    std::vector<MaterialPropertyBlock> blocks;
};

void CanvasBatcher::Clear() {
    m_used = 0;
}

size_t CanvasBatcher::vertexCount() const {
    size_t n = 0;
    for (const CanvasBatch& b : *this)
        n += b.positions.size();
    return n;
}

CanvasBatch& CanvasBatcher::BatchFor(const std::shared_ptr<Material>& material,
                                     const std::shared_ptr<Texture>& texture, const Rect& bounds) {
    for (size_t back = 0; back < std::min(m_used, kLookBack); ++back) {
        CanvasBatch& b = m_batches[m_used - 1 - back];
        if (b.material == material && b.texture == texture) {
            b.bounds = Union(b.bounds, bounds);
            ++b.parts;
            return b;
        }
        if (b.bounds.Overlaps(bounds)) break;
    }
    if (m_used == m_batches.size()) m_batches.emplace_back();
    CanvasBatch& b = m_batches[m_used++];
    b.material = material;
    b.texture = texture;
    b.positions.clear();
    b.uvs.clear();
    b.colors.clear();
    b.indices.clear();
    b.bounds = bounds;
    b.parts = 1;
    return b;
}

void CanvasBatcher::Add(const UIMesh& mesh, const Matrix4x4& toCanvas, const Color& tint,
                        const std::shared_ptr<Material>& material, const Rect* clip) {
    for (const UIMesh::Part& part : mesh.parts()) {
        if (part.indices.empty()) continue;
        m_moved.resize(part.vertices.size());
        Extent extent;
        for (size_t i = 0; i < part.vertices.size(); ++i) {
            m_moved[i] = Vector3(toCanvas * Vector4(part.vertices[i].position, 1));
            extent.Add(m_moved[i]);
        }
        if (clip && Outside(extent, *clip)) continue;

        if (!clip || Inside(extent, *clip)) {
            CanvasBatch& b = BatchFor(material, part.texture, extent.rect());
            auto base = uint32_t(b.positions.size());
            b.positions.insert(b.positions.end(), m_moved.begin(), m_moved.end());
            for (const UIVertex& v : part.vertices) {
                b.uvs.push_back(v.uv);
                b.colors.push_back(Multiply(v.color, tint));
            }
            for (uint32_t index : part.indices)
                b.indices.push_back(base + index);
            continue;
        }

        // Cut triangle by triangle; the pieces are fans of the clipped polygons.
        thread_local std::vector<ClipVertex> polygon;
        thread_local std::vector<ClipVertex> kept;
        thread_local std::vector<uint32_t> keptIndices;
        kept.clear();
        keptIndices.clear();
        Extent clipped;
        for (size_t t = 0; t + 2 < part.indices.size(); t += 3) {
            ClipVertex corners[3];
            for (int k = 0; k < 3; ++k) {
                uint32_t i = part.indices[t + size_t(k)];
                corners[k] = {m_moved[i], part.vertices[i].uv, Multiply(part.vertices[i].color, tint)};
            }
            ClipTriangle(corners[0], corners[1], corners[2], *clip, polygon);
            if (polygon.empty()) continue;
            auto first = uint32_t(kept.size());
            for (const ClipVertex& v : polygon) {
                kept.push_back(v);
                clipped.Add(v.position);
            }
            for (uint32_t k = 1; k + 1 < polygon.size(); ++k)
                keptIndices.insert(keptIndices.end(), {first, first + k, first + k + 1});
        }
        if (kept.empty()) continue;
        CanvasBatch& b = BatchFor(material, part.texture, clipped.rect());
        auto base = uint32_t(b.positions.size());
        for (const ClipVertex& v : kept) {
            b.positions.push_back(v.position);
            b.uvs.push_back(v.uv);
            b.colors.push_back(v.color);
        }
        for (uint32_t index : keptIndices)
            b.indices.push_back(base + index);
    }
}

void CanvasBatcher::AppendDraws(RenderPass& pass, const Matrix4x4& canvasToWorld, bool overlay) {
    if (!m_gpu) m_gpu = std::make_shared<Gpu>();
    Gpu& gpu = *m_gpu;
    while (gpu.meshes.size() < m_used) {
        gpu.meshes.push_back(std::make_shared<Mesh>());
        gpu.meshes.back()->name = "Canvas batch";
    }
    if (gpu.blocks.size() < m_used) gpu.blocks.resize(m_used);
    pass.draws.reserve(pass.draws.size() + m_used);
    for (size_t i = 0; i < m_used; ++i) {
        const CanvasBatch& b = m_batches[i];
        Mesh& mesh = *gpu.meshes[i];
        mesh.SetVertices(b.positions);
        mesh.SetUVs(b.uvs);
        mesh.SetColors(b.colors);
        mesh.SetTriangles(b.indices);
        MaterialPropertyBlock& block = gpu.blocks[i];
        block.SetTexture("_MainTex", b.texture ? b.texture : Texture2D::White());
        DrawCommand d;
        d.mesh = &mesh;
        d.material = b.material.get();
        d.properties = &block;
        d.objectToWorld = canvasToWorld;
        d.queue = b.material ? b.material->renderQueue() : RenderQueue::Transparent;
        d.state = b.material ? b.material->renderState() : RenderState{};
        d.state.cull = CullMode::Off;
        if (overlay) {
            d.state.zTest = CompareFunction::Always;
            d.state.zWrite = false;
        }
        pass.draws.push_back(d);
    }
}

} // namespace Host
