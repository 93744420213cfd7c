/*
 * Answers nearest, furthest and collision questions about BoidCandidate records. The two plain
 * searches share one linear scan, while CandidateTree serves callers that ask for the nearest many
 * times over one set. Build has to run before Nearest, which returns indexes into the list given
 * to Build although the tree holds only the live entries. Scan and tree both compare squared
 * distances and settle ties in favour of the earlier candidate, but the tree looks only within its
 * reach.
 */
#include "flocking/BoidNeighbours.h"

#include "host/Transform.h"
#include "host/physics/Physics.h"

#include <glm/gtx/norm.hpp>
#include <nanoflann.hpp>

#include <algorithm>
#include <bit>
#include <cmath>
#include <functional>

namespace Halcyra::AI {

namespace {
// The first candidate (never `self`, never a gone one) whose squared distance `better` prefers.
template <typename Better>
int BestCandidate(const Host::Vector3& from, const Host::SceneObject* self,
                  std::span<const BoidCandidate> candidates, Better better) {
    int best = -1;
    float bestDistance = 0;
    for (std::size_t i = 0; i < candidates.size(); ++i) {
        const BoidCandidate& c = candidates[i];
        // Identity goes by scene object, not by position, so another boid at the very same spot
        // still counts. A null self excludes no live candidate.
        if (!c.object || c.object == self) continue;
        float d = glm::length2(c.position - from);
        if (best < 0 || better(d, bestDistance)) {
            best = static_cast<int>(i);
            bestDistance = d;
        }
    }
    return best;
}
} // namespace

int NearestCandidate(const Host::Vector3& from, const Host::SceneObject* self,
                     std::span<const BoidCandidate> candidates) {
    return BestCandidate(from, self, candidates, std::less<float>());
}

int FurthestCandidate(const Host::Vector3& from, const Host::SceneObject* self,
                      std::span<const BoidCandidate> candidates) {
    return BestCandidate(from, self, candidates, std::greater<float>());
}

// Two spheres collide when the squared centre distance, less both squared radii, is within the
// squared separation. Radii 0.3 and 0.4 with separation 0.1 collide up to sqrt(0.09 + 0.16 +
// 0.01), about 0.51. If either has no sphere, the centre distance alone decides.
bool Colliding(const BoidCandidate& a, const BoidCandidate& b, float separation) {
    float d = glm::length2(a.position - b.position);
    if (a.sphere && b.sphere) d -= a.radius * a.radius + b.radius * b.radius;
    return d <= separation * separation;
}

BoidCandidate CandidateOf(const Host::Transform& transform) {
    BoidCandidate c;
    c.position = transform.position();
    c.object = transform.sceneObject();
    if (auto* collider = transform.GetComponent<Host::SphereCollider>()) {
        c.sphere = true;
        c.radius = WorldRadiusOf(*collider);
    }
    return c;
}

// The largest axis scale applies, so the result stays a sphere under uneven scaling, and abs copes
// with mirrored axes: radius 0.5 at scale (1, -3, 2) gives 1.5.
float WorldRadiusOf(const Host::SphereCollider& collider) {
    Host::Vector3 s = glm::abs(collider.transform()->lossyScale());
    return collider.radius * std::max({s.x, s.y, s.z});
}

// The live candidates as the tree reads them (in candidate order, so dataset order keeps ties).
struct CandidateTree::Index {
    // The interface through which nanoflann reads the points without copying them.
    struct Points {
        std::vector<Host::Vector3> positions;
        std::size_t kdtree_get_point_count() const { return positions.size(); }
        float kdtree_get_pt(std::size_t i, std::size_t axis) const {
            return positions[i][static_cast<int>(axis)];
        }
        // Returning false makes nanoflann compute the bounding box itself.
        template <class Box> bool kdtree_get_bbox(Box&) const { return false; }
    };
    using Tree = nanoflann::KDTreeSingleIndexAdaptor<nanoflann::L2_Simple_Adaptor<float, Points>, Points, 3,
                                                     std::uint32_t>;

    Points points;
    std::vector<int> candidate;                   // dataset index -> candidate index
    std::vector<const Host::SceneObject*> object; // dataset index -> its object
    float reach2 = 0;
    // Declared after points because it keeps a reference to them. Each leaf holds at most 16
    // points.
    Tree tree{3, points, nanoflann::KDTreeSingleIndexAdaptorParams(16)};
};

namespace {

// The next float above a non-negative distance.
float Above(float distance) {
    // For such values, adding 1 to the bit pattern gives the next larger float; 0 becomes the
    // smallest positive one.
    return std::bit_cast<float>(std::bit_cast<std::uint32_t>(distance) + 1u);
}

// The nearest point other than `self` within the reach; equal distances keep the earlier point. The
// tree only offers points nearer than worstDist(), so it answers just above the best distance.
class NearestOther {
public:
    // Starting just above the squared reach lets a point exactly at the reach still count.
    NearestOther(const CandidateTree::Index& index, const Host::SceneObject* self)
        : m_index(index), m_self(self), m_worst(Above(index.reach2)) {}

    // Always returns true so that the search goes on. The tree does not visit points in dataset
    // order, so a tie is settled by comparing indexes.
    bool addPoint(float distance, std::uint32_t i) {
        if (m_index.object[i] == m_self) return true;
        if (m_best < 0 || distance < m_distance || (distance == m_distance && static_cast<int>(i) < m_best)) {
            m_best = static_cast<int>(i);
            m_distance = distance;
            m_worst = Above(distance);
        }
        return true;
    }
    float worstDist() const { return m_worst; }
    bool full() const { return m_best >= 0; }
    int best() const { return m_best; }

private:
    const CandidateTree::Index& m_index;
    const Host::SceneObject* m_self;
    float m_worst;
    int m_best = -1;
    float m_distance = 0;
};

} // namespace

// Defined here, with the destructor, because Index is a complete type only in this file.
CandidateTree::CandidateTree() : m_index(std::make_unique<Index>()) {}
CandidateTree::~CandidateTree() = default;

void CandidateTree::Build(std::span<const BoidCandidate> candidates, float reach) {
    Index& x = *m_index;
    x.points.positions.clear();
    x.candidate.clear();
    x.object.clear();
    for (std::size_t i = 0; i < candidates.size(); ++i) {
        // Skipping gone entries makes the two numberings differ: for live, gone, live, dataset
        // index 1 stands for candidate 2.
        if (!candidates[i].object) continue;
        x.points.positions.push_back(candidates[i].position);
        x.candidate.push_back(static_cast<int>(i));
        x.object.push_back(candidates[i].object);
    }
    // A negative reach counts as 0; squaring it directly would turn it into a positive one.
    x.reach2 = std::max(reach, 0.0f) * std::max(reach, 0.0f);
    // Must come after the points are filled in, since the tree is built from them.
    x.tree.buildIndex();
}

int CandidateTree::Nearest(const Host::Vector3& from, const Host::SceneObject* self) const {
    const Index& x = *m_index;
    // Covers both a tree not yet built and one without live candidates.
    if (x.points.positions.empty()) return -1;
    NearestOther result(x, self);
    const float query[3] = {from.x, from.y, from.z};
    x.tree.findNeighbors(result, query, nanoflann::SearchParams());
    // Translates the dataset index back to the caller's; -1 means that nothing but self lay within
    // the reach.
    return result.best() < 0 ? -1 : x.candidate[static_cast<std::size_t>(result.best())];
}

} // namespace Halcyra::AI
