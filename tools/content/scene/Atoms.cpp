// The atom registry with its particle pools, and the electron computer beside it.
#include "tools/content/scene/Authoring.h"
#include "tools/content/scene/Parts.h"

#include "app/scene/AtomComputer.h"
#include "app/scene/AtomManager.h"
#include "host/Scene.h"
#include "host/physics/Physics.h"
#include "host/render/MeshRenderer.h"
#include "host/render/RenderJson.h"

namespace AtomRoomContent {

namespace {
using Host::SceneObject;

std::shared_ptr<Host::Material> MaterialOf(const nlohmann::json& description) {
    return description.get<std::shared_ptr<Host::Material>>();
}

// Radius of a nucleus sphere: small enough that even the heaviest nuclei, with all their neutrons,
// settle inside the path of their innermost electrons.
constexpr float PARTICLE_RADIUS = 0.013f;

// A nucleus sphere: the tuned body of the nucleus physics, drawn lit in its particle's colour.
SceneObject* ParticleTemplate(const char* name, Host::Color colour) {
    SceneObject* particle = SceneObject::CreateDetached(name);
    particle->setLayer(kAtomLayer);
    particle->AddComponent<Host::SphereCollider>()->radius = PARTICLE_RADIUS;
    auto* body = particle->AddComponent<Host::Rigidbody>();
    body->mass = 0.1f;
    body->drag = 30;
    body->useGravity = false;
    // Drawn as a ray-cast sphere on a camera-facing quad: two triangles a particle instead of a
    // mesh sphere's 144, so a room of heavy nuclei stays cheap to draw.
    auto* renderer = particle->AddComponent<Host::MeshRenderer>();
    renderer->mesh = Host::PrimitiveMesh({{"primitive", "SphereImpostor"}, {"radius", PARTICLE_RADIUS}});
    renderer->setSharedMaterial(MaterialOf(
        {{"name", name},
         {"shader", "SphereImpostor"},
         {"properties", {{"_Color", {colour.r, colour.g, colour.b, 1.0f}}, {"_Glossiness", 0.6f}}}}));
    return particle;
}
} // namespace

void BuildAtoms() {
    SceneObject* atoms = Root("Atoms");
    auto* manager = atoms->AddComponent<AtomManager>();
    // New atoms hang from the AR camera while they are placed.
    if (SceneObject* camera = Host::Scene::Active().Find("AR Session Origin/AR Camera"))
        manager->arTransform = camera->transform();
    manager->protonTemplate = ParticleTemplate("Proton", {0.86f, 0.24f, 0.22f, 1});
    manager->neutronTemplate = ParticleTemplate("Neutron", {0.55f, 0.60f, 0.68f, 1});
    auto* computer = atoms->AddComponent<AtomComputer>();
    // Ray-cast quads: the quantum afterglow draws tens of thousands of electrons in one call.
    computer->particleMesh = Host::PrimitiveMesh({{"primitive", "SphereImpostor"}, {"radius", 0.5f}});
    computer->electronMaterial = MaterialOf({{"name", "Electron"}, {"shader", "ElectronImpostor"}});
}

} // namespace AtomRoomContent
