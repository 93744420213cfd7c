/*
 * Finds the sphere pairs that are near each other, groups them into islands and solves their
 * contacts by repeated impulses. FindPairs fills m_pairs, which both Islands and Solve read, so it
 * has to run first in a step. Solve turns the pairs into contacts in Build, iterates over them,
 * writes the velocities back and stores the final impulses with Remember. The next step's Build
 * looks those up through Recall to start close to the answer. The sweep order and the stored
 * impulses outlive a step and are keyed by sphere index, which is why indices must stay stable or
 * Forget be called.
 */
#include "host/physics/ParticleSolver.h"

#include <algorithm>

namespace Host {

namespace {
bool Dynamic(const ParticleSolver::Sphere& s) {
    return s.moves || s.sleeping;
}
} // namespace

// An empty m_order forces a full sort next time, and an empty m_start makes Recall find nothing.
// The pair list stays, so FindPairs must run again before Islands or Solve.
void ParticleSolver::Forget() {
    m_order.clear();
    m_remembered.clear();
    m_start.clear();
}

// ---- pairs ---------------------------------------------------------------------------------------------

// Insertion sort: spheres barely move between steps, so the last order is nearly right.
void ParticleSolver::Sort(const std::vector<Sphere>& spheres) {
    if (m_order.size() != spheres.size()) {
        m_order.resize(spheres.size());
        for (size_t i = 0; i < m_order.size(); ++i)
            m_order[i] = static_cast<int>(i);
        std::sort(m_order.begin(), m_order.end(),
                  [&](int a, int b) { return spheres[a].position.x < spheres[b].position.x; });
        return;
    }
    for (size_t i = 1; i < m_order.size(); ++i) {
        int moving = m_order[i];
        float x = spheres[moving].position.x;
        size_t j = i;
        // The strict comparison leaves spheres of equal x in place, and on a sorted list the loop
        // ends at once, which makes the pass linear.
        for (; j > 0 && spheres[m_order[j - 1]].position.x > x; --j)
            m_order[j] = m_order[j - 1];
        m_order[j] = moving;
    }
}

void ParticleSolver::FindPairs(const std::vector<Sphere>& spheres) {
    Sort(spheres);
    m_pairs.clear();
    const int n = static_cast<int>(m_order.size());
    // The sweep reads centres and radii in sweep order, one array each, so its inner loop has no
    // branch to mispredict.
    for (auto* column : {&m_x, &m_y, &m_z, &m_r})
        column->resize(n);
    float largest = 0;
    for (int i = 0; i < n; ++i) {
        const Sphere& s = spheres[m_order[i]];
        m_x[i] = s.position.x;
        m_y[i] = s.position.y;
        m_z[i] = s.position.z;
        m_r[i] = s.radius;
        largest = std::max(largest, s.radius);
    }
    const float reach = settings.breakingDistance;
    int end = 0;
    for (int i = 0; i < n; ++i) {
        const float x = m_x[i], y = m_y[i], z = m_z[i], r = m_r[i] + reach;
        // Past this x not even the largest sphere can be near. With x = 1, radius 0.5, reach 0.02
        // and largest 2 the limit is 3.52.
        const float limit = x + r + largest;
        // The end never moves back. After a big sphere it may lie further out than a small one
        // needs; the distance test below drops the extra candidates.
        end = std::max(end, i + 1);
        while (end < n && m_x[end] <= limit)
            ++end;
        m_near.resize(std::max<size_t>(m_near.size(), end - i));
        int found = 0;
        for (int j = i + 1; j < end; ++j) {
            const float dx = x - m_x[j], dy = y - m_y[j], dz = z - m_z[j], c = r + m_r[j];
            // Each candidate is written, but found advances only when the test on the next line
            // passes, so a miss is overwritten by the next candidate.
            m_near[found] = j;
            found += dx * dx + dy * dy + dz * dz <= c * c;
        }
        for (int k = 0; k < found; ++k)
            AddPair(spheres, i, m_near[k]);
    }
}

// Takes places in the sweep order and stores sphere indices, the lower one as a. Recall and
// Remember rely on that order, and the normal is flipped with it: places holding spheres 7 and 3
// are stored as (3, 7) with the normal from 7 to 3.
void ParticleSolver::AddPair(const std::vector<Sphere>& spheres, int i, int j) {
    const int ia = m_order[i], ib = m_order[j];
    if (!Dynamic(spheres[ia]) && !Dynamic(spheres[ib])) return;
    const Vector3 d(m_x[i] - m_x[j], m_y[i] - m_y[j], m_z[i] - m_z[j]);
    const float length = glm::length(d);
    // Coincident centres have no direction between them; any fixed one separates them.
    const Vector3 normal = length > 1e-7f ? d / length : Vector3(1, 0, 0);
    const float gap = length - m_r[i] - m_r[j];
    if (ia < ib)
        m_pairs.push_back({ia, ib, gap, normal});
    else
        m_pairs.push_back({ib, ia, gap, -normal});
}

// ---- islands -------------------------------------------------------------------------------------------

int ParticleSolver::Find(int i) {
    while (m_parent[i] != i) {
        // Points the node at its grandparent while walking up, which keeps later searches short.
        m_parent[i] = m_parent[m_parent[i]];
        i = m_parent[i];
    }
    return i;
}

const std::vector<int>& ParticleSolver::Islands(const std::vector<Sphere>& spheres) {
    const int n = static_cast<int>(spheres.size());
    m_parent.resize(n);
    for (int i = 0; i < n; ++i)
        m_parent[i] = i;
    for (const Pair& p : m_pairs) {
        const Sphere &a = spheres[p.a], &b = spheres[p.b];
        // Spheres that are neither moving nor asleep join nothing; otherwise a shared floor would
        // merge everything resting on it into one island.
        if (!Dynamic(a) || !Dynamic(b) || !a.responds || !b.responds) continue;
        int ra = Find(p.a), rb = Find(p.b);
        // The smaller root wins, so an island's number is its lowest sphere index: pairs (2, 5)
        // and (5, 7) give all three spheres island 2.
        if (ra != rb) m_parent[std::max(ra, rb)] = std::min(ra, rb);
    }
    m_island.resize(n);
    for (int i = 0; i < n; ++i)
        m_island[i] = Dynamic(spheres[i]) ? Find(i) : -1;
    return m_island;
}

// ---- contacts ------------------------------------------------------------------------------------------

const ParticleSolver::Remembered* ParticleSolver::Recall(int a, int b) const {
    if (a + 1 >= static_cast<int>(m_start.size())) return nullptr;
    for (int k = m_start[a]; k < m_start[a + 1]; ++k)
        if (m_remembered[k].b == b) return &m_remembered[k];
    return nullptr;
}

// Groups this step's impulses by lower index (a counting sort) for the next step's Recall.
void ParticleSolver::Remember(int count) {
    // For three spheres and contacts whose a is 0, 0 and 2, the counts are 0, 2, 0, 1 and the sums
    // 0, 2, 2, 3: sphere 0 owns slots 0 and 1, sphere 1 none, sphere 2 slot 2.
    m_start.assign(count + 1, 0);
    for (const Contact& c : m_contacts)
        ++m_start[c.a + 1];
    for (int i = 0; i < count; ++i)
        m_start[i + 1] += m_start[i];
    m_remembered.resize(m_contacts.size());
    m_next.assign(m_start.begin(), m_start.end() - 1);
    for (const Contact& c : m_contacts)
        m_remembered[m_next[c.a]++] = {c.b, c.impulse};
}

void ParticleSolver::Build(const std::vector<Sphere>& spheres, float dt) {
    m_contacts.clear();
    for (const Pair& p : m_pairs) {
        const Sphere &a = spheres[p.a], &b = spheres[p.b];
        if (!a.responds || !b.responds || (!a.moves && !b.moves)) continue;
        const Remembered* known = Recall(p.a, p.b);
        // New contacts start at touch; known ones hold until they part by the breaking distance.
        if (p.gap > 0 && !known) continue;
        // Frozen axes weigh as infinite mass, so a pinned sphere stops its neighbours in one go.
        const Vector3 n2 = p.normal * p.normal;
        const float weight = glm::dot(n2, m_axes[p.a]) + glm::dot(n2, m_axes[p.b]);
        // Neither sphere can move along the normal, and the division below would be by zero.
        if (weight <= 0) continue;
        Contact c{p.a, p.b, p.normal, 1 / weight, 0, 0};
        // With dt = 0.02, a gap of 0.01 allows a closing speed of 0.5 (target -0.5). An overlap of
        // 0.01 with erp 0.2 asks for a push speed of 0.1, which undoes 0.002 in this step.
        if (p.gap > 0)
            c.target = -p.gap / dt; // may close the gap, no more
        else
            c.pushTarget = -p.gap * settings.erp / dt;
        // The impulse kept in the contact must also be applied to both velocities, since the
        // solver clamps the running total and not the single change.
        if (known) {
            c.impulse = known->impulse * settings.warmstart;
            m_velocity[p.a] += c.normal * m_axes[p.a] * c.impulse;
            m_velocity[p.b] -= c.normal * m_axes[p.b] * c.impulse;
        }
        m_contacts.push_back(c);
    }
}

void ParticleSolver::Solve(std::vector<Sphere>& spheres, float dt, std::vector<Vector3>& push) {
    const size_t n = spheres.size();
    if (m_start.size() != n + 1) m_start.clear(); // a memory of other spheres is no memory
    push.assign(n, Vector3(0));
    m_velocity.resize(n);
    m_axes.resize(n);
    for (size_t i = 0; i < n; ++i) {
        m_velocity[i] = spheres[i].velocity;
        m_axes[i] = spheres[i].moves ? spheres[i].inverseMassAxes : Vector3(0); // still ones take none
    }
    Build(spheres, dt);
    Vector3* velocity = m_velocity.data();
    Vector3* pushed = push.data();
    const Vector3* axes = m_axes.data();
    for (int iteration = 0; iteration < settings.iterations; ++iteration) {
        for (Contact& c : m_contacts) {
            const float closing = glm::dot(c.normal, velocity[c.a] - velocity[c.b]);
            // A change may be negative and take back an earlier impulse, but the total stays at
            // zero or above: with impulse 1, target 0, closing 3 and jacobian 0.5, the wanted -1.5
            // is cut to -1.
            const float delta = std::max((c.target - closing) * c.jacobian, -c.impulse); // never pulls
            c.impulse += delta;
            velocity[c.a] += c.normal * axes[c.a] * delta;
            velocity[c.b] -= c.normal * axes[c.b] * delta;
        }
        for (Contact& c : m_contacts) {
            // Contacts that do not overlap need no push. The others are solved as above but on the
            // separate push velocities.
            if (c.pushTarget <= 0) continue;
            const float closing = glm::dot(c.normal, pushed[c.a] - pushed[c.b]);
            const float delta = std::max((c.pushTarget - closing) * c.jacobian, -c.pushImpulse);
            c.pushImpulse += delta;
            pushed[c.a] += c.normal * axes[c.a] * delta;
            pushed[c.b] -= c.normal * axes[c.b] * delta;
        }
    }
    for (size_t i = 0; i < n; ++i)
        spheres[i].velocity = m_velocity[i];
    Remember(static_cast<int>(n));
}

} // namespace Host
