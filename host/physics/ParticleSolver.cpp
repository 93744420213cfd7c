#include "host/physics/ParticleSolver.h"

#include <algorithm>

namespace Host {

namespace {
bool Dynamic(const ParticleSolver::Sphere& s) {
    return s.moves || s.sleeping;
}
} // namespace

void ParticleSolver::Forget() {
    m_order.clear();
    m_remembered.clear();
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
        for (; j > 0 && spheres[m_order[j - 1]].position.x > x; --j)
            m_order[j] = m_order[j - 1];
        m_order[j] = moving;
    }
}

void ParticleSolver::FindPairs(const std::vector<Sphere>& spheres) {
    Sort(spheres);
    m_pairs.clear();
    float largest = 0;
    for (const Sphere& s : spheres)
        largest = std::max(largest, s.radius);
    const float reach = settings.breakingDistance;
    const size_t n = m_order.size();
    for (size_t i = 0; i < n; ++i) {
        const Sphere& a = spheres[m_order[i]];
        const float limit = a.position.x + a.radius + largest + reach;
        for (size_t j = i + 1; j < n && spheres[m_order[j]].position.x <= limit; ++j) {
            const Sphere& b = spheres[m_order[j]];
            if (!Dynamic(a) && !Dynamic(b)) continue;
            const Vector3 d = a.position - b.position;
            const float contact = a.radius + b.radius + reach;
            const float d2 = glm::dot(d, d);
            if (d2 > contact * contact) continue;
            const float length = std::sqrt(d2);
            // Coincident centres have no direction between them; any fixed one separates them.
            const Vector3 normal = length > 1e-7f ? d / length : Vector3(1, 0, 0);
            int ia = m_order[i], ib = m_order[j];
            if (ia < ib)
                m_pairs.push_back({ia, ib, length - a.radius - b.radius, normal});
            else
                m_pairs.push_back({ib, ia, length - a.radius - b.radius, -normal});
        }
    }
}

// ---- islands -------------------------------------------------------------------------------------------

int ParticleSolver::Find(int i) {
    while (m_parent[i] != i) {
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
        if (!Dynamic(a) || !Dynamic(b) || !a.responds || !b.responds) continue;
        int ra = Find(p.a), rb = Find(p.b);
        if (ra != rb) m_parent[std::max(ra, rb)] = std::min(ra, rb);
    }
    m_island.resize(n);
    for (int i = 0; i < n; ++i)
        m_island[i] = Dynamic(spheres[i]) ? Find(i) : -1;
    return m_island;
}

// ---- contacts ------------------------------------------------------------------------------------------

void ParticleSolver::Build(std::vector<Sphere>& spheres, float dt) {
    m_contacts.clear();
    for (const Pair& p : m_pairs) {
        Sphere &a = spheres[p.a], &b = spheres[p.b];
        if (!a.responds || !b.responds || (!a.moves && !b.moves)) continue;
        const uint64_t key = Key(p.a, p.b);
        auto found = std::lower_bound(m_remembered.begin(), m_remembered.end(), key,
                                      [](const Remembered& r, uint64_t k) { return r.key < k; });
        const bool known = found != m_remembered.end() && found->key == key;
        // New contacts start at touch; known ones hold until they part by the breaking distance.
        if (p.gap > 0 && !known) continue;
        // Frozen axes weigh as infinite mass, so a pinned sphere stops its neighbours in one go.
        const Vector3 n2 = p.normal * p.normal;
        const float weight = glm::dot(n2, a.inverseMassAxes) + glm::dot(n2, b.inverseMassAxes);
        if (weight <= 0) continue;
        Contact c{p.a, p.b, p.normal, 1 / weight, 0, 0};
        if (p.gap > 0)
            c.target = -p.gap / dt; // may close the gap, no more
        else
            c.pushTarget = -p.gap * settings.erp / dt;
        if (known) {
            c.impulse = found->impulse * settings.warmstart;
            a.velocity += c.normal * a.inverseMassAxes * c.impulse;
            b.velocity -= c.normal * b.inverseMassAxes * c.impulse;
        }
        m_contacts.push_back(c);
    }
}

void ParticleSolver::Solve(std::vector<Sphere>& spheres, float dt, std::vector<Vector3>& push) {
    push.assign(spheres.size(), Vector3(0));
    // Spheres that do not move take no impulse.
    for (Sphere& s : spheres)
        if (!s.moves) s.inverseMassAxes = Vector3(0);
    Build(spheres, dt);
    for (int iteration = 0; iteration < settings.iterations; ++iteration) {
        for (Contact& c : m_contacts) {
            Sphere &a = spheres[c.a], &b = spheres[c.b];
            const float closing = glm::dot(c.normal, a.velocity - b.velocity);
            float delta = (c.target - closing) * c.jacobian;
            delta = std::max(delta, -c.impulse); // contacts push, never pull
            c.impulse += delta;
            a.velocity += c.normal * a.inverseMassAxes * delta;
            b.velocity -= c.normal * b.inverseMassAxes * delta;
        }
        for (Contact& c : m_contacts) {
            if (c.pushTarget <= 0) continue;
            const float closing = glm::dot(c.normal, push[c.a] - push[c.b]);
            float delta = c.pushTarget * c.jacobian - closing * c.jacobian;
            delta = std::max(delta, -c.pushImpulse);
            c.pushImpulse += delta;
            push[c.a] += c.normal * spheres[c.a].inverseMassAxes * delta;
            push[c.b] -= c.normal * spheres[c.b].inverseMassAxes * delta;
        }
    }
    m_remembered.clear();
    for (const Contact& c : m_contacts)
        m_remembered.push_back({Key(c.a, c.b), c.impulse});
    std::sort(m_remembered.begin(), m_remembered.end(),
              [](const Remembered& x, const Remembered& y) { return x.key < y.key; });
}

} // namespace Host
