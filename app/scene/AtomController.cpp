// One atom. Index: 1. creation and destruction  2. building  3. electron display  4. per frame and pulses
#include "app/scene/AtomController.h"

#include "app/scene/AppManager.h"
#include "app/scene/AtomManager.h"
#include "app/scene/AtomUtils.h"
#include "app/scene/NucleusMath.h"
#include "app/scene/PreferenceManager.h"
#include "app/scene/TrackedPoseDriver.h"
#include "host/Log.h"
#include "host/Reflect.h"
#include "host/Time.h"
#include "host/Transform.h"
#include "host/physics/Physics.h"
#include "host/render/MeshRenderer.h"
#include "host/ui/UIJson.h"

#include <algorithm>
#include <cmath>

// ---- 1. creation and destruction ------------------------------------------------------------------------

void AtomController::Awake() {
    AppManager::RegisterOnLocalizeListener(Host::Delegate(this, &AtomController::OnLocalize));
    // Removing the delegate before adding it keeps a single entry per event even if this atom is
    // already subscribed; a second entry for SpatialUpdate would apply the pull twice per tick.
    TrackedPoseDriver::OnUpdate -= Host::Delegate(this, &AtomController::SpatialUpdate);
    TrackedPoseDriver::OnUpdate += Host::Delegate(this, &AtomController::SpatialUpdate);
    PreferenceManager::OnElectronDisplayChanged -=
        Host::Delegate(this, &AtomController::OnElectronDisplayChanged);
    PreferenceManager::OnElectronDisplayChanged +=
        Host::Delegate(this, &AtomController::OnElectronDisplayChanged);
    sceneObject()->setLayer(Host::LayerMask::NameToLayer("Atom"));
}

void AtomController::OnDestroy() {
    AppManager::UnregisterOnLocalizeListener(Host::Delegate(this, &AtomController::OnLocalize));
    TrackedPoseDriver::OnUpdate -= Host::Delegate(this, &AtomController::SpatialUpdate);
    PreferenceManager::OnElectronDisplayChanged -=
        Host::Delegate(this, &AtomController::OnElectronDisplayChanged);
    // BuildNucleus froze this sphere, and recycling resets only its parent, velocity and activity.
    // Without lifting the constraint here, the next atom could receive it at some other index,
    // where it would stay stuck away from the centre.
    if (!m_protonBodies.empty() && m_protonBodies[0]) m_protonBodies[0]->setConstraints(Host::None);
    // One loop covers both lists although their lengths differ: two protons and three neutrons go
    // back as proton 0, neutron 0, proton 1, neutron 1, neutron 2. Empty entries, left by a failed
    // GetProton or GetNeutron or by a destroyed particle, are skipped.
    for (size_t i = 0; i < std::max(protons.size(), neutrons.size()); ++i) {
        if (i < protons.size() && protons[i]) AtomManager::RecycleProton(protons[i].get());
        if (i < neutrons.size() && neutrons[i]) AtomManager::RecycleNeutron(neutrons[i].get());
    }
    protons.clear();
    neutrons.clear();
    m_protonBodies.clear();
    m_neutronBodies.clear();
}

// ---- 2. building ----------------------------------------------------------------------------------------

void AtomController::Initialize(int number) {
    // The order matters: BuildLabel reads the texts that GetLocalizedAtomInfo puts in `info`, and
    // it calls UpdateRadius before ConfigureElectronDisplay sizes the rings or the cloud from
    // `radius`.
    atomicNumber = number;
    Kivenar::AtomUtils::GetLocalizedAtomInfo(atomicNumber, info);
    BuildNucleus();
    BuildLabel();
    ConfigureElectronDisplay();
}

void AtomController::BuildNucleus() {
    // Clamped because a negative count passed to assign below would turn into a huge unsigned
    // size.
    const int protonCount = std::max(atomicNumber, 0);
    const int neutronCount = NeutronCount(atomicNumber);
    // All four lists get their full length first, so entry i of a body list belongs to entry i of
    // its particle list. A particle that could not be made leaves a null there instead of shifting
    // the later ones.
    protons.assign(protonCount, nullptr);
    neutrons.assign(neutronCount, nullptr);
    m_protonBodies.assign(protonCount, nullptr);
    m_neutronBodies.assign(neutronCount, nullptr);
    auto place = [this](Host::Transform* particle) {
        if (!particle) return; // logged by the manager
        particle->SetParent(transform(), false);
        // Set after parenting because the position is local to the atom: a random point in the
        // unit sphere, scaled to lie within `nucleusSize` of the centre.
        particle->setLocalPosition(NucleusMath::RandomInsideUnitSphere() * nucleusSize);
    };
    // Protons and neutrons taken in turn, so the two kinds start mixed through the nucleus.
    for (int i = 0; i < std::max(protonCount, neutronCount); ++i) {
        if (i < protonCount) {
            Host::Transform* proton = AtomManager::GetProton();
            place(proton);
            protons[i] = proton;
            m_protonBodies[i] = proton ? proton->GetComponent<Host::Rigidbody>() : nullptr;
        }
        if (i < neutronCount) {
            Host::Transform* neutron = AtomManager::GetNeutron();
            place(neutron);
            neutrons[i] = neutron;
            m_neutronBodies[i] = neutron ? neutron->GetComponent<Host::Rigidbody>() : nullptr;
        }
    }
    // Proton 0 anchors the nucleus at the centre.
    if (protonCount > 0 && protons[0]) {
        // Replaces the random start position given by `place`. At offset zero the pull on this
        // proton is zero too, and the freeze keeps collisions with its neighbours from moving it.
        // OnDestroy has to undo the freeze.
        protons[0]->setLocalPosition({0, 0, 0});
        if (m_protonBodies[0]) m_protonBodies[0]->setConstraints(Host::FreezeAll);
    }
}

void AtomController::BuildLabel() {
    if (!labelTemplate) {
        Host::Log::Warning("AtomController: '" + sceneObject()->name() + "' has no label template");
    } else {
        Host::SceneObject* clone = Host::Instantiate(labelTemplate.get(), sceneObject(), true);
        label = clone->GetComponentInChildren<Kivenar::LabelController>(true);
        if (!label)
            Host::Log::Warning("AtomController: the label template of '" + sceneObject()->name() +
                               "' holds no LabelController");
    }
    if (label) {
        label->SetAtomController(this);
        label->SetLabelText(info[Kivenar::AtomUtils::INDEX_NAME]);
        label->SetWikiButtonUrl(info[Kivenar::AtomUtils::INDEX_URL]);
    }
    // Runs with or without a label, since the rings and the cloud also depend on `radius`; it
    // comes before the label height, which is measured from that radius.
    UpdateRadius();
    if (label) label->SetLabelHeight(radius + LABEL_OFFSET);
}

// ---- 3. electron display --------------------------------------------------------------------------------

void AtomController::OnElectronDisplayChanged() {
    ConfigureElectronDisplay();
}

void AtomController::ConfigureElectronDisplay() {
    // BuildRings appends to `orbitalObjects`, so without this step each change of display mode
    // would add another set of rings to the old one.
    ClearElectronDisplay();
    if (PreferenceManager::electronDisplay == ElectronDisplay::Bohr)
        BuildRings();
    else
        BuildCloud();
}

void AtomController::ClearElectronDisplay() {
    // Hidden at once so old and new never show together; deleted at the end of the frame.
    auto discard = [](const Host::Ref<Host::SceneObject>& object) {
        if (!object) return;
        object->SetActive(false);
        Host::Destroy(object.get());
    };
    // Rings and cloud are both discarded without asking which mode built them; the kind not in use
    // is simply an empty list or a null reference.
    for (const auto& ring : orbitalObjects)
        discard(ring);
    orbitalObjects.clear();
    discard(electronCloudObject);
    // Reset here because BuildCloud may return early, or BuildRings may run instead, and the
    // reference would then still point at an object about to be deleted.
    electronCloudObject = nullptr;
}

void AtomController::BuildRings() {
    if (!orbitalTemplate) {
        Host::Log::Warning("AtomController: '" + sceneObject()->name() + "' has no orbital template");
        return;
    }
    for (size_t i = 0; i < orbitals.size(); ++i) {
        const float shell = static_cast<float>(i);
        Host::SceneObject* ring = Host::Instantiate(orbitalTemplate.get(), sceneObject(), true);
        ring->setName("Orbital " + std::to_string(i + 1));
        // The scale works as a diameter: twice the nucleus radius plus INITIAL_ORBITAL for the
        // innermost ring, and ORBITAL_SPAN more for each further shell. The material's "_Scale"
        // below grows alongside: 1.0 for shell 0, 1.6 for shell 1, 2.2 for shell 2.
        const float scale = shell * ORBITAL_SPAN + 2 * radius + INITIAL_ORBITAL;
        ring->transform()->setLocalScale({scale, scale, scale});
        auto* renderer = ring->GetComponentInChildren<Host::MeshRenderer>(true);
        // A ring without a renderer or material is still kept and listed, only without its
        // "_Scale".
        if (auto material = renderer ? renderer->material() : nullptr)
            material->SetFloat("_Scale", shell * 0.6f + 1.0f);
        orbitalObjects.emplace_back(ring);
    }
}

void AtomController::BuildCloud() {
    if (!electronCloudTemplate) {
        Host::Log::Warning("AtomController: '" + sceneObject()->name() + "' has no electron cloud template");
        return;
    }
    Host::SceneObject* cloud = Host::Instantiate(electronCloudTemplate.get(), sceneObject(), true);
    cloud->setName("Electron Cloud");
    // The sphere encloses the drawn cloud: the outer shell's electrons spread well beyond its ring.
    const int outer = std::max(ShellCount() - 1, 0);
    // With no shells the index falls back to 0 rather than -1. Because the mesh has radius 1, the
    // scale is the sphere's radius: an outer path radius of 0.3 gives 0.6.
    electronCloudSize = CLOUD_ENCLOSURE * ElectronPathRadius(radius, outer);
    cloud->transform()->setLocalScale({electronCloudSize, electronCloudSize, electronCloudSize});
    electronCloudObject = cloud;
}

void AtomController::OnLocalize() {
    // The texts are refreshed even without a label. Awake subscribes before Initialize runs, so a
    // language change can arrive while there is no label yet.
    Kivenar::AtomUtils::GetLocalizedAtomInfo(atomicNumber, info);
    if (!label) return;
    label->SetLabelText(info[Kivenar::AtomUtils::INDEX_NAME]);
    label->SetWikiButtonUrl(info[Kivenar::AtomUtils::INDEX_URL]);
}

// ---- 4. per frame and pulses ----------------------------------------------------------------------------

void AtomController::Pull(const std::vector<Host::Ref<Host::Rigidbody>>& bodies, const Host::Vector3& centre,
                          float factor) {
    // Particles not built yet (before Initialize) or gone are skipped.
    Host::Transform* atom = transform();
    for (size_t i = 0; i < bodies.size(); ++i) {
        Host::Rigidbody* body = bodies[i].get();
        if (!body) continue;
        Host::Transform* particle = body->transform();
        // A particle of this atom is offset from the centre by its local position: no need to build
        // its world matrix, which the physics step has just made stale.
        const Host::Vector3 offset = particle->parent() == atom
                                         ? atom->TransformVector(particle->localPosition())
                                         : particle->position() - centre;
        // The force is proportional to the offset, like a spring: a particle at the centre feels
        // nothing, and one twice as far out is pulled twice as hard. It points inwards only
        // because `factor` is negative.
        body->AddForce(offset * factor);
    }
}

void AtomController::SpatialUpdate() {
    if (Host::Time::timeScale > 0) {
        const Host::Vector3 centre = transform()->position();
        // With `attractionForce` -100, a frame time of 0.02 and a time scale of 1, the factor is
        // -2, so a particle 0.05 from the centre is pulled inwards with a force of 0.1.
        const float factor = attractionForce * Host::Time::deltaTime * Host::Time::timeScale;
        Pull(m_protonBodies, centre, factor);
        Pull(m_neutronBodies, centre, factor);
    }
    // Outside the pause check, so the atom keeps the identity rotation (w comes first) even while
    // the animation is stopped. It is set again on every tick because a turning parent would
    // otherwise turn the atom with it.
    transform()->setRotation(Host::Quaternion(1, 0, 0, 0));
}

void AtomController::Push(const Host::Ref<Host::Rigidbody>& body, const Host::Vector3& centre, float scale) {
    if (!body) return;
    const Host::Vector3 v = body->transform()->position() - centre;
    // The outward direction is turned towards a random one, so particles do not all fly off along
    // exact radii.
    const Host::Vector3 turned =
        NucleusMath::RotateTowards(v, NucleusMath::RandomInsideUnitSphere(), 0.5f, 0.5f);
    const float length = glm::length(turned);
    if (length <= 0) return; // the anchored proton at the centre has no direction to go
    // Only the direction of `turned` is used; the strength comes from the original distance. A
    // particle exactly at the centre therefore gets zero force even if the turn gave it a
    // direction.
    body->AddForce(turned / length * glm::length(v) * scale);
}

void AtomController::Pulse(float force) {
    // The wait must be strictly longer than two seconds: after a pulse at 10.0 a tap at 11.5 is
    // ignored and one at 12.1 works. As `lastPulseSeconds` starts at 0, taps in the first two
    // seconds of game time are ignored too. Hydrogen is left out because its one proton is the
    // frozen one.
    if (!(Host::Time::timeScale > 0) || !(Host::Time::time - lastPulseSeconds > PULSE_REFRACTORY_SECONDS) ||
        atomicNumber == 1)
        return;
    const Host::Vector3 centre = transform()->position();
    // Proton 1 serves as the measure of the nucleus's current size; proton 0 sits at the centre
    // and would give zero.
    const float d = protons.size() > 1 && protons[1] ? glm::length(protons[1]->position() - centre) : 0.0f;
    // Dividing by about the nucleus's diameter makes the push relative to its size: with d = 0.1,
    // m is 0.2 and a particle at 0.1 gets half of `force`. The floor of 0.1 prevents a division by
    // zero when d is 0 and softens the push on tiny nuclei: with d = 0.03 a particle at 0.03 gets
    // 0.3 of `force`.
    const float m = std::max(2 * d, 0.1f);
    for (size_t i = 0; i < std::max(m_protonBodies.size(), m_neutronBodies.size()); ++i) {
        if (i < m_protonBodies.size()) Push(m_protonBodies[i], centre, force / m);
        if (i < m_neutronBodies.size()) Push(m_neutronBodies[i], centre, force / m);
    }
    // Recorded only for a pulse that was carried out, so ignored taps do not prolong the wait.
    lastPulseSeconds = Host::Time::time;
    AppManager::VibrateSubtle();
}

HOST_REFLECT(AtomController, "AtomController", Host::Component) {
    c.Field("atomicNumber", &AtomController::atomicNumber);
    c.Field("radius", &AtomController::radius);
    c.Field("orbitals", &AtomController::orbitals);
    c.Field("orbitalTemplate", &AtomController::orbitalTemplate);
    c.Field("electronCloudTemplate", &AtomController::electronCloudTemplate);
    c.Field("labelTemplate", &AtomController::labelTemplate);
    c.Field("nucleusSize", &AtomController::nucleusSize);
    c.Property(
        "icon", [](const AtomController& a) { return a.icon; },
        [](AtomController& a, std::shared_ptr<Host::Sprite> icon) { a.icon = std::move(icon); });
    // The label, the cloud and its size are made anew by the build steps, and the last pulse time
    // is set by Pulse, so these are run-time state rather than scene data.
    c.Field("label", &AtomController::label, Host::Reflect::NotStored);
    c.Field("electronCloudObject", &AtomController::electronCloudObject, Host::Reflect::NotStored);
    c.Field("electronCloudSize", &AtomController::electronCloudSize, Host::Reflect::NotStored);
    c.Field("attractionForce", &AtomController::attractionForce, Host::Reflect::NotStored);
    c.Field("lastPulseSeconds", &AtomController::lastPulseSeconds, Host::Reflect::NotStored);
    c.Method("Initialize", &AtomController::Initialize);
    c.Method("Pulse", &AtomController::Pulse);
}
