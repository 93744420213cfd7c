/*
 * Creates ready-made scene objects whose meshes and default material are built on first use and
 * then shared. Create asks SharedMesh and DefaultMaterial for them, so changing either changes
 * every object still using it.
 */
#include "host/render/Primitives.h"

#include "host/World.h"
#include "host/render/MeshRenderer.h"

namespace Host {

namespace {
struct Shared {
    // One slot per PrimitiveType, indexed by its value; a new kind needs a larger array and a case
    // in SharedMesh.
    std::shared_ptr<Mesh> meshes[4];
    std::shared_ptr<Material> material;
};
Shared& TheShared() {
    static Shared shared;
    return shared;
}
// Drops only these references; objects still holding a mesh or the material keep it alive.
WorldReset resetPrimitives{"Host.Primitives", [] { TheShared() = Shared{}; }};
} // namespace

std::shared_ptr<Mesh> Primitives::SharedMesh(PrimitiveType type) {
    auto& slot = TheShared().meshes[int(type)];
    if (!slot) {
        switch (type) {
        case PrimitiveType::Sphere:
            slot = Mesh::Sphere();
            break;
        case PrimitiveType::Cube:
            slot = Mesh::Cube();
            break;
        case PrimitiveType::Quad:
            slot = Mesh::Quad();
            break;
        case PrimitiveType::Plane:
            slot = Mesh::Plane();
            break;
        }
    }
    return slot;
}

std::shared_ptr<Material> Primitives::DefaultMaterial() {
    auto& m = TheShared().material;
    if (!m) {
        m = std::make_shared<Material>("Standard");
        m->name = "Default-Material";
    }
    return m;
}

SceneObject* Primitives::Create(PrimitiveType type, std::string name, SceneObject* parent) {
    SceneObject* object = SceneObject::Create(std::move(name), parent);
    auto* renderer = object->AddComponent<MeshRenderer>();
    renderer->mesh = SharedMesh(type);
    renderer->setSharedMaterial(DefaultMaterial());
    return object;
}

} // namespace Host
