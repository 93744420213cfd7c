#pragma once
// Nearest and furthest object and collision prediction over a flat list of candidates: the flock's
// positions are gathered once per pass, so the cyclic pass reads contiguous memory, not transforms.

#include "host/Math.h"
#include "host/SceneObject.h"
#include "host/physics/Physics.h"

#include <cstdint>
#include <memory>
#include <span>
#include <utility>
#include <vector>

namespace Halcyra::AI {

struct BoidCandidate {
    Host::Vector3 position{0, 0, 0};
    float radius = 0;    // of its sphere collider
    bool sphere = false; // it carries a sphere collider
    const Host::SceneObject* object = nullptr;
};

// Index of the candidate with the smallest squared distance to `from`, skipping `self`'s object;
// -1 when there is none.
int NearestCandidate(const Host::Vector3& from, const Host::SceneObject* self,
                     std::span<const BoidCandidate> candidates);
// The same with the largest squared distance.
int FurthestCandidate(const Host::Vector3& from, const Host::SceneObject* self,
                      std::span<const BoidCandidate> candidates);
// Squared distance, less (r1^2 + r2^2) when both carry sphere colliders, at most separation^2.
bool Colliding(const BoidCandidate& a, const BoidCandidate& b, float separation);

// The candidate record of a transform (its object's sphere collider, when it has one).
BoidCandidate CandidateOf(const Host::Transform& transform);
// A sphere collider's radius in world units (its radius times its largest scale).
float WorldRadiusOf(const Host::SphereCollider& collider);

// Candidates in a k-d tree, for nearest-neighbour queries that only care within `reach`. A flock
// can pack tighter than any fixed cell size (spawned at one point, a thousand boids sit within a few
// centimetres) while stragglers fly metres away; the tree splits where the members are, so a query
// looks at a handful of them either way.
class CandidateTree {
public:
    CandidateTree();
    ~CandidateTree();
    CandidateTree(const CandidateTree&) = delete;
    CandidateTree& operator=(const CandidateTree&) = delete;

    // Files the candidates that have an object (their positions are copied).
    void Build(std::span<const BoidCandidate> candidates, float reach);
    // The nearest candidate (skipping `self`'s object) when it lies within `reach` of `from`, else -1:
    // the same answer as NearestCandidate whenever the nearest is within reach (ties: the earlier
    // candidate).
    int Nearest(const Host::Vector3& from, const Host::SceneObject* self) const;

    struct Index;

private:
    std::unique_ptr<Index> m_index;
};

} // namespace Halcyra::AI
