#pragma once
// Triangle meshes: vertex arrays, index lists per sub-mesh, bounds, and the procedural primitives.
//
// Winding: a triangle (a, b, c) faces the side of cross(b - a, c - a); seen from that side its corners
// run clockwise on screen (the host's left-handed axes). Back faces are culled by default.

#include "host/Math.h"
#include "host/render/GpuResource.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace Host {

// Axis-aligned box.
struct Bounds {
    Vector3 center{0, 0, 0};
    Vector3 extents{0, 0, 0}; // half the size
    Vector3 min() const { return center - extents; }
    Vector3 max() const { return center + extents; }
    Vector3 size() const { return extents * 2.0f; }
    // The box around this one after `m` (its eight corners transformed).
    Bounds Transformed(const Matrix4x4& m) const;
};

// Up to four bones that move a vertex (indices into the skinned renderer's bones) and their weights;
// unused slots have weight 0.
struct BoneWeight {
    int boneIndex[4] = {0, 0, 0, 0};
    float weight[4] = {0, 0, 0, 0};
    bool operator==(const BoneWeight&) const = default;
};

class Mesh : public GpuResource {
public:
    // A range of the index list drawn with one material.
    struct SubMesh {
        uint32_t indexStart = 0;
        uint32_t indexCount = 0;
    };

    std::string name;

    const std::vector<Vector3>& vertices() const { return m_vertices; }
    const std::vector<Vector3>& normals() const { return m_normals; }
    const std::vector<Vector2>& uv() const { return m_uv; }
    const std::vector<Color>& colors() const { return m_colors; }
    const std::vector<uint32_t>& indices() const { return m_indices; }
    // Tangents (direction, and the bitangent's handedness sign in w), for shaders that need them.
    const std::vector<Vector4>& tangents() const { return m_tangents; }
    // Skinning data: per-vertex bone weights, and per bone the matrix from mesh space to the bone's
    // space at binding time. Only skinned renderers read them.
    const std::vector<BoneWeight>& boneWeights() const { return m_boneWeights; }
    const std::vector<Matrix4x4>& bindposes() const { return m_bindposes; }
    const std::vector<SubMesh>& subMeshes() const { return m_subMeshes; }
    int subMeshCount() const { return int(m_subMeshes.size()); }
    int vertexCount() const { return int(m_vertices.size()); }
    int triangleCount() const { return int(m_indices.size() / 3); }
    const Bounds& bounds() const { return m_bounds; }

    // Setters mark the mesh changed (uploaded again at the next draw). Normals, uvs and colours are
    // optional: empty, or one per vertex; missing ones are drawn as (0,1,0), (0,0) and white.
    void SetVertices(std::vector<Vector3> vertices);
    void SetNormals(std::vector<Vector3> normals);
    void SetUVs(std::vector<Vector2> uv);
    void SetColors(std::vector<Color> colors);
    void SetTangents(std::vector<Vector4> tangents);
    void SetBoneWeights(std::vector<BoneWeight> weights);
    void SetBindposes(std::vector<Matrix4x4> bindposes);
    // One sub-mesh over all indices. Indices past the vertex count are an error: logged, list dropped.
    void SetTriangles(std::vector<uint32_t> indices);
    // Indices of several sub-meshes, one list each, concatenated.
    void SetSubMeshes(const std::vector<std::vector<uint32_t>>& lists);
    void RecalculateNormals(); // smooth normals from the faces
    void RecalculateBounds();
    void Clear();

    // ---- primitives (radius 0.5 / unit size, centred on the origin, like the editor's) -----------
    // Sphere of `segments` slices around y and segments/2 stacks (both at least 3 and 2).
    static std::shared_ptr<Mesh> Sphere(int segments = 24, float radius = 0.5f);
    // Ring around the y axis: tube of `minorRadius` at `majorRadius` from the centre.
    static std::shared_ptr<Mesh> Torus(float majorRadius = 0.5f, float minorRadius = 0.02f, int segments = 48,
                                       int sides = 8);
    // Unit quad in the xy plane, facing -z (towards a camera at the default pose looking +z).
    static std::shared_ptr<Mesh> Quad();
    // Stand-in for a sphere of `radius` drawn by the "SphereImpostor" shader: a quad of corners at
    // ±radius (uv 0..1) that the shader turns to face the eye; bounds are the sphere's.
    static std::shared_ptr<Mesh> SphereImpostor(float radius = 0.5f);
    // Unit cube with flat faces.
    static std::shared_ptr<Mesh> Cube();
    // Square of `size` in the xz plane facing +y, with uv running 0..uvScale.
    static std::shared_ptr<Mesh> Plane(float size = 10.0f, float uvScale = 1.0f);
    // Mesh from raw arrays (imported meshes). Validates like the setters; normals computed if empty.
    static std::shared_ptr<Mesh> FromArrays(std::string name, std::vector<Vector3> vertices,
                                            std::vector<uint32_t> indices, std::vector<Vector3> normals = {},
                                            std::vector<Vector2> uv = {}, std::vector<Color> colors = {});

private:
    bool CheckAttribute(size_t count, const char* what) const;
    std::vector<Vector3> m_vertices;
    std::vector<Vector3> m_normals;
    std::vector<Vector2> m_uv;
    std::vector<Color> m_colors;
    std::vector<Vector4> m_tangents;
    std::vector<BoneWeight> m_boneWeights;
    std::vector<Matrix4x4> m_bindposes;
    std::vector<uint32_t> m_indices;
    std::vector<SubMesh> m_subMeshes;
    Bounds m_bounds;
};

} // namespace Host

// Scene-file converters: visible wherever the type is, so every reflected field reads it the same way.
#include "host/render/RenderJson.h"
