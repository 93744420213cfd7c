/*
 * Checks mesh geometry by properties that can be computed independently: which way faces point,
 * how long normals are, and how large the bounds are. The primitives run through one parameterised
 * test, driven by a table of expected sizes. The remaining tests cover rejected arrays, submesh
 * ranges and transformed bounds, the last compared with a plain eight-corner calculation.
 */
#include "host/render/Mesh.h"
#include "host/LogCapture.h"

#include <gtest/gtest.h>

#include <glm/gtc/matrix_transform.hpp>

using namespace Host;

namespace {

// The size is the full extent along each axis, not the half extent that Bounds stores. `make` is a
// plain function pointer, so the lambdas in the table cannot capture anything.
struct PrimitiveCase {
    const char* name;
    std::shared_ptr<Mesh> (*make)();
    Vector3 size;
    bool closed; // every normal points away from the centre
};

// The torus reaches 0.5 + 0.1 = 0.6 from its centre, hence 1.2 across and 0.2 high. It is not
// marked closed, as normals on its inner side point towards the centre. Three points on a circle
// of radius 0.5 span only 0.75 by 0.866, which gives the coarse sphere its uneven size. Quad and
// plane are flat, so their normals are at right angles to the vertex positions.
const PrimitiveCase Primitives[] = {
    {"Sphere", [] { return Mesh::Sphere(24); }, {1, 1, 1}, true},
    {"CoarseSphere", [] { return Mesh::Sphere(3); }, {0.75f, 1, 0.8660254f}, true},
    {"Torus", [] { return Mesh::Torus(0.5f, 0.1f, 16, 8); }, {1.2f, 0.2f, 1.2f}, false},
    {"Cube", [] { return Mesh::Cube(); }, {1, 1, 1}, true},
    {"Quad", [] { return Mesh::Quad(); }, {1, 1, 0}, false},
    {"Plane", [] { return Mesh::Plane(4); }, {4, 0, 4}, false},
};

class MeshPrimitiveTest : public ::testing::TestWithParam<PrimitiveCase> {};

// A triangle faces the side of cross(b - a, c - a); the host culls the other side, so each face must
// agree with its vertex normals or the primitive would be drawn inside out.
TEST_P(MeshPrimitiveTest, FacesPointWhereTheirNormalsPoint) {
    auto mesh = GetParam().make();
    ASSERT_GT(mesh->triangleCount(), 0);
    ASSERT_EQ(mesh->normals().size(), mesh->vertices().size());
    const auto& v = mesh->vertices();
    const auto& n = mesh->normals();
    const auto& idx = mesh->indices();
    for (size_t i = 0; i < idx.size(); i += 3) {
        Vector3 face = glm::cross(v[idx[i + 1]] - v[idx[i]], v[idx[i + 2]] - v[idx[i]]);
        // A triangle without area has no facing side, so it has to be ruled out before the normals
        // are compared with it.
        ASSERT_GT(glm::length(face), 0) << "degenerate triangle " << i / 3;
        // Smooth normals may lean away from the face normal. Only the sign counts, and it must be
        // positive at all three corners.
        for (int k = 0; k < 3; ++k)
            ASSERT_GT(glm::dot(face, n[idx[i + k]]), 0) << "triangle " << i / 3;
    }
    for (size_t i = 0; i < v.size(); ++i) {
        EXPECT_NEAR(glm::length(n[i]), 1.0f, 1e-4f);
        // These shapes are centred on the origin, so a vertex's position is also its outward
        // direction.
        if (GetParam().closed) {
            EXPECT_GT(glm::dot(n[i], v[i]), 0);
        }
    }
    Vector3 size = mesh->bounds().size();
    for (int a = 0; a < 3; ++a)
        EXPECT_NEAR(size[a], GetParam().size[a], 1e-4f) << "axis " << a;
}

INSTANTIATE_TEST_SUITE_P(Mesh, MeshPrimitiveTest, ::testing::ValuesIn(Primitives),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(MeshTest, QuadFacesACameraThatLooksAlongPlusZ) {
    auto quad = Mesh::Quad();
    for (auto& n : quad->normals())
        EXPECT_EQ(n, Vector3(0, 0, -1));
}

TEST(MeshTest, BadArraysAreRejectedWithAnErrorAndLeaveTheMesh) {
    LogCapture log;
    // With this winding, cross((0,1,0), (1,0,0)) is (0,0,-1), which is the normal expected at the
    // end of the test.
    auto mesh = Mesh::FromArrays("tri", {{0, 0, 0}, {0, 1, 0}, {1, 0, 0}}, {0, 1, 2});
    uint32_t version = mesh->version();
    // Three bad inputs, one error each: index 3 with only three vertices, two indices that make no
    // whole triangle, and one normal for three vertices.
    mesh->SetTriangles({0, 1, 3});
    mesh->SetTriangles({0, 1});
    mesh->SetNormals({{0, 0, 1}});
    EXPECT_EQ(log.Texts(LogType::Error).size(), 3u);
    EXPECT_EQ(mesh->indices(), (std::vector<uint32_t>{0, 1, 2}));
    EXPECT_EQ(mesh->normals().size(), 3u);
    // A rejected change must not raise the version, since the mesh is still what it was.
    EXPECT_EQ(mesh->version(), version);
    // Normals computed from the face when none are given.
    EXPECT_NEAR(mesh->normals()[0].z, -1.0f, 1e-5f);
}

TEST(MeshTest, SubMeshesSplitTheIndexList) {
    auto mesh = Mesh::FromArrays("two", {{0, 0, 0}, {0, 1, 0}, {1, 0, 0}, {1, 1, 0}}, {});
    // Submeshes are ranges in one joined index list. The first takes indices 0 to 2, so the second
    // starts at 3; the start counts indices, not triangles.
    mesh->SetSubMeshes({{0, 1, 2}, {2, 1, 3}});
    ASSERT_EQ(mesh->subMeshCount(), 2);
    EXPECT_EQ(mesh->subMeshes()[1].indexStart, 3u);
    EXPECT_EQ(mesh->subMeshes()[1].indexCount, 3u);
}

TEST(MeshTest, BoundsFollowATransform) {
    // The matrix on the right applies first: the cube is stretched in x from half extent 0.5 to 1,
    // then moved to x = 2. In y it keeps 0.5.
    Bounds b = Mesh::Cube()->bounds().Transformed(glm::translate(Matrix4x4(1), Vector3(2, 0, 0)) *
                                                  glm::scale(Matrix4x4(1), Vector3(2, 1, 1)));
    EXPECT_NEAR(b.center.x, 2, 1e-5f);
    EXPECT_NEAR(b.extents.x, 1, 1e-5f);
    EXPECT_NEAR(b.extents.y, 0.5f, 1e-5f);
}

// Culling and depth order read these bounds: they must be exactly those of the transformed corners.
TEST(MeshTest, BoundsTransformedEqualTheBoxOfTheTransformedCornersExactly) {
    const Matrix4x4 turned = glm::rotate(Matrix4x4(1), 0.7f, glm::normalize(Vector3(1, 2, 3)));
    const struct {
        const char* name;
        Bounds box;
        Matrix4x4 m;
    } cases[] = {
        {"identity", {{0.1f, -0.2f, 0.3f}, {0.5f, 0.25f, 1}}, Matrix4x4(1)},
        {"turned, scaled, moved",
         {{0.3f, 0.7f, -1.1f}, {0.013f, 0.5f, 2.2f}},
         glm::translate(Matrix4x4(1), Vector3(-2.4f, 0.33f, 0.8f)) * turned *
             glm::scale(Matrix4x4(1), Vector3(0.07f))},
        {"mirrored, stretched", {{1, 2, 3}, {0.1f, 0.2f, 0.3f}}, glm::scale(turned, Vector3(-1.5f, 0.3f, 4))},
        {"projective row", {{0, 0, 0}, {1, 1, 1}}, glm::perspective(1.0f, 1.5f, 0.1f, 100.0f)},
    };
    for (const auto& c : cases) {
        // Starting from the opposite extremes lets the first corner set both limits.
        Vector3 lo(std::numeric_limits<float>::max()), hi(-std::numeric_limits<float>::max());
        // The three low bits of i choose the signs: i = 5 is binary 101 and gives +x, -y, +z, so
        // the loop visits each corner once.
        for (int i = 0; i < 8; ++i) {
            Vector3 corner = c.box.center + Vector3(i & 1 ? c.box.extents.x : -c.box.extents.x,
                                                    i & 2 ? c.box.extents.y : -c.box.extents.y,
                                                    i & 4 ? c.box.extents.z : -c.box.extents.z);
            // The result's w is dropped without dividing by it. The perspective case therefore
            // expects Transformed to ignore the projective row too.
            Vector3 p = Vector3(c.m * Vector4(corner, 1.0f));
            lo = glm::min(lo, p);
            hi = glm::max(hi, p);
        }
        Bounds b = c.box.Transformed(c.m);
        // The comparison has no tolerance, so a rewrite of Transformed that rounds differently
        // fails here even if it is mathematically equal.
        EXPECT_EQ(b.center, (lo + hi) * 0.5f) << c.name;
        EXPECT_EQ(b.extents, (hi - lo) * 0.5f) << c.name;
    }
}

} // namespace
