// The atom scene end to end, headless: the app's scene and the atom templates from the content folder,
// eight atoms of element 118 placed in front of a moving AR camera, 300 frames, then removed one by one.
#include "app/AppTestSupport.h"
#include "app/scene/AtomComputer.h"
#include "app/scene/AtomController.h"
#include "app/scene/AtomManager.h"
#include "app/scene/TrackedPoseDriver.h"
#include "host/Loop.h"
#include "host/Resources.h"
#include "host/Scene.h"
#include "host/SceneFile.h"
#include "host/Transform.h"
#include "host/render/Graphics.h"
#include "host/render/RenderPipeline.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace {

class AtomManagerEndToEnd : public ::testing::Test {
protected:
    void SetUp() override {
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
        oganesson = Host::Templates::Find("118-Oganesson")->GetComponent<AtomController>();
        ASSERT_TRUE(oganesson);
        ASSERT_TRUE(AtomManager::self);
        ASSERT_TRUE(AtomComputer::self);
        TrackedPoseDriver::OnUpdate += watch;
    }
    void TearDown() override { TrackedPoseDriver::OnUpdate -= watch; }

    // What the placement does: the clone hangs 0.8 in front of the camera, is built, listed and
    // registered; its shells follow the camera while it moves; then it is left standing in the world.
    AtomController* Place(int index) {
        camera->setPosition({index * 0.7f - 2.4f, 0, 0});
        AtomController* atom = Host::Instantiate(oganesson, camera->sceneObject(), true);
        atom->transform()->setLocalPosition({0, 0, 0.8f});
        AtomManager::selectedController = atom;
        AtomManager::atoms.emplace_back(atom);
        atom->Initialize(118);
        AtomComputer::Add(atom);
        AtomManager::OnNumAtomsChanged.Invoke();
        Host::Delegate<> follow([atom] {
            AtomController* placing[] = {atom};
            AtomComputer::Update(placing);
        });
        TrackedPoseDriver::OnUpdate -= watch; // the follow runs before the checks
        TrackedPoseDriver::OnUpdate += follow;
        TrackedPoseDriver::OnUpdate += watch;
        for (int f = 0; f < 10; ++f) {
            camera->setPosition(camera->position() + Host::Vector3(0, 0.005f, 0));
            Host::Loop::RunHeadless(1);
            const int first = AtomComputer::numElectronOrbits - 7;
            const Host::Vector3 at = atom->transform()->position();
            EXPECT_EQ(AtomComputer::electronOrbitsData[first + 6].center[1], at.y)
                << "the shells stayed behind";
        }
        TrackedPoseDriver::OnUpdate -= follow;
        atom->transform()->SetParent(nullptr, true);
        AtomManager::selectedController = nullptr;
        return atom;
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
                EXPECT_EQ(static_cast<int>(q.instances.size()), AtomComputer::numElectrons);
            }
        EXPECT_EQ(draws, AtomComputer::numElectrons > 0 ? 1 : 0) << "frame " << frames;
    }

    Host::Delegate<> watch{[this] { Watch(); }};
    Host::Transform* camera = nullptr;
    AtomController* oganesson = nullptr;
    int frames = 0;
    float worst = 0; // largest particle distance from its atom's centre, in nucleus radii
};

TEST_F(AtomManagerEndToEnd, EightAtomsOf118StandSettleAndGoBackToThePools) {
    int changes = 0;
    Host::Delegate<> counter([&] { ++changes; });
    AtomManager::OnNumAtomsChanged += counter;
    EXPECT_EQ(AtomManager::recycledProtonCount, AtomManager::WARM_PARTICLES);

    for (int i = 0; i < AtomManager::MAX_ATOMS; ++i)
        Place(i);
    EXPECT_EQ(AtomManager::GetAtoms().size(), 8u);
    EXPECT_EQ(AtomComputer::numElectrons, 944);
    EXPECT_EQ(AtomComputer::numElectronOrbits, 56);
    EXPECT_EQ(AtomManager::recycledProtonCount, 0);
    EXPECT_EQ(AtomManager::recycledNeutronCount, 0);

    Host::Loop::RunHeadless(300);
    EXPECT_LT(worst, 2.0f) << "a nucleus spread beyond twice its radius";
    for (int i = 0; i < 8; ++i)
        EXPECT_EQ(AtomComputer::electronOrbitsData[i * 7].center[0],
                  AtomManager::GetAtoms()[i]->transform()->position().x)
            << "a standing atom's shells keep its position";

    // First placed first, so every removal compacts the tables.
    while (!AtomManager::GetAtoms().empty()) {
        AtomController* next =
            AtomManager::GetAtoms().size() > 1 ? AtomManager::GetAtoms()[1].get() : nullptr;
        AtomManager::Remove(AtomManager::GetAtoms().front().get());
        if (next) EXPECT_EQ(AtomComputer::electronOrbitsData[0].center[0], next->transform()->position().x);
        Host::Loop::RunHeadless(1);
    }
    EXPECT_EQ(changes, 16);
    EXPECT_EQ(AtomManager::recycledProtonCount, AtomManager::MAX_PARTICLES);
    EXPECT_EQ(AtomManager::recycledNeutronCount, AtomManager::MAX_PARTICLES);
    EXPECT_EQ(AtomComputer::numElectrons, 0);
    EXPECT_EQ(AtomComputer::numElectronOrbits, 0);
    EXPECT_TRUE(AtomComputer::atomControllers.empty());
    EXPECT_LT(worst, 2.0f);
    EXPECT_EQ(frames, 8 * 10 + 300 + 8);
}

} // namespace
