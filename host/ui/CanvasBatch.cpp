// Index: parts (transform, tint, clip) - depths (a grid of canvas cells) - batches - draws.
#include "host/ui/CanvasBatch.h"

#include "host/render/Material.h"
#include "host/render/Mesh.h"
#include "host/ui/UIClip.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <numeric>
#include <unordered_map>

namespace Host {

namespace {
// Canvas units a grid cell spans; parts over more cells than kLargeCells are checked against all.
constexpr float kCellSize = 64;
// A part over 8 x 8 cells still goes into the grid; one over 9 x 8, 72 cells, counts as large.
constexpr long long kLargeCells = 64;

Color Multiply(const Color& a, const Color& b) {
    return {a.r * b.r, a.g * b.g, a.b * b.b, a.a * b.a};
}

// Starts inverted, so the first point sets both corners. With no points, min stays above max and
// rect() gives an empty Rect.
struct Extent {
    Vector2 min{std::numeric_limits<float>::max()};
    Vector2 max{std::numeric_limits<float>::lowest()};
    void Add(const Vector3& p) {
        min = glm::min(min, Vector2(p));
        max = glm::max(max, Vector2(p));
    }
    Rect rect() const { return min.x > max.x ? Rect{} : Rect::MinMax(min, max); }
};

// Parts touching the clip edge from within count as inside and are copied uncut.
bool Inside(const Extent& e, const Rect& clip) {
    return e.min.x >= clip.xMin() && e.max.x <= clip.xMax() && e.min.y >= clip.yMin() &&
           e.max.y <= clip.yMax();
}

// Touching the edge from without counts as outside, since no visible area would be left.
bool Outside(const Extent& e, const Rect& clip) {
    return e.max.x <= clip.xMin() || e.min.x >= clip.xMax() || e.max.y <= clip.yMin() ||
           e.min.y >= clip.yMax();
}
} // namespace

// Working storage that lives between calls. Add fills the shared geometry arrays, with each part
// owning one run of vertices and one of indices; AddPart gives the part its depth; Finish copies
// the runs into batches in draw order. The vectors are cleared rather than freed, so refilling
// reuses their memory.
struct CanvasBatcher::Data {
    struct Part {
        std::shared_ptr<Material> material;
        std::shared_ptr<Texture> texture;
        int kind = 0; // one number per material and texture pair
        // Lower depths draw first. Parts with the same depth and kind end up in one batch.
        int depth = 0;
        Rect bounds{};
        uint32_t firstVertex = 0, vertexCount = 0, firstIndex = 0, indexCount = 0;
    };
    // Geometry of every part, canvas space; indices count from their part's first vertex.
    std::vector<Vector3> positions;
    std::vector<Vector2> uvs;
    std::vector<Color> colors;
    std::vector<uint32_t> indices;
    std::vector<Part> parts;
    std::vector<std::pair<const Material*, const Texture*>> kinds;
    std::unordered_map<uint64_t, std::vector<uint32_t>> cells; // parts by the grid cells they touch
    std::vector<uint32_t> large;                               // parts over many cells
    std::vector<uint32_t> order;
    // Scratch for Add: the current part's vertices in canvas space, and below it the polygon of
    // the triangle being clipped.
    std::vector<Vector3> moved;
    std::vector<ClipVertex> polygon;
    // What the draw commands point at.
    std::vector<std::shared_ptr<Mesh>> meshes;
    // Draw commands keep raw pointers into this vector and to the meshes, so a pass must be done
    // with its draws before the next AppendDraws or the end of the batcher.
    std::vector<MaterialPropertyBlock> blocks;

    // A linear search that numbers the pairs in order of first use. The raw pointers stay valid
    // because the parts hold shared pointers to the same objects, and Clear empties both lists
    // together.
    int KindOf(const Material* m, const Texture* t) {
        for (size_t i = 0; i < kinds.size(); ++i)
            if (kinds[i].first == m && kinds[i].second == t) return int(i);
        kinds.emplace_back(m, t);
        return int(kinds.size() - 1);
    }
};

// Defined here because the unique_ptr needs the complete Data type to create and destroy it.
CanvasBatcher::CanvasBatcher() : d(std::make_unique<Data>()) {}
CanvasBatcher::~CanvasBatcher() = default;
CanvasBatcher::CanvasBatcher(CanvasBatcher&&) noexcept = default;
CanvasBatcher& CanvasBatcher::operator=(CanvasBatcher&&) noexcept = default;

void CanvasBatcher::Clear() {
    m_used = 0;
    d->positions.clear();
    d->uvs.clear();
    d->colors.clear();
    d->indices.clear();
    d->parts.clear();
    d->kinds.clear();
    // Empties the lists but keeps the map's entries, so a similar layout next time allocates
    // little.
    for (auto& [cell, list] : d->cells)
        list.clear();
    d->large.clear();
}

size_t CanvasBatcher::vertexCount() const {
    size_t n = 0;
    for (const CanvasBatch& b : *this)
        n += b.positions.size();
    return n;
}

// ---- parts ------------------------------------------------------------------------------------------

void CanvasBatcher::Add(const UIMesh& mesh, const Matrix4x4& toCanvas, const Color& tint,
                        const std::shared_ptr<Material>& material, const Rect* clip) {
    Data& s = *d;
    for (const UIMesh::Part& part : mesh.parts()) {
        if (part.indices.empty()) continue;
        s.moved.resize(part.vertices.size());
        Extent extent;
        for (size_t i = 0; i < part.vertices.size(); ++i) {
            s.moved[i] = Vector3(toCanvas * Vector4(part.vertices[i].position, 1));
            extent.Add(s.moved[i]);
        }
        // Dropped before anything is appended, so a hidden part leaves no trace in the arrays.
        if (clip && Outside(extent, *clip)) continue;
        // Taken before appending: AddPart works out the part's counts from how far the arrays have
        // grown since.
        const size_t firstVertex = s.positions.size(), firstIndex = s.indices.size();

        if (!clip || Inside(extent, *clip)) {
            s.positions.insert(s.positions.end(), s.moved.begin(), s.moved.end());
            for (const UIVertex& v : part.vertices) {
                s.uvs.push_back(v.uv);
                s.colors.push_back(Multiply(v.color, tint));
            }
            // Indices stay relative to the part's first vertex; Finish shifts them.
            s.indices.insert(s.indices.end(), part.indices.begin(), part.indices.end());
            AddPart(material, part.texture, extent.rect(), firstVertex, firstIndex);
            continue;
        }

        // Cut triangle by triangle; the pieces are fans of the clipped polygons.
        Extent clipped;
        // Stops at the last whole triple, so one or two leftover indices are ignored.
        for (size_t t = 0; t + 2 < part.indices.size(); t += 3) {
            ClipVertex corners[3];
            for (int k = 0; k < 3; ++k) {
                uint32_t i = part.indices[t + size_t(k)];
                corners[k] = {s.moved[i], part.vertices[i].uv, Multiply(part.vertices[i].color, tint)};
            }
            ClipTriangle(corners[0], corners[1], corners[2], *clip, s.polygon);
            if (s.polygon.empty()) continue;
            // The polygon's first vertex counted from the start of the part, to match the uncut
            // case.
            auto first = uint32_t(s.positions.size() - firstVertex);
            for (const ClipVertex& v : s.polygon) {
                s.positions.push_back(v.position);
                s.uvs.push_back(v.uv);
                s.colors.push_back(v.color);
                clipped.Add(v.position);
            }
            // A polygon of five corners becomes the triangles (0, 1, 2), (0, 2, 3) and (0, 3, 4).
            // Corners are not shared between neighbouring triangles.
            for (uint32_t k = 1; k + 1 < s.polygon.size(); ++k)
                s.indices.insert(s.indices.end(), {first, first + k, first + k + 1});
        }
        // A part can overlap the clip by its bounds and still lose every triangle; it is then not
        // added.
        if (s.positions.size() > firstVertex)
            AddPart(material, part.texture, clipped.rect(), firstVertex, firstIndex);
    }
}

// ---- depths -----------------------------------------------------------------------------------------

void CanvasBatcher::AddPart(const std::shared_ptr<Material>& material,
                            const std::shared_ptr<Texture>& texture, const Rect& bounds, size_t firstVertex,
                            size_t firstIndex) {
    // The new part's vertices and indices must already be at the end of the arrays. Its depth is
    // the lowest that keeps it above each earlier part it overlaps, which lets parts that do not
    // touch share batches.
    Data& s = *d;
    Data::Part p;
    p.material = material;
    p.texture = texture;
    p.kind = s.KindOf(material.get(), texture.get());
    p.bounds = bounds;
    p.firstVertex = uint32_t(firstVertex);
    p.vertexCount = uint32_t(s.positions.size() - firstVertex);
    p.firstIndex = uint32_t(firstIndex);
    p.indexCount = uint32_t(s.indices.size() - firstIndex);
    const auto index = uint32_t(s.parts.size());

    // An overlapped part of another kind pushes this one a level higher; one of the same kind does
    // not, since both can share a batch in the order added. Two separate buttons get depth 0 and
    // their labels depth 1, giving two batches instead of four when each pair shares a material
    // and texture.
    auto consider = [&](uint32_t q) {
        const Data::Part& other = s.parts[q];
        if (other.bounds.Overlaps(p.bounds))
            p.depth = std::max(p.depth, other.depth + (other.kind != p.kind));
    };
    // Floor puts -10 in cell -1 rather than 0. The clamp keeps cell numbers within 32 bits, which
    // the key below needs, and the cell count within long long.
    auto cellOf = [](float v) { return (long long)std::floor(std::clamp(v / kCellSize, -1e9f, 1e9f)); };
    long long x0 = cellOf(bounds.xMin()), x1 = cellOf(bounds.xMax()), y0 = cellOf(bounds.yMin()),
              y1 = cellOf(bounds.yMax());
    bool large = !std::isfinite(bounds.width) || !std::isfinite(bounds.height) ||
                 (x1 - x0 + 1) * (y1 - y0 + 1) > kLargeCells;
    if (large) {
        // A large part is not in the grid, so it is checked against every earlier part, and later
        // parts find it through the large list.
        for (uint32_t q = 0; q < index; ++q)
            consider(q);
        s.large.push_back(index);
    } else {
        for (uint32_t q : s.large)
            consider(q);
        // Two small parts that overlap have at least one cell in common, so looking in the touched
        // cells finds them. Meeting the same part in several cells does no harm, as the depth is a
        // maximum.
        for (long long y = y0; y <= y1; ++y)
            for (long long x = x0; x <= x1; ++x) {
                // Packs both cell numbers into one key, x in the high half; going through uint32_t
                // keeps the sign bits of a negative y out of x's half.
                auto& list = s.cells[(uint64_t(uint32_t(int32_t(x))) << 32) | uint32_t(int32_t(y))];
                for (uint32_t q : list)
                    consider(q);
                // Added after the loop over the list: the part is not in s.parts yet, so
                // considering its own index would read past the end.
                list.push_back(index);
            }
    }
    s.parts.push_back(std::move(p));
}

// ---- batches ----------------------------------------------------------------------------------------

void CanvasBatcher::Finish() {
    Data& s = *d;
    s.order.resize(s.parts.size());
    std::iota(s.order.begin(), s.order.end(), 0u);
    // Stability matters: parts of equal depth and kind keep the order they were added in, so
    // overlapping ones still paint correctly. Kinds within a depth may be reordered, because parts
    // of different kinds there do not overlap.
    std::stable_sort(s.order.begin(), s.order.end(), [&s](uint32_t a, uint32_t b) {
        const Data::Part &pa = s.parts[a], &pb = s.parts[b];
        return pa.depth != pb.depth ? pa.depth < pb.depth : pa.kind < pb.kind;
    });
    m_used = 0;
    CanvasBatch* batch = nullptr;
    const Data::Part* previous = nullptr;
    for (uint32_t i : s.order) {
        const Data::Part& p = s.parts[i];
        // Equal parts are neighbours after the sort, so comparing with the previous one is enough
        // to find where a batch starts.
        if (!previous || previous->depth != p.depth || previous->kind != p.kind) {
            // Batches from earlier rounds are refilled with their capacity kept; m_used tells how
            // many count now. The pointer is taken after the vector has grown.
            if (m_used == m_batches.size()) m_batches.emplace_back();
            batch = &m_batches[m_used++];
            batch->material = p.material;
            batch->texture = p.texture;
            batch->positions.clear();
            batch->uvs.clear();
            batch->colors.clear();
            batch->indices.clear();
            batch->bounds = p.bounds;
            batch->parts = 0;
        }
        previous = &p;
        auto base = uint32_t(batch->positions.size());
        batch->positions.insert(batch->positions.end(), s.positions.begin() + p.firstVertex,
                                s.positions.begin() + p.firstVertex + p.vertexCount);
        batch->uvs.insert(batch->uvs.end(), s.uvs.begin() + p.firstVertex,
                          s.uvs.begin() + p.firstVertex + p.vertexCount);
        batch->colors.insert(batch->colors.end(), s.colors.begin() + p.firstVertex,
                             s.colors.begin() + p.firstVertex + p.vertexCount);
        // Shifts indices from the part to the batch: if the batch already has 4 vertices, index 2
        // becomes 6.
        for (uint32_t k = 0; k < p.indexCount; ++k)
            batch->indices.push_back(base + s.indices[p.firstIndex + k]);
        batch->bounds = Rect::MinMax(glm::min(batch->bounds.min(), p.bounds.min()),
                                     glm::max(batch->bounds.max(), p.bounds.max()));
        ++batch->parts;
    }
}

// ---- draws ------------------------------------------------------------------------------------------

void CanvasBatcher::AppendDraws(RenderPass& pass, const Matrix4x4& canvasToWorld, bool overlay) {
    Data& s = *d;
    // Meshes are added when needed and kept for later rounds. Each has its own allocation, so
    // growing the vector does not move them.
    while (s.meshes.size() < m_used) {
        s.meshes.push_back(std::make_shared<Mesh>());
        s.meshes.back()->name = "Canvas batch";
    }
    // Blocks are stored by value, so resizing may move them; it has to happen before the loop
    // takes their addresses.
    if (s.blocks.size() < m_used) s.blocks.resize(m_used);
    pass.draws.reserve(pass.draws.size() + m_used);
    for (size_t i = 0; i < m_used; ++i) {
        const CanvasBatch& b = m_batches[i];
        Mesh& mesh = *s.meshes[i];
        mesh.SetVertices(b.positions);
        mesh.SetUVs(b.uvs);
        mesh.SetColors(b.colors);
        mesh.SetTriangles(b.indices);
        MaterialPropertyBlock& block = s.blocks[i];
        // An untextured batch samples white. Setting it every time also replaces the texture a
        // reused block held before.
        block.SetTexture("_MainTex", b.texture ? b.texture : Texture2D::White());
        DrawCommand draw;
        draw.mesh = &mesh;
        draw.material = b.material.get();
        draw.properties = &block;
        draw.objectToWorld = canvasToWorld;
        draw.queue = b.material ? b.material->renderQueue() : RenderQueue::Transparent;
        draw.state = b.material ? b.material->renderState() : RenderState{};
        // Set after the material's state is copied, so it overrides it: parts mirrored by a
        // negative scale or seen from behind are still drawn.
        draw.state.cull = CullMode::Off;
        // An overlay neither tests nor writes depth, so the order of the draws alone decides what
        // is on top.
        if (overlay) {
            draw.state.zTest = CompareFunction::Always;
            draw.state.zWrite = false;
        }
        pass.draws.push_back(draw);
    }
}

} // namespace Host
