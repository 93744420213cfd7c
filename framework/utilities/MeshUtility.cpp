/*
 * Finds the mesh vertex nearest to a point by taking the point into the mesh's local space,
 * scanning the vertices there and transforming the winner back. When no vertex qualifies, both
 * public functions give the transformed local origin instead.
 */
#include "framework/utilities/MeshUtility.h"

#include "host/Transform.h"

#include <limits>

namespace Halcyra {

namespace {

// Index of the vertex nearest to `local` among those above `floorY` (all when floorY is -infinity);
// -1 when none.
int Nearest(const std::vector<Host::Vector3>& vertices, const Host::Vector3& local, float floorY) {
    int best = -1;
    float bestDistance = std::numeric_limits<float>::infinity();
    for (size_t i = 0; i < vertices.size(); ++i) {
        // A vertex exactly at the floor height is left out, and the negated form also skips one
        // whose height is NaN.
        if (!(vertices[i].y > floorY)) continue;
        Host::Vector3 d = vertices[i] - local;
        // The squared length orders vertices just as the length does and saves the square root.
        float distance = glm::dot(d, d);
        // The first vertex that qualifies is taken whatever its distance; on a tie the earlier
        // index stays.
        if (best < 0 || distance < bestDistance) {
            best = static_cast<int>(i);
            bestDistance = distance;
        }
    }
    return best;
}

const std::vector<Host::Vector3>& VerticesOf(const Host::MeshRenderer& renderer) {
    // Static, so the reference returned for a renderer without a mesh stays valid.
    static const std::vector<Host::Vector3> none;
    return renderer.mesh ? renderer.mesh->vertices() : none;
}

} // namespace

Host::Vector3 MeshUtility::GetNearestPoint(const Host::MeshRenderer& meshfilter, const Host::Vector3& point) {
    const Host::Transform& t = *meshfilter.transform();
    const auto& vertices = VerticesOf(meshfilter);
    int best = Nearest(vertices, t.InverseTransformPoint(point), -std::numeric_limits<float>::infinity());
    return t.TransformPoint(best < 0 ? Host::Vector3(0) : vertices[static_cast<size_t>(best)]);
}

bool MeshUtility::GetNearestPointAboveFloor(const Host::MeshRenderer& meshfilter, const Host::Vector3& point,
                                            float floorHeight, Host::Vector3& result) {
    const Host::Transform& t = *meshfilter.transform();
    const auto& vertices = VerticesOf(meshfilter);
    float floorY = t.InverseTransformPoint(Host::Vector3(0, floorHeight, 0)).y;
    int best = Nearest(vertices, t.InverseTransformPoint(point), floorY);
    // Written even when the function returns false, so callers must check the return value before
    // using it.
    result = t.TransformPoint(best < 0 ? Host::Vector3(0) : vertices[static_cast<size_t>(best)]);
    return best >= 0;
}

} // namespace Halcyra
