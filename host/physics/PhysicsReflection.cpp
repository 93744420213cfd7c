// Registration of the physics components with the reflection registry, so scene files describe them
// and Instantiate clones them (the atom templates' particles, colliders and islands).
#include "host/Reflect.h"
#include "host/physics/Physics.h"

using namespace Host;

HOST_REFLECT(Collider, "Host.Collider", Component) {
    c.Field("isTrigger", &Collider::isTrigger);
}

HOST_REFLECT(SphereCollider, "Host.SphereCollider", Collider) {
    c.Field("radius", &SphereCollider::radius);
    c.Field("center", &SphereCollider::center);
}

HOST_REFLECT(Rigidbody, "Host.Rigidbody", Component) {
    c.Field("mass", &Rigidbody::mass);
    c.Field("drag", &Rigidbody::drag);
    c.Field("angularDrag", &Rigidbody::angularDrag);
    c.Field("useGravity", &Rigidbody::useGravity);
    c.Field("isKinematic", &Rigidbody::isKinematic);
    c.Property(
        "constraints", [](const Rigidbody& b) { return int(b.constraints()); },
        [](Rigidbody& b, int constraints) { b.setConstraints(unsigned(constraints)); });
}

HOST_REFLECT(PhysicsIsland, "Host.PhysicsIsland", Component) {}
