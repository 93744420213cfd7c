#pragma once
// The draw list of a canvas: graphics' meshes moved into canvas space, tinted, cut to clip rects and
// merged into as few draws as the draw order allows.
//
// A graphic's part joins the latest batch of the same material and texture when no batch added since
// overlaps it (so nothing drawn in between could show the difference); otherwise it starts a new
// batch. Clipping happens on the vertices, so clip rects never split batches.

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
    // Drops the batches (keeps their storage).
    void Clear();
    // Adds a graphic's geometry. `toCanvas` maps its local space to canvas space; vertex colours are
    // multiplied by `tint`; with `clip`, the geometry is cut to that canvas-space rect (and skipped
    // when outside it). Expects a material.
    void Add(const UIMesh& mesh, const Matrix4x4& toCanvas, const Color& tint,
             const std::shared_ptr<Material>& material, const Rect* clip = nullptr);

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
    CanvasBatch& BatchFor(const std::shared_ptr<Material>& material, const std::shared_ptr<Texture>& texture,
                          const Rect& bounds);
    std::vector<CanvasBatch> m_batches;
    size_t m_used = 0;
    struct Gpu;
    std::shared_ptr<Gpu> m_gpu;
    // Scratch for one part.
    std::vector<Vector3> m_moved;
};

} // namespace Host
