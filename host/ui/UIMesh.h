#pragma once
// The geometry a canvas graphic draws: triangles in its rect transform's local space, in parts of one
// texture each. Graphics fill it in OnPopulateMesh; the canvas drawing tints, clips and batches it.

#include "host/Math.h"

#include <cstdint>
#include <memory>
#include <span>
#include <vector>

namespace Host {

class Texture;

struct UIVertex {
    Vector3 position{0, 0, 0};
    Vector2 uv{0, 0};
    Color color{1, 1, 1, 1}; // multiplied by the graphic's colour when drawn
};

class UIMesh {
public:
    // Triangles sampling one texture (none: white).
    struct Part {
        std::shared_ptr<Texture> texture;
        std::vector<UIVertex> vertices;
        std::vector<uint32_t> indices;
    };

    // Later vertices go into the part of `texture` (made when it has none yet).
    void SetTexture(const std::shared_ptr<Texture>& texture);
    // Index of the added vertex within the current part.
    uint32_t AddVertex(const UIVertex& v);
    void AddTriangle(uint32_t a, uint32_t b, uint32_t c);
    // Corners bottom-left, top-left, top-right, bottom-right.
    void AddQuad(const UIVertex& bl, const UIVertex& tl, const UIVertex& tr, const UIVertex& br);
    // An axis-aligned quad from (x0, y0) to (x1, y1) with the uv rectangle (u0, v0) to (u1, v1).
    void AddRect(float x0, float y0, float x1, float y1, float u0, float v0, float u1, float v1,
                 const Color& color = {1, 1, 1, 1});

    // The parts in use, in the order their textures were first set.
    std::span<const Part> parts() const { return {m_parts.data(), m_used}; }
    bool empty() const;
    size_t vertexCount() const;
    // Drops the geometry; keeps the parts' storage for the next fill.
    void Clear();

private:
    Part& Current();
    std::vector<Part> m_parts;
    size_t m_used = 0;    // parts in use (the rest are kept for their storage)
    size_t m_current = 0; // part receiving vertices
};

} // namespace Host
