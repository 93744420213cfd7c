/*
 * Stores a mesh's arrays on the CPU, checks them as they come in, and generates the built-in
 * shapes. A setter that accepts its data ends in MarkChanged; one that refuses logs an error and
 * leaves the old data in place. Attributes and indices are checked against the vertex count of
 * that moment, so vertices have to be set first. FromArrays and Build, which the shape functions
 * hand their finished arrays to, both keep that order. Bounds are derived from the vertices,
 * except for the impostor, which puts its own in their place.
 */
#include "host/render/Mesh.h"

#include "host/Log.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace Host {

Bounds Bounds::Transformed(const Matrix4x4& m) const {
    // Each corner is m * (x, y, z, 1), summed as the matrix product does ((X + Y) + (Z + W)). A
    // rounded sum never falls when one of its terms grows, so the smallest corner is the sum of the
    // smallest terms (and the largest of the largest): the same box as all eight corners, exactly.
    const Vector3 a = center - extents, b = center + extents;
    // The matrix is taken as affine: Vector3 drops each column's w, and nothing divides by it.
    const Vector3 x0(m[0] * a.x), x1(m[0] * b.x), y0(m[1] * a.y), y1(m[1] * b.y);
    // The translation m[3] rides on the z terms, so it enters lo and hi exactly once. For a unit
    // cube at the origin turned 45 degrees about y, the x terms give ±0.354 and the z terms
    // ±0.354, so the new x extent is about 0.707.
    const Vector3 z0(m[2] * a.z + m[3]), z1(m[2] * b.z + m[3]);
    const Vector3 lo = (glm::min(x0, x1) + glm::min(y0, y1)) + glm::min(z0, z1);
    const Vector3 hi = (glm::max(x0, x1) + glm::max(y0, y1)) + glm::max(z0, z1);
    return {(lo + hi) * 0.5f, (hi - lo) * 0.5f};
}

// ---- data ------------------------------------------------------------------------------------------

bool Mesh::CheckAttribute(size_t count, const char* what) const {
    // Zero values pass for a mesh of any size: that is how a caller removes an optional attribute.
    if (count == 0 || count == m_vertices.size()) return true;
    Log::Error("Mesh.Set" + std::string(what) + ": " + std::to_string(count) + " values for " +
               std::to_string(m_vertices.size()) + " vertices in mesh \"" + name + "\"");
    return false;
}

void Mesh::SetVertices(std::vector<Vector3> vertices) {
    m_vertices = std::move(vertices);
    // Bounds are refreshed here, so callers need no RecalculateBounds of their own after setting
    // vertices.
    RecalculateBounds();
    MarkChanged();
}

void Mesh::SetNormals(std::vector<Vector3> normals) {
    if (!CheckAttribute(normals.size(), "Normals")) return;
    m_normals = std::move(normals);
    MarkChanged();
}

void Mesh::SetUVs(std::vector<Vector2> uv) {
    if (!CheckAttribute(uv.size(), "UVs")) return;
    m_uv = std::move(uv);
    MarkChanged();
}

void Mesh::SetColors(std::vector<Color> colors) {
    if (!CheckAttribute(colors.size(), "Colors")) return;
    m_colors = std::move(colors);
    MarkChanged();
}

void Mesh::SetTangents(std::vector<Vector4> tangents) {
    if (!CheckAttribute(tangents.size(), "Tangents")) return;
    m_tangents = std::move(tangents);
    MarkChanged();
}

void Mesh::SetBoneWeights(std::vector<BoneWeight> weights) {
    if (!CheckAttribute(weights.size(), "BoneWeights")) return;
    m_boneWeights = std::move(weights);
    MarkChanged();
}

// Not checked against the vertex count, because there is one matrix per bone, not per vertex.
void Mesh::SetBindposes(std::vector<Matrix4x4> bindposes) {
    m_bindposes = std::move(bindposes);
    MarkChanged();
}

// Even an empty index list yields one sub-mesh, with a count of 0.
void Mesh::SetTriangles(std::vector<uint32_t> indices) {
    SetSubMeshes({std::move(indices)});
}

// Builds everything in locals and stores it only after the last list has passed, so one bad list
// rejects them all and the previous triangles stay. Lists of 6 and 3 indices become the ranges {0,
// 6} and {6, 3}. An empty list still gets its range, which keeps later sub-meshes at their own
// positions.
void Mesh::SetSubMeshes(const std::vector<std::vector<uint32_t>>& lists) {
    std::vector<uint32_t> all;
    std::vector<SubMesh> subs;
    for (auto& list : lists) {
        if (list.size() % 3 != 0) {
            Log::Error("Mesh.SetTriangles: index count " + std::to_string(list.size()) +
                       " is not a multiple of 3 in mesh \"" + name + "\"");
            return;
        }
        // Indices count from the start of the whole vertex array, not from a per-sub-mesh base, so
        // they are copied unchanged.
        for (uint32_t i : list)
            if (i >= m_vertices.size()) {
                Log::Error("Mesh.SetTriangles: index " + std::to_string(i) + " out of range (" +
                           std::to_string(m_vertices.size()) + " vertices) in mesh \"" + name + "\"");
                return;
            }
        subs.push_back({uint32_t(all.size()), uint32_t(list.size())});
        all.insert(all.end(), list.begin(), list.end());
    }
    m_indices = std::move(all);
    m_subMeshes = std::move(subs);
    MarkChanged();
}

// Adds each face's normal to its three corners, then normalizes the sums. Smoothing follows shared
// indices, not positions: vertices duplicated at one place, as along a uv seam, each see only
// their own faces.
void Mesh::RecalculateNormals() {
    std::vector<Vector3> normals(m_vertices.size(), Vector3(0));
    // Written as i + 2 < size because size() - 2 would wrap around for an empty list.
    for (size_t i = 0; i + 2 < m_indices.size(); i += 3) {
        uint32_t a = m_indices[i], b = m_indices[i + 1], c = m_indices[i + 2];
        // Left unnormalized on purpose of weighting: its length is twice the triangle's area, so
        // large faces pull the shared normal more than small ones.
        Vector3 n = glm::cross(m_vertices[b] - m_vertices[a], m_vertices[c] - m_vertices[a]);
        normals[a] += n;
        normals[b] += n;
        normals[c] += n;
    }
    // The sum is zero for a vertex that no triangle uses, or whose faces are degenerate or cancel
    // out. Normalizing it would divide by zero, so it gets straight up instead.
    for (auto& n : normals)
        n = glm::length(n) > 0 ? glm::normalize(n) : Vector3(0, 1, 0);
    m_normals = std::move(normals);
    MarkChanged();
}

void Mesh::RecalculateBounds() {
    // Without vertices there is no first element to start from; the box becomes a point at the
    // origin.
    if (m_vertices.empty()) {
        m_bounds = {};
        return;
    }
    // Starting from the first vertex rather than zero keeps the origin out of the box: x values
    // from 2 to 6 give centre 4 and extent 2.
    Vector3 lo = m_vertices[0], hi = m_vertices[0];
    for (auto& v : m_vertices) {
        lo = glm::min(lo, v);
        hi = glm::max(hi, v);
    }
    m_bounds = {(lo + hi) * 0.5f, (hi - lo) * 0.5f};
}

// Empties all data but keeps the name.
void Mesh::Clear() {
    m_vertices.clear();
    m_normals.clear();
    m_uv.clear();
    m_colors.clear();
    m_tangents.clear();
    m_boneWeights.clear();
    m_bindposes.clear();
    m_indices.clear();
    m_subMeshes.clear();
    m_bounds = {};
    MarkChanged();
}

// The mesh is returned even when a setter refused something. Bad indices leave it without
// triangles, and normals of the wrong count leave it without normals, since only an empty array
// asks for computed ones.
std::shared_ptr<Mesh> Mesh::FromArrays(std::string name, std::vector<Vector3> vertices,
                                       std::vector<uint32_t> indices, std::vector<Vector3> normals,
                                       std::vector<Vector2> uv, std::vector<Color> colors) {
    auto mesh = std::make_shared<Mesh>();
    mesh->name = std::move(name);
    mesh->SetVertices(std::move(vertices));
    // Triangles come before the normals because RecalculateNormals reads them.
    mesh->SetTriangles(std::move(indices));
    if (normals.empty())
        mesh->RecalculateNormals();
    else
        mesh->SetNormals(std::move(normals));
    mesh->SetUVs(std::move(uv));
    mesh->SetColors(std::move(colors));
    return mesh;
}

// ---- primitives ------------------------------------------------------------------------------------

namespace {
constexpr float Pi = 3.14159265358979f;

std::shared_ptr<Mesh> Build(const char* name, std::vector<Vector3> v, std::vector<Vector3> n,
                            std::vector<Vector2> uv, std::vector<uint32_t> idx) {
    auto mesh = std::make_shared<Mesh>();
    mesh->name = name;
    mesh->SetVertices(std::move(v));
    mesh->SetNormals(std::move(n));
    mesh->SetUVs(std::move(uv));
    mesh->SetTriangles(std::move(idx));
    return mesh;
}
} // namespace

// Lays out stacks + 1 rings from the top pole down, each with slices + 1 vertices. The extra
// column repeats the first position so that u can reach 1 there instead of jumping back to 0. The
// default 24 segments give 13 rings of 25, or 325 vertices.
std::shared_ptr<Mesh> Mesh::Sphere(int segments, float radius) {
    const int slices = std::max(segments, 3);
    const int stacks = std::max(segments / 2, 2);
    std::vector<Vector3> v, n;
    std::vector<Vector2> uv;
    for (int i = 0; i <= stacks; ++i) {
        float theta = Pi * float(i) / float(stacks);
        for (int j = 0; j <= slices; ++j) {
            float phi = 2.0f * Pi * float(j) / float(slices);
            // Already of unit length, so it serves as the normal as it is.
            Vector3 dir(std::sin(theta) * std::cos(phi), std::cos(theta), std::sin(theta) * std::sin(phi));
            v.push_back(dir * radius);
            n.push_back(dir);
            uv.push_back({float(j) / float(slices), 1.0f - float(i) / float(stacks)});
        }
    }
    std::vector<uint32_t> idx;
    auto at = [&](int i, int j) { return uint32_t(i * (slices + 1) + j); };
    for (int i = 0; i < stacks; ++i)
        for (int j = 0; j < slices; ++j) {
            // At the poles a whole ring falls on one point, so one triangle of each cell would
            // have no area. The top row skips this one and the bottom row the next, leaving 528
            // triangles at the default detail.
            if (i != 0) idx.insert(idx.end(), {at(i, j), at(i, j + 1), at(i + 1, j)});
            if (i != stacks - 1) idx.insert(idx.end(), {at(i, j + 1), at(i + 1, j + 1), at(i + 1, j)});
        }
    return Build("Sphere", std::move(v), std::move(n), std::move(uv), std::move(idx));
}

// Sweeps a circle of `sides` points around the ring. Both directions repeat their first position
// at the end for the uv seam, so the defaults give 49 * 9 = 441 vertices.
std::shared_ptr<Mesh> Mesh::Torus(float majorRadius, float minorRadius, int segments, int sides) {
    segments = std::max(segments, 3);
    sides = std::max(sides, 3);
    std::vector<Vector3> v, n;
    std::vector<Vector2> uv;
    for (int i = 0; i <= segments; ++i) {
        float u = 2.0f * Pi * float(i) / float(segments);
        for (int j = 0; j <= sides; ++j) {
            float w = 2.0f * Pi * float(j) / float(sides);
            // Points from the tube's centre line outwards. At u = 0 and w = 0 it is (1, 0, 0),
            // which puts the default torus's outermost vertex at x = 0.52.
            Vector3 normal(std::cos(w) * std::cos(u), std::sin(w), std::cos(w) * std::sin(u));
            Vector3 centre(majorRadius * std::cos(u), 0, majorRadius * std::sin(u));
            v.push_back(centre + normal * minorRadius);
            n.push_back(normal);
            uv.push_back({float(i) / float(segments), float(j) / float(sides)});
        }
    }
    std::vector<uint32_t> idx;
    auto at = [&](int i, int j) { return uint32_t(i * (sides + 1) + j); };
    for (int i = 0; i < segments; ++i)
        for (int j = 0; j < sides; ++j)
            idx.insert(idx.end(),
                       {at(i, j), at(i, j + 1), at(i + 1, j), at(i + 1, j), at(i, j + 1), at(i + 1, j + 1)});
    return Build("Torus", std::move(v), std::move(n), std::move(uv), std::move(idx));
}

std::shared_ptr<Mesh> Mesh::Quad() {
    return Build("Quad", {{-0.5f, -0.5f, 0}, {0.5f, -0.5f, 0}, {-0.5f, 0.5f, 0}, {0.5f, 0.5f, 0}},
                 std::vector<Vector3>(4, Vector3(0, 0, -1)), {{0, 0}, {1, 0}, {0, 1}, {1, 1}},
                 {0, 3, 1, 3, 0, 2});
}

std::shared_ptr<Mesh> Mesh::SphereImpostor(float radius) {
    // A negative radius counts by its size, so the extents set below cannot be negative.
    const float r = std::abs(radius);
    auto mesh = Build("SphereImpostor", {{-r, -r, 0}, {r, -r, 0}, {-r, r, 0}, {r, r, 0}},
                      std::vector<Vector3>(4, Vector3(0, 0, -1)), {{0, 0}, {1, 0}, {0, 1}, {1, 1}},
                      {0, 3, 1, 3, 0, 2});
    // SetVertices has just computed a flat box with no depth; this gives it the sphere's. A later
    // SetVertices or RecalculateBounds on this mesh would bring the flat box back.
    mesh->m_bounds = {{0, 0, 0}, {r, r, r}};
    return mesh;
}

// Uses 24 vertices rather than 8, because a corner needs a different normal and uv on each of the
// three faces it touches.
std::shared_ptr<Mesh> Mesh::Cube() {
    std::vector<Vector3> v, n;
    std::vector<Vector2> uv;
    std::vector<uint32_t> idx;
    // Each face: its normal and its rightward axis as seen from outside; up = cross(right, normal).
    const Vector3 faces[6][2] = {{{1, 0, 0}, {0, 0, 1}},  {{-1, 0, 0}, {0, 0, -1}}, {{0, 0, 1}, {-1, 0, 0}},
                                 {{0, 0, -1}, {1, 0, 0}}, {{0, 1, 0}, {1, 0, 0}},   {{0, -1, 0}, {1, 0, 0}}};
    for (auto& face : faces) {
        Vector3 normal = face[0], right = face[1], up = glm::cross(right, normal);
        // Taken before the face's vertices are added, so it is the index of its first corner: 0,
        // 4, up to 20.
        uint32_t base = uint32_t(v.size());
        for (int k = 0; k < 4; ++k) {
            // Bit 0 of k picks left or right and bit 1 bottom or top, so k = 2 is the top left
            // corner with uv (0, 1).
            float su = (k & 1) ? 0.5f : -0.5f, sv = (k & 2) ? 0.5f : -0.5f;
            v.push_back(normal * 0.5f + right * su + up * sv);
            n.push_back(normal);
            uv.push_back({su + 0.5f, sv + 0.5f});
        }
        // Going up before going right makes the cross product point along `normal`, so the faces
        // look outwards.
        idx.insert(idx.end(), {base, base + 2, base + 1, base + 2, base + 3, base + 1});
    }
    return Build("Cube", std::move(v), std::move(n), std::move(uv), std::move(idx));
}

std::shared_ptr<Mesh> Mesh::Plane(float size, float uvScale) {
    float h = size * 0.5f;
    return Build("Plane", {{-h, 0, -h}, {h, 0, -h}, {-h, 0, h}, {h, 0, h}},
                 std::vector<Vector3>(4, Vector3(0, 1, 0)),
                 {{0, 0}, {uvScale, 0}, {0, uvScale}, {uvScale, uvScale}}, {0, 2, 1, 1, 2, 3});
}

} // namespace Host
