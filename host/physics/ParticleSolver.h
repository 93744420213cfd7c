#pragma once
// Host internals: contacts between spheres, for worlds that hold nothing but spheres (the islands).
//
// It solves what a general rigid-body pipeline would for frictionless, inelastic spheres, without its
// per-pair bookkeeping: pairs come from one sorted sweep, contact normals pass through both centres (so
// contacts never turn a sphere), velocities are solved by sequential impulses warm-started from the
// previous step, and penetration is undone by a separate push that adds no velocity (a pulled ball
// rests without trembling). Units are the caller's (the worlds pass their scaled ones).

#include "host/Math.h"

#include <vector>

namespace Host {

class ParticleSolver {
public:
    struct Sphere {
        Vector3 position{0, 0, 0};
        Vector3 velocity{0, 0, 0};  // in: before contacts; out: after
        Vector3 inverseMassAxes{0}; // inverse mass per axis (0 on frozen axes and for static spheres)
        float radius = 0;
        bool moves = false;    // an awake dynamic sphere: solved and joins islands
        bool responds = true;  // false for triggers and spheres without a collider
        bool sleeping = false; // a dynamic sphere asleep: joins islands, otherwise stays put
    };

    struct Settings {
        int iterations = 4;
        float erp = 0.2f;               // share of a penetration pushed out per step
        float warmstart = 0.85f;        // share of the last step's impulse applied up front
        float breakingDistance = 0.02f; // gap up to which a touching pair stays in contact
    };

    Settings settings;

    // Finds the near pairs of `spheres` (in the caller's order, which must stay stable between steps
    // unless Forget is called). Call before Islands and Solve.
    void FindPairs(const std::vector<Sphere>& spheres);
    // Groups of spheres in touch (moving or sleeping, responding ones only); island[i] is sphere i's
    // group, -1 for spheres that join none. Valid after FindPairs.
    const std::vector<int>& Islands(const std::vector<Sphere>& spheres);
    // Solves the contacts of the pairs found: changes velocities, and gives each sphere the push
    // velocity that undoes its penetration this step (to be integrated like a velocity, then dropped).
    void Solve(std::vector<Sphere>& spheres, float dt, std::vector<Vector3>& push);
    // Drops the contact memory (the spheres changed: added, removed or reordered).
    void Forget();

    int ContactCount() const { return static_cast<int>(m_contacts.size()); }

private:
    struct Pair {
        int a, b;
        float gap;      // centre distance minus both radii; negative when they overlap
        Vector3 normal; // from b to a
    };
    struct Contact {
        int a, b;
        Vector3 normal;
        float jacobian; // inverse of the pair's effective inverse mass
        float target;   // relative normal velocity the contact allows (closing a gap)
        float pushTarget;
        float impulse = 0;
        float pushImpulse = 0;
    };
    struct Remembered {
        int b;
        float impulse;
    };
    void Sort(const std::vector<Sphere>& spheres);
    void AddPair(const std::vector<Sphere>& spheres, int i, int j);
    void Build(const std::vector<Sphere>& spheres, float dt);
    const Remembered* Recall(int a, int b) const;
    void Remember(int count);
    int Find(int i);

    std::vector<int> m_order; // sphere indices sorted by x, kept between steps (nearly sorted already)
    std::vector<float> m_x, m_y, m_z, m_r; // centre and radius of each, in that order
    std::vector<int> m_near;
    std::vector<Pair> m_pairs;
    std::vector<Contact> m_contacts;
    // Last step's impulses grouped by the lower index: sphere a's are m_remembered[m_start[a] ..
    // m_start[a + 1]).
    std::vector<Remembered> m_remembered;
    std::vector<int> m_start;
    std::vector<int> m_next;
    std::vector<Vector3> m_velocity; // the hot loop's copies of the spheres' velocities and masses
    std::vector<Vector3> m_axes;
    std::vector<int> m_parent;
    std::vector<int> m_island;
};

} // namespace Host
