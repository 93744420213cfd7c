#pragma once
// One atom in the room: the component on the root of each element's atom template and of every atom
// cloned from it.
//
// It builds its nucleus from pooled proton and neutron spheres held together by a pull towards the
// centre (simulated in the atom's own physics island), its Bohr orbit rings or its quantum electron
// cloud, and its label; a tap pulses the nucleus outwards. The electrons themselves are drawn by the
// electron computer from the shell data.
//
// Lifecycle: at creation it subscribes (localize listeners, the scene tick, the display mode) and
// joins the "Atom" layer; Initialize builds it once; a display-mode change rebuilds rings or cloud, a
// localize event its texts; at destruction it unsubscribes and returns its particles to the pools in
// index order (rings, cloud and label go with it). Main thread only.

#include "app/scene/AtomShellData.h"
#include "app/scene/LabelController.h"
#include "host/Component.h"
#include "host/Object.h"
#include "host/ui/Graphic.h"

#include <array>
#include <memory>
#include <string>
#include <vector>

namespace Host {
class Rigidbody;
class Transform;
} // namespace Host

class AtomController : public Host::Component, public AtomShellData {
public:
    // Least scaled game time between two pulses.
    static constexpr float PULSE_REFRACTORY_SECONDS = 2;
    // Label height above the nucleus surface.
    static constexpr float LABEL_OFFSET = 0.05f;
    // Radius of the quantum cloud's sphere (a mesh of radius 1) in outer-shell path radii: it holds
    // about nineteen in twenty of the drawn places.
    static constexpr float CLOUD_ENCLOSURE = 2.0f;

    // The atom's label, cloned from labelTemplate at initialization.
    Host::Ref<Kivenar::LabelController> label;
    // One Bohr ring; its renderer's material has the float "_Scale" (scene editor).
    Host::Ref<Host::SceneObject> orbitalTemplate;
    // The quantum cloud (scene editor).
    Host::Ref<Host::SceneObject> electronCloudTemplate;
    // The label; holds a LabelController in itself or a child (scene editor).
    Host::Ref<Host::SceneObject> labelTemplate;
    // Radius of the sphere in which the particles start (scene editor).
    float nucleusSize = 0;
    // The element's picture in the picker (scene editor).
    std::shared_ptr<Host::Sprite> icon;

    // The pooled particles in use: atomicNumber protons and the element's neutrons (NeutronCount).
    std::vector<Host::Ref<Host::Transform>> protons;
    std::vector<Host::Ref<Host::Transform>> neutrons;
    // The Bohr rings in use, innermost first, and the cloud in use.
    std::vector<Host::Ref<Host::SceneObject>> orbitalObjects;
    Host::Ref<Host::SceneObject> electronCloudObject;
    // The element's texts, indexed by Kivenar::AtomUtils::INDEX_NAME ... INDEX_SYMBOL.
    std::array<std::string, 4> info;
    float electronCloudSize = 0;
    // Pull factor towards the centre (negative: a pull).
    float attractionForce = -100;
    // Scaled game time of the last pulse.
    float lastPulseSeconds = 0;

    // Builds the atom of element `atomicNumber`: nucleus from the pools, label, rings or cloud. Once,
    // right after cloning the template.
    void Initialize(int atomicNumber);
    // The tap reaction: pushes the nucleus particles outwards with `force`. Nothing while the
    // animation is paused, within PULSE_REFRACTORY_SECONDS of scaled time of the last pulse, or for
    // hydrogen.
    void Pulse(float force);
    // The per-frame pull towards the centre (while the animation runs); keeps the atom unrotated.
    void SpatialUpdate();
    void OnElectronDisplayChanged();
    // Destroys the rings or cloud in use and builds those of the current display mode.
    void ConfigureElectronDisplay();
    // Refreshes the texts and the label for the current language.
    void OnLocalize();

    void Awake() override;
    void OnDestroy() override;

private:
    void BuildNucleus();
    void BuildLabel();
    void ClearElectronDisplay();
    void BuildRings();
    void BuildCloud();
    void Pull(const std::vector<Host::Ref<Host::Rigidbody>>& bodies, const Host::Vector3& centre,
              float factor);
    void Push(const Host::Ref<Host::Rigidbody>& body, const Host::Vector3& centre, float scale);
    // The particles' rigid bodies, index for index.
    std::vector<Host::Ref<Host::Rigidbody>> m_protonBodies;
    std::vector<Host::Ref<Host::Rigidbody>> m_neutronBodies;
};
