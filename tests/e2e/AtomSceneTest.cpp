// The atom scene end to end, headless: the app's scene and the atom templates from the content folder.
// Atoms are placed as the app places them (the atom manager's Add while the camera moves, then the
// placing tap's StopPlacingAtom) and removed through their labels.
#include "E2eApp.h"
#include "app/AppTestSupport.h"
#include "app/scene/AtomComputer.h"
#include "app/scene/AtomController.h"
#include "app/scene/AtomManager.h"
#include "app/scene/LabelController.h"
#include "app/scene/PreferenceManager.h"
#include "app/scene/TrackedPoseDriver.h"
#include "host/Loop.h"
#include "host/Resources.h"
#include "host/Scene.h"
#include "host/SceneFile.h"
#include "host/Transform.h"
#include "host/physics/Physics.h"
#include "host/render/Camera.h"
#include "host/render/Graphics.h"
#include "host/render/RenderPipeline.h"
#include "host/ui/RectTransform.h"
#include "services/java/plugins/PkConnectivityPlugin.h"

// The headless demo's placement, tested as the demo runs it.
#include "apps/atomroom/DemoAtoms.cpp"

#include <gtest/gtest.h>

#include <algorithm>

namespace {

// The ring mesh's radius before scaling, and half the ring's thickness: an electron runs on the ring's
// inner edge.
constexpr float RING_MESH_RADIUS = 0.5f;
constexpr float HALF_RING_THICKNESS = 0.00125f;

class AtomSceneEndToEnd : public ::testing::Test {
protected:
    void SetUp() override {
        Services::Java::PkConnectivityPlugin::SetAvailabilityOverride(true);
        for (const char* file : {"scenes/AtomTemplates.json", "scenes/Main.json"}) {
            auto path = Host::Resources::Find(file);
            ASSERT_TRUE(path) << file;
            auto result = Host::SceneFile::Load(path->string(), std::string(file) == "scenes/Main.json"
                                                                    ? Host::SceneFile::Mode::Single
                                                                    : Host::SceneFile::Mode::Additive);
            ASSERT_TRUE(result) << file << ": " << result.errors << " errors";
        }
        Host::RenderPipeline::Install();
        camera = Host::Scene::Active().Find("AR Session Origin/AR Camera")->transform();
        manager = AtomManager::self.get();
        ASSERT_TRUE(manager);
        ASSERT_TRUE(AtomComputer::self);
        TrackedPoseDriver::OnUpdate += watch;
        Host::Loop::RunHeadless(1); // the scene wakes
    }
    void TearDown() override { TrackedPoseDriver::OnUpdate -= watch; }

    static AtomController* TemplateOf(const char* name) {
        Host::SceneObject* root = Host::Templates::Find(name);
        return root ? root->GetComponent<AtomController>() : nullptr;
    }

    // Add while the camera looks from `from`; the new atom follows the camera for ten frames (its
    // shells with it) and the placing tap leaves it standing there.
    AtomController* Place(AtomController* atomTemplate, Host::Vector3 from) {
        camera->setPosition(from);
        manager->Add(atomTemplate, atomTemplate->atomicNumber);
        AtomController* atom = AtomManager::selectedController.get();
        EXPECT_NE(atom, nullptr);
        if (!atom) return nullptr;
        EXPECT_EQ(atom->transform()->parent(), camera);
        EXPECT_FALSE(atom->label->removeButton->sceneObject()->activeSelf()) << "hidden while placing";
        EXPECT_FALSE(atom->label->wikiButton->sceneObject()->activeSelf()) << "hidden while placing";
        for (int f = 0; f < 10; ++f) {
            camera->setPosition(camera->position() + Host::Vector3(0, 0.005f, 0));
            Host::Loop::RunHeadless(1);
            const int last = FirstShell(atom) + static_cast<int>(atom->orbitals.size()) - 1;
            EXPECT_EQ(AtomComputer::electronOrbitsData[last].center[1], atom->transform()->position().y)
                << "the shells stayed behind";
        }
        manager->StopPlacingAtom();
        EXPECT_EQ(AtomManager::selectedController.get(), nullptr);
        EXPECT_EQ(atom->transform()->parent(), nullptr);
        EXPECT_TRUE(atom->label->showButtons);
        return atom;
    }

    static int FirstShell(const AtomController* atom) {
        int first = 0;
        for (const auto& registered : AtomComputer::atomControllers) {
            if (registered.get() == atom) return first;
            first += static_cast<int>(registered->orbitals.size());
        }
        ADD_FAILURE() << "not registered with the electron computer";
        return 0;
    }
    static Host::Vector3 ElectronPosition(int electron) {
        return Host::Vector3(AtomComputer::electronTransformsData[electron][3]);
    }

    // In Bohr mode every electron of `atom` runs on its own ring: in the ring's plane through the atom's
    // centre, on the ring's inner edge.
    static void ExpectElectronsOnRings(const AtomController* atom) {
        SCOPED_TRACE(atom->sceneObject()->name());
        const Host::Vector3 centre = atom->transform()->position();
        const int first = FirstShell(atom);
        ASSERT_EQ(atom->orbitalObjects.size(), atom->orbitals.size());
        for (size_t i = 0; i < atom->orbitals.size(); ++i) {
            const AtomComputer::Orbit& shell = AtomComputer::electronOrbitsData[first + i];
            const Host::Transform* ring = atom->orbitalObjects[i]->transform();
            const Host::Vector3 axis = glm::normalize(ring->rotation() * Host::Vector3(0, 1, 0));
            const float path = RING_MESH_RADIUS * ring->lossyScale().x - HALF_RING_THICKNESS;
            EXPECT_NEAR(shell.radius, path, 1e-5f) << "shell " << i << " off its ring";
            for (int e = shell.start; e < shell.start + shell.count; ++e) {
                const Host::Vector3 d = ElectronPosition(e) - centre;
                EXPECT_NEAR(glm::dot(d, axis), 0, 1e-4f) << "electron " << e << " off the ring's plane";
                EXPECT_NEAR(glm::length(d), path, 1e-4f) << "electron " << e << " off the ring's radius";
            }
        }
    }

    // Every frame, after the electron computer's draw: the nuclei and the one electron draw.
    void Watch() {
        ++frames;
        for (const auto& atom : AtomManager::GetAtoms()) {
            const Host::Vector3 centre = atom->transform()->position();
            for (const auto* list : {&atom->protons, &atom->neutrons})
                for (const auto& particle : *list)
                    worst = std::max(worst, glm::length(particle->position() - centre) / atom->radius);
        }
        int draws = 0;
        for (const auto& q : Host::Graphics::queued())
            if (q.material == AtomComputer::self->electronMaterial) {
                ++draws;
                // The electrons, then in the quantum model their afterglow.
                EXPECT_GE(static_cast<int>(q.instances.size()), AtomComputer::numElectrons);
                EXPECT_EQ(q.instances.size(), AtomComputer::drawnInstances.size());
            }
        EXPECT_EQ(draws, AtomComputer::numElectrons > 0 ? 1 : 0) << "frame " << frames;
    }

    AppTest::ScratchPrefs prefs;
    Host::Delegate<> watch{[this] { Watch(); }};
    Host::Transform* camera = nullptr;
    AtomManager* manager = nullptr;
    int frames = 0;
    float worst = 0; // largest particle distance from its atom's centre, in nucleus radii
};

TEST_F(AtomSceneEndToEnd, EightAtomsOf118StandSettleAndGoBackToThePools) {
    AtomController* oganesson = TemplateOf("118-Oganesson");
    ASSERT_TRUE(oganesson);
    int changes = 0;
    Host::Delegate<> counter([&] { ++changes; });
    AtomManager::OnNumAtomsChanged += counter;
    EXPECT_EQ(AtomManager::recycledProtonCount, AtomManager::WARM_PARTICLES);

    for (int i = 0; i < AtomManager::MAX_ATOMS; ++i)
        Place(oganesson, {i * 1.1f - 3.85f, 0, 0});
    ASSERT_EQ(AtomManager::GetAtoms().size(), 8u);
    EXPECT_EQ(AtomComputer::numElectrons, 944);
    EXPECT_EQ(AtomComputer::numElectronOrbits, 56);
    EXPECT_EQ(AtomManager::recycledProtonCount, 0);
    EXPECT_EQ(AtomManager::recycledNeutronCount, 0);

    Host::Loop::RunHeadless(300);
    EXPECT_LT(worst, 2.0f) << "a nucleus spread beyond twice its radius";
    for (const auto& atom : AtomManager::GetAtoms())
        ExpectElectronsOnRings(atom.get());

    // First placed first, through the label's remove button, so every removal compacts the tables.
    while (!AtomManager::GetAtoms().empty()) {
        AtomController* next =
            AtomManager::GetAtoms().size() > 1 ? AtomManager::GetAtoms()[1].get() : nullptr;
        AtomManager::GetAtoms().front()->label->Remove();
        if (next) {
            EXPECT_EQ(AtomComputer::electronOrbitsData[0].center[0], next->transform()->position().x);
        }
        Host::Loop::RunHeadless(1);
    }
    EXPECT_EQ(changes, 16);
    EXPECT_EQ(AtomManager::recycledProtonCount, AtomManager::MAX_PARTICLES);
    EXPECT_EQ(AtomManager::recycledNeutronCount, 8 * 176) << "oganesson-294 has 176 neutrons";
    EXPECT_EQ(AtomComputer::numElectrons, 0);
    EXPECT_EQ(AtomComputer::numElectronOrbits, 0);
    EXPECT_TRUE(AtomComputer::atomControllers.empty());
    EXPECT_LT(worst, 2.0f);
    EXPECT_EQ(frames, 1 + 8 * 10 + 300 + 8);
}

// The label as the template builds it, in the app as a user sees it: the localized name on its plate,
// and a tap on the remove button's place on the screen removes the atom.
TEST(AtomSceneEndToEndLabel, ATapOnTheLabelsRemoveButtonRemovesItsAtom) {
    Services::Java::PkConnectivityPlugin::SetAvailabilityOverride(true);
    E2e::App app("label-remove");
    ASSERT_TRUE(app.loaded());
    ASSERT_TRUE(app.LaunchToHud());
    app.PlaceAtom(6);
    ASSERT_EQ(AtomManager::GetAtoms().size(), 1u);
    Host::Ref<AtomController> carbon(AtomManager::GetAtoms().front().get());
    Kivenar::LabelController* label = carbon->label.get();
    ASSERT_TRUE(label && label->labelText && label->removeButton && label->wikiButton);
    EXPECT_EQ(label->labelText->text, "Carbon");
    EXPECT_TRUE(label->removeButton->sceneObject()->activeInHierarchy());
    EXPECT_TRUE(label->wikiButton->sceneObject()->activeInHierarchy()) << "online";
    EXPECT_EQ(label->wikiButton->url, "https://en.wikipedia.org/wiki/Carbon");
    app.Frames(2); // the label turns to the camera
    app.Shot("placed");

    Host::Camera* view = Host::Camera::main();
    ASSERT_TRUE(view);
    auto* face = dynamic_cast<Host::RectTransform*>(label->removeButton->transform());
    ASSERT_TRUE(face);
    Host::Vector3 corners[4];
    face->GetWorldCorners(corners);
    const Host::Vector3 at = view->WorldToScreenPoint((corners[0] + corners[2]) * 0.5f);
    ASSERT_GT(at.z, 0) << "in front of the camera";
    app.TapAt({at.x, at.y});
    EXPECT_FALSE(carbon) << "removed and destroyed";
    EXPECT_TRUE(AtomManager::GetAtoms().empty());
    EXPECT_EQ(AtomComputer::numElectrons, 0);
    app.Shot("removed");
}

// The quantum electrons of a shell spread around its ring: their mean distance from the centre, over
// many redraws, is the ring's radius.
TEST_F(AtomSceneEndToEnd, QuantumElectronsGatherAroundTheirRings) {
    AtomController* gold = Place(TemplateOf("79-Gold"), {0, 0, 0});
    ASSERT_TRUE(gold);
    const Host::Vector3 centre = gold->transform()->position();
    PreferenceManager::SetElectronDisplay(ElectronDisplay::Quantum);
    const size_t shells = gold->orbitals.size();
    std::vector<double> sum(shells, 0);
    std::vector<int> samples(shells, 0);
    Host::Delegate<> gather([&] {
        for (size_t i = 0; i < shells; ++i) {
            const AtomComputer::Orbit& shell = AtomComputer::electronOrbitsData[i];
            for (int e = shell.start; e < shell.start + shell.count; ++e) {
                sum[i] += glm::length(ElectronPosition(e) - centre);
                ++samples[i];
            }
        }
    });
    TrackedPoseDriver::OnUpdate += gather;
    Host::Loop::RunHeadless(600);
    TrackedPoseDriver::OnUpdate -= gather;
    for (size_t i = 0; i < shells; ++i) {
        const float radius = AtomComputer::electronOrbitsData[i].radius;
        EXPECT_NEAR(sum[i] / samples[i], radius, 0.1 * radius) << "shell " << i;
    }
}

// The headless demo places its atoms aside of where they are added; their electrons must still run on
// their rings there.
TEST_F(AtomSceneEndToEnd, TheDemoAtomsElectronsRunOnTheirRings) {
    ASSERT_EQ(AtomRoom::PlaceDemoAtoms(4), 4);
    Host::Loop::RunHeadless(3);
    for (const auto& atom : AtomManager::GetAtoms())
        ExpectElectronsOnRings(atom.get());
}

// Every element's nucleus, with its real neutrons, settles inside the path of its innermost
// electrons: no particle's surface reaches that radius. Eight atoms at a time, as many as may stand.
TEST_F(AtomSceneEndToEnd, EveryNucleusSettlesInsideItsInnermostShell) {
    for (int first = 1; first <= 118; first += AtomManager::MAX_ATOMS) {
        std::vector<AtomController*> batch;
        for (int z = first; z < std::min(first + AtomManager::MAX_ATOMS, 119); ++z) {
            AtomController* atomTemplate = nullptr;
            for (const auto& t : manager->atomTemplates)
                if (t && t->atomicNumber == z) atomTemplate = t.get();
            ASSERT_TRUE(atomTemplate) << z;
            AtomController* atom = Host::Instantiate(atomTemplate);
            atom->transform()->setPosition({(z - first) * 1.0f - 3.5f, 0, 2});
            AtomManager::atoms.emplace_back(atom);
            atom->Initialize(z);
            batch.push_back(atom);
        }
        Host::Loop::RunHeadless(120); // two seconds: settled
        for (AtomController* atom : batch) {
            const Host::Vector3 centre = atom->transform()->position();
            float outer = 0;
            for (const auto* list : {&atom->protons, &atom->neutrons})
                for (const auto& particle : *list)
                    outer = std::max(outer, glm::length(particle->position() - centre) +
                                                particle->GetComponent<Host::SphereCollider>()->radius);
            EXPECT_LT(outer, AtomShellData::ElectronPathRadius(atom->radius, 0))
                << "element " << atom->atomicNumber << " pokes through its innermost shell";
        }
        AtomManager::RemoveAll();
        Host::Loop::RunHeadless(1);
    }
}

} // namespace
