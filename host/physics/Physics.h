#pragma once
// Physics on Bullet: rigid bodies, sphere colliders, ray casts and overlap queries.
//
// Bodies simulate in a physics world: the default one in world space, or the one of the nearest
// ancestor carrying a PhysicsIsland, in that island's local space. An island moves rigidly with its
// object (a nucleus follows its atom), and islands step independently. The default world runs Bullet's
// whole pipeline; islands, which hold spheres only, run a lean sphere solver with the same contact
// model (frictionless, inelastic, penetration pushed out without adding velocity) and the same
// sleeping rules. Every world is scaled up (PhysicsWorld::kScale) because Bullet's contact margins
// assume bodies of about a unit, while this app's particles measure about a hundredth of one. Worlds
// step on Loop::OnPhysicsStep (fixed 0.02 s steps of scaled time): transforms moved by code teleport
// their bodies first; simulated bodies write their poses back after.

#include "host/Component.h"
#include "host/Math.h"
#include "host/physics/Layers.h"

#include <memory>
#include <vector>

namespace Host {

class Rigidbody;
class Collider;
class PhysicsWorld;

enum class ForceMode { Force = 0, Acceleration = 5, Impulse = 1, VelocityChange = 2 };

enum RigidbodyConstraints : unsigned {
    None = 0,
    FreezePositionX = 2,
    FreezePositionY = 4,
    FreezePositionZ = 8,
    FreezeRotationX = 16,
    FreezeRotationY = 32,
    FreezeRotationZ = 64,
    FreezePosition = 14,
    FreezeRotation = 112,
    FreezeAll = 126,
};

struct RaycastHit {
    Collider* collider = nullptr;
    Rigidbody* rigidbody = nullptr;
    Vector3 point{0, 0, 0};
    Vector3 normal{0, 0, 0};
    float distance = 0;
    Transform* transform() const;
};

// A simple sphere collider; with a Rigidbody on the same object it moves with the body, without one
// it is static.
class Collider : public Component {
public:
    bool isTrigger = false;
    Collider();
    ~Collider() override;
    Rigidbody* attachedRigidbody() const;
    void OnEnable() override;
    void OnDisable() override;
    void OnTransformParentChanged() override;
    void OnDestroy() override;

protected:
    friend class PhysicsWorld;
    friend class Rigidbody;
    virtual float WorldRadius() const = 0;
    struct Data;
    std::unique_ptr<Data> m_data;
};

class SphereCollider : public Collider {
public:
    float radius = 0.5f;
    Vector3 center{0, 0, 0};

protected:
    float WorldRadius() const override;
};

class Rigidbody : public Component {
public:
    Rigidbody();
    ~Rigidbody() override;
    // Mass, drag and gravity take effect at the next step; isKinematic when the body is enabled.
    float mass = 1;
    float drag = 0; // linear damping per second
    float angularDrag = 0.05f;
    bool useGravity = true;
    bool isKinematic = false;

    unsigned constraints() const { return m_constraints; }
    void setConstraints(unsigned constraints);
    Vector3 velocity() const;
    void setVelocity(const Vector3& v);
    Vector3 angularVelocity() const;
    void setAngularVelocity(const Vector3& w);
    // Force in world space. Force and Acceleration act over the fixed step when added in FixedUpdate,
    // else over the frame they were added in (applied at the next step); the others act at once.
    void AddForce(const Vector3& force, ForceMode mode = ForceMode::Force);
    // Puts the body to sleep (no motion until woken by a force or contact) / wakes it.
    void Sleep();
    void WakeUp();
    bool IsSleeping() const;

    void OnEnable() override;
    void OnDisable() override;
    void OnTransformParentChanged() override;
    void OnDestroy() override;

private:
    friend class PhysicsWorld;
    friend class Collider;
    void ApplySettings(); // the fields into the body: mass, constraints, gravity off
    void Rebuild();       // re-enters its world (after its collider changed)
    unsigned m_constraints = None;
    struct Data;
    std::unique_ptr<Data> m_data;
};

// Marks an object whose subtree simulates in a world of its own, in the object's local space.
class PhysicsIsland : public Component {
public:
    PhysicsIsland();
    ~PhysicsIsland() override;
    PhysicsWorld& world();
    void OnDestroy() override;

private:
    std::unique_ptr<PhysicsWorld> m_world;
};

class Physics {
public:
    static inline Vector3 gravity{0, -9.81f, 0};
    // The nearest hit along the ray within maxDistance on the masked layers (triggers ignored).
    static bool Raycast(const Ray& ray, RaycastHit& hit, float maxDistance = 1e30f,
                        unsigned layerMask = LayerMask::kDefaultRaycastLayers);
    static std::vector<RaycastHit> RaycastAll(const Ray& ray, float maxDistance = 1e30f,
                                              unsigned layerMask = LayerMask::kDefaultRaycastLayers);
    // Colliders whose sphere overlaps the given world sphere.
    static std::vector<Collider*> OverlapSphere(const Vector3& center, float radius,
                                                unsigned layerMask = LayerMask::kAll);
    // Steps every world by dt scaled seconds (the loop does this; tests may call it).
    static void Step(float dt);
    // Number of worlds with at least one body (the default world and the islands).
    static int WorldCount();
};

} // namespace Host
