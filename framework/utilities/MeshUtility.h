#pragma once
// Nearest mesh vertices to a point. The mesh is the renderer's, placed by the renderer's transform;
// the search runs in the mesh's local space and answers in world space.

#include "host/Math.h"
#include "host/render/MeshRenderer.h"

namespace Halcyra {

struct MeshUtility {
    // The vertex nearest to `point` (the first of equally near ones), in world space; the world
    // position of the mesh's local origin when it has no vertices (or no mesh).
    static Host::Vector3 GetNearestPoint(const Host::MeshRenderer& meshfilter, const Host::Vector3& point);

    // The same among the vertices whose local y lies strictly above the local y of the world point
    // (0, floorHeight, 0). `result` is that vertex in world space, or the local origin's world position
    // when none qualifies; returns whether one did.
    static bool GetNearestPointAboveFloor(const Host::MeshRenderer& meshfilter, const Host::Vector3& point,
                                          float floorHeight, Host::Vector3& result);
};

} // namespace Halcyra
