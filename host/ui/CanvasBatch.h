#pragma once
// The draw list of a canvas: graphics' meshes moved into canvas space, tinted, cut to clip rects and
// merged into as few draws as the draw order allows.
//
// Each part (one graphic's triangles of one texture) gets a depth: one more than the deepest earlier
// part of another material or texture that it overlaps, or the depth of an overlapped earlier part of
// its own kind. Parts then draw by depth, and parts of one depth and kind form one batch, in the
// order they were added. So whatever overlaps keeps its order, and everything else merges. Clipping
// happens on the vertices, so clip rects never split batches.

#include "host/Math.h"
#include "host/render/RenderPass.h"
#include "host/ui/RectTransform.h"
#include "host/ui/UIMesh.h"

#include <memory>
#include <vector>

namespace Host {

class Material;
class Texture;

// One draw: triangles of one material and texture, in canvas space.
struct CanvasBatch {
    std::shared_ptr<Material> material;
    std::shared_ptr<Texture> texture; // none: white
    std::vector<Vector3> positions;
    std::vector<Vector2> uvs;
    std::vector<Color> colors;
    std::vector<uint32_t> indices;
    Rect bounds{}; // of the vertices, canvas space
    int parts = 0; // graphic parts merged into it
};

class CanvasBatcher {
public:
    CanvasBatcher();
    ~CanvasBatcher();
    CanvasBatcher(CanvasBatcher&&) noexcept;
    CanvasBatcher& operator=(CanvasBatcher&&) noexcept;

    // Drops the parts and batches (keeps their storage).
    void Clear();
    // Adds a graphic's geometry. `toCanvas` maps its local space to canvas space; vertex colours are
    // multiplied by `tint`; with `clip`, the geometry is cut to that canvas-space rect (and skipped
    // when outside it). Expects a material.
    void Add(const UIMesh& mesh, const Matrix4x4& toCanvas, const Color& tint,
             const std::shared_ptr<Material>& material, const Rect* clip = nullptr);
    // Groups the parts added since Clear into batches; the batch accessors below read them.
    void Finish();

    // The batches of the last Finish, in draw order.
    const CanvasBatch* begin() const { return m_batches.data(); }
    const CanvasBatch* end() const { return m_batches.data() + m_used; }
    size_t size() const { return m_used; }
    const CanvasBatch& operator[](size_t i) const { return m_batches[i]; }
    size_t vertexCount() const;

    // One draw command per batch, appended to `pass`, placed by `canvasToWorld`; the commands point
    // at meshes and property blocks held here, valid until the next AppendDraws or Clear. Overlay
    // draws ignore depth.
    void AppendDraws(RenderPass& pass, const Matrix4x4& canvasToWorld, bool overlay);

private:
    struct Data;
    void AddPart(const std::shared_ptr<Material>& material, const std::shared_ptr<Texture>& texture,
                 const Rect& bounds, size_t firstVertex, size_t firstIndex);
    std::vector<CanvasBatch> m_batches;
    size_t m_used = 0;
    std::unique_ptr<Data> d;
};

} // namespace Host
