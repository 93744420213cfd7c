#include "flocking/BoidNeighbours.h"

#include "host/Transform.h"
#include "host/physics/Physics.h"

#include <glm/gtx/norm.hpp>

#include <algorithm>
#include <cmath>

namespace Halcyra::AI {

int NearestCandidate(const Host::Vector3& from, const Host::SceneObject* self,
                     std::span<const BoidCandidate> candidates) {
    int best = -1;
    float bestDistance = 0;
    for (std::size_t i = 0; i < candidates.size(); ++i) {
        const BoidCandidate& c = candidates[i];
        if (!c.object || c.object == self) continue;
        float d = glm::length2(c.position - from);
        if (best < 0 || d < bestDistance) {
            best = static_cast<int>(i);
            bestDistance = d;
        }
    }
    return best;
}

int FurthestCandidate(const Host::Vector3& from, const Host::SceneObject* self,
                      std::span<const BoidCandidate> candidates) {
    int best = -1;
    float bestDistance = 0;
    for (std::size_t i = 0; i < candidates.size(); ++i) {
        const BoidCandidate& c = candidates[i];
        if (!c.object || c.object == self) continue;
        float d = glm::length2(c.position - from);
        if (best < 0 || d > bestDistance) {
            best = static_cast<int>(i);
            bestDistance = d;
        }
    }
    return best;
}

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

float WorldRadiusOf(const Host::SphereCollider& collider) {
    Host::Vector3 s = glm::abs(collider.transform()->lossyScale());
    return collider.radius * std::max({s.x, s.y, s.z});
}

std::uint64_t CandidateGrid::KeyOf(int x, int y, int z) const {
    auto part = [](int v) { return static_cast<std::uint64_t>(static_cast<std::uint32_t>(v) & 0x1fffffu); };
    return (part(x) << 42) | (part(y) << 21) | part(z);
}

void CandidateGrid::Build(std::span<const BoidCandidate> candidates, float reach) {
    m_cells.clear();
    m_inverseCell = reach > 1e-6f ? 1.0f / reach : 0.0f;
    if (m_inverseCell == 0.0f) return;
    m_cells.reserve(candidates.size());
    for (std::size_t i = 0; i < candidates.size(); ++i) {
        const BoidCandidate& c = candidates[i];
        if (!c.object) continue;
        Host::Vector3 cell = glm::floor(c.position * m_inverseCell);
        m_cells.emplace_back(KeyOf(int(cell.x), int(cell.y), int(cell.z)), static_cast<int>(i));
    }
    std::sort(m_cells.begin(), m_cells.end());
}

int CandidateGrid::Nearest(const Host::Vector3& from, const Host::SceneObject* self,
                           std::span<const BoidCandidate> candidates) const {
    if (m_inverseCell == 0.0f) return NearestCandidate(from, self, candidates);
    Host::Vector3 home = glm::floor(from * m_inverseCell);
    int best = -1;
    float bestDistance = 0;
    for (int dz = -1; dz <= 1; ++dz)
        for (int dy = -1; dy <= 1; ++dy)
            for (int dx = -1; dx <= 1; ++dx) {
                std::uint64_t key = KeyOf(int(home.x) + dx, int(home.y) + dy, int(home.z) + dz);
                auto range =
                    std::equal_range(m_cells.begin(), m_cells.end(), std::pair<std::uint64_t, int>(key, 0),
                                     [](const auto& a, const auto& b) { return a.first < b.first; });
                for (auto it = range.first; it != range.second; ++it) {
                    const BoidCandidate& c = candidates[static_cast<std::size_t>(it->second)];
                    if (c.object == self) continue;
                    float d = glm::length2(c.position - from);
                    // Ties go to the earlier candidate, as in the full search.
                    if (best < 0 || d < bestDistance || (d == bestDistance && it->second < best)) {
                        best = it->second;
                        bestDistance = d;
                    }
                }
            }
    return best;
}

} // namespace Halcyra::AI
