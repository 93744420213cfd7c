/*
 * Builds the objects a test needs around an atom, in a fixed order: the compute backend is chosen
 * first, then come the detached ring, cloud and label templates, then the live camera, manager and
 * computer. Template makes an atom template that points at those shared parts, and Place clones it
 * into a standing atom. Placed atoms are listed in the static AtomManager::atoms, which is where
 * the app code and the tests look them up. A test normally creates one AtomScene and calls Place
 * for its atoms.
 */
#pragma once
// A small atom scene for tests: particle, ring, cloud and label templates, an atom manager with its
// pools, the electron computer on a chosen backend, and atom templates of any shell occupancy.
// Atoms are placed as the placement does it: cloned, initialized, listed and registered.

#include "app/AppTestSupport.h"
#include "app/scene/AtomComputer.h"
#include "app/scene/AtomController.h"
#include "app/scene/AtomManager.h"
#include "app/scene/LabelController.h"
#include "app/scene/TrackedPoseDriver.h"
#include "host/Transform.h"
#include "host/gpu/ComputeBackend.h"
#include "host/physics/Physics.h"
#include "host/render/MeshRenderer.h"
#include "host/ui/Canvas.h"
#include "host/ui/Graphic.h"
#include "services/text/TextGraphic.h"

#include <string>
#include <vector>

namespace AtomTest {

inline Host::SceneObject* ParticleTemplate(const char* name) {
    Host::SceneObject* t = Host::SceneObject::CreateDetached(name);
    t->AddComponent<Host::SphereCollider>()->radius = 0.013f;
    auto* body = t->AddComponent<Host::Rigidbody>();
    body->mass = 0.1f;
    // Strong drag and no gravity keep a particle from falling or coasting away, so what moves it
    // is the force applied to it.
    body->drag = 30;
    body->useGravity = false;
    return t;
}

struct AtomScene {
    // The member initializers run before the constructor body, so both particle templates exist
    // before the backend is selected.
    Host::SceneObject* protonTemplate = ParticleTemplate("Proton");
    Host::SceneObject* neutronTemplate = ParticleTemplate("Neutron");
    Host::SceneObject* ringTemplate = nullptr;
    Host::SceneObject* cloudTemplate = nullptr;
    Host::SceneObject* labelTemplate = nullptr;
    // The ring template's renderer gets this same object, so a test can reach the template's
    // material through this pointer.
    std::shared_ptr<Host::Material> ringMaterial = std::make_shared<Host::Material>();
    AtomManager* manager = nullptr;
    // Stays null when the scene is built with withComputer set to false.
    AtomComputer* computer = nullptr;
    // The AR camera, whose pose driver raises the scene tick every frame.
    Host::SceneObject* camera = nullptr;

    explicit AtomScene(Host::ComputeBackend::Kind backend = Host::ComputeBackend::Cpu,
                       bool withComputer = true) {
        // Must come before the AtomComputer is added further down, so that the component starts
        // with the requested backend already chosen.
        Host::ComputeBackend::Select(backend);
        ringTemplate = Host::SceneObject::CreateDetached("Orbital");
        // The torus has y as its axis; a quarter turn about x brings that axis onto z, so the ring
        // lies in the x-y plane.
        ringTemplate->transform()->setLocalEulerAngles({90, 0, 0});
        auto* ring = ringTemplate->AddComponent<Host::MeshRenderer>();
        ring->mesh = Host::Mesh::Torus(0.5f, 0.006f, 24, 4);
        ringMaterial->SetFloat("_Scale", 1.0f);
        ring->setSharedMaterial(ringMaterial);
        cloudTemplate = Host::SceneObject::CreateDetached("Cloud");
        cloudTemplate->AddComponent<Host::MeshRenderer>()->mesh = Host::Mesh::Sphere(8, 1.0f);
        labelTemplate = Host::SceneObject::CreateDetached("Atom Label");
        Host::SceneObject* canvas = Host::SceneObject::Create("Canvas", labelTemplate, true);
        auto* c = canvas->AddComponent<Host::Canvas>();
        c->renderMode = Host::RenderMode::WorldSpace;
        auto* label = labelTemplate->AddComponent<Kivenar::LabelController>();
        label->worldCanvas = c;
        label->labelText =
            Host::SceneObject::Create("Name", canvas, true)->AddComponent<Services::Text::TextGraphic>();
        // The buttons show once the atom is placed.
        Host::SceneObject* remove = Host::SceneObject::Create("Remove", canvas, true);
        remove->AddComponent<Host::Image>();
        label->removeButton = remove->AddComponent<Host::Button>();
        remove->SetActive(false);
        Host::SceneObject* wiki = Host::SceneObject::Create("Wiki", canvas, true);
        wiki->AddComponent<Host::Image>();
        label->wikiButton = wiki->AddComponent<URLButton>();
        wiki->SetActive(false);

        camera = Host::SceneObject::Create("AR Camera");
        camera->AddComponent<TrackedPoseDriver>();
        Host::SceneObject* m = Host::SceneObject::Create("Atom Manager");
        // Kept inactive while the component is added and its templates are assigned; activating it
        // last means it comes alive with both fields set.
        m->SetActive(false);
        manager = m->AddComponent<AtomManager>();
        manager->protonTemplate = protonTemplate;
        manager->neutronTemplate = neutronTemplate;
        m->SetActive(true);
        if (withComputer) {
            Host::SceneObject* e = Host::SceneObject::Create("Atom Computer");
            // The same order as for the manager: mesh and material are in place before the object
            // becomes active.
            e->SetActive(false);
            computer = e->AddComponent<AtomComputer>();
            computer->particleMesh = Host::Mesh::Sphere(8);
            computer->electronMaterial = std::make_shared<Host::Material>();
            e->SetActive(true);
        }
    }

    // An atom template named "<z>-<name>" with the given shells, as the template store holds them.
    AtomController* Template(int z, std::vector<int> shells, const std::string& name = "Element") {
        Host::SceneObject* t = Host::SceneObject::CreateDetached(std::to_string(z) + "-" + name);
        auto* atom = t->AddComponent<AtomController>();
        atom->atomicNumber = z;
        atom->orbitals = std::move(shells);
        // Follows from the atomic number, about 0.0363 for carbon, so a test gives just the number
        // and the shells.
        atom->nucleusSize = AtomShellData::NucleusRadius(z);
        atom->orbitalTemplate = ringTemplate;
        atom->electronCloudTemplate = cloudTemplate;
        atom->labelTemplate = labelTemplate;
        // The collider has exactly the nucleus radius, so it must be added after nucleusSize is
        // set.
        t->AddComponent<Host::SphereCollider>()->radius = atom->nucleusSize;
        t->AddComponent<Host::PhysicsIsland>();
        return atom;
    }

    // A standing atom cloned from `atomTemplate` at `position`, built and registered.
    AtomController* Place(AtomController* atomTemplate, Host::Vector3 position = {0, 0, 1}) {
        // The template itself is left alone, so one template can be placed several times.
        AtomController* atom = Host::Instantiate(atomTemplate);
        atom->transform()->setPosition(position);
        // Listed before Initialize runs, so code that walks the list while the atom is being built
        // already finds it.
        AtomManager::atoms.emplace_back(atom);
        atom->Initialize(atomTemplate->atomicNumber);
        // Comes last because the atom has its number and shells built by then. The call is static
        // and is also made in a scene without a computer.
        AtomComputer::Add(atom);
        return atom;
    }
    // Makes a fresh template on every call; to place several clones of one template, call Template
    // once and use the other overload.
    AtomController* Place(int z, std::vector<int> shells, Host::Vector3 position = {0, 0, 1}) {
        return Place(Template(z, std::move(shells)), position);
    }
};

// The shell occupancy of element 118.
inline std::vector<int> OganessonShells() {
    // Seven shells that add up to 118: 2 + 8 + 18 + 32 + 32 + 18 + 8.
    return {2, 8, 18, 32, 32, 18, 8};
}

} // namespace AtomTest
