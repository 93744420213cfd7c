/*
 * Gathers a graphic's triangles into one part per texture. SetTexture picks the part that the Add
 * calls fill. Slots from m_used on are spares whose vectors keep their capacity, so a refill after
 * Clear can avoid allocating.
 */
#include "host/ui/UIMesh.h"

#include "host/render/Texture.h"

namespace Host {

void UIMesh::SetTexture(const std::shared_ptr<Texture>& texture) {
    // Going back to an earlier texture continues its part, so parts keep the order of first use.
    for (size_t i = 0; i < m_used; ++i)
        if (m_parts[i].texture == texture) {
            m_current = i;
            return;
        }
    if (m_used == m_parts.size()) m_parts.emplace_back();
    Part& part = m_parts[m_used];
    part.texture = texture;
    part.vertices.clear();
    part.indices.clear();
    m_current = m_used++;
}

UIMesh::Part& UIMesh::Current() {
    // Geometry added before a texture is chosen goes into a part without one.
    if (m_used == 0) SetTexture(nullptr);
    return m_parts[m_current];
}

uint32_t UIMesh::AddVertex(const UIVertex& v) {
    Part& part = Current();
    part.vertices.push_back(v);
    return uint32_t(part.vertices.size() - 1);
}

void UIMesh::AddTriangle(uint32_t a, uint32_t b, uint32_t c) {
    // Indices count within the current part, so all three must come from AddVertex calls made
    // under the same texture.
    Part& part = Current();
    part.indices.insert(part.indices.end(), {a, b, c});
}

void UIMesh::AddQuad(const UIVertex& bl, const UIVertex& tl, const UIVertex& tr, const UIVertex& br) {
    Part& part = Current();
    // With 4 vertices already present the triangles are 4, 5, 6 and 6, 7, 4.
    auto start = uint32_t(part.vertices.size());
    part.vertices.insert(part.vertices.end(), {bl, tl, tr, br});
    part.indices.insert(part.indices.end(), {start, start + 1, start + 2, start + 2, start + 3, start});
}

void UIMesh::AddRect(float x0, float y0, float x1, float y1, float u0, float v0, float u1, float v1,
                     const Color& color) {
    AddQuad({{x0, y0, 0}, {u0, v0}, color}, {{x0, y1, 0}, {u0, v1}, color}, {{x1, y1, 0}, {u1, v1}, color},
            {{x1, y0, 0}, {u1, v0}, color});
}

bool UIMesh::empty() const {
    for (size_t i = 0; i < m_used; ++i)
        if (!m_parts[i].indices.empty()) return false;
    return true;
}

size_t UIMesh::vertexCount() const {
    size_t n = 0;
    for (size_t i = 0; i < m_used; ++i)
        n += m_parts[i].vertices.size();
    return n;
}

void UIMesh::Clear() {
    for (size_t i = 0; i < m_used; ++i) {
        m_parts[i].vertices.clear();
        m_parts[i].indices.clear();
        // Otherwise a spare part would keep its texture alive.
        m_parts[i].texture.reset();
    }
    m_used = 0;
    m_current = 0;
}

} // namespace Host
