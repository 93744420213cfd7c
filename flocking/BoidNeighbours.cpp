#include "flocking/BoidNeighbours.h"

#include "host/Transform.h"
#include "host/physics/Physics.h"

#include <glm/gtx/norm.hpp>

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
        c.radius = collider->radius;
    }
    return c;
}

} // namespace Halcyra::AI
