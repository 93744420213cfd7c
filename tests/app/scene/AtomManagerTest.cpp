/*
 * Tests the atom manager's static list of atoms and its proton and neutron pools. Placing an atom
 * takes particles from the pools and registers it with the electron computer; removing it updates
 * the list, selection and electron count at once, while its particles come back when the object is
 * destroyed at the end of the frame. That is why a test runs one frame between a removal and a
 * look at the pools. Object counts by name tell recycled particles from newly made ones.
 */
#include "app/scene/AtomManager.h"

#include "AtomSceneFixture.h"
#include "host/Loop.h"
#include "host/Scene.h"
#include "services/localization/ElementTable.h"

#include <algorithm>

#include <functional>

#include <gtest/gtest.h>

namespace {

using AtomTest::AtomScene;

// Counts over the whole active scene, inactive objects included, so particles resting in a pool
// are counted with those in atoms.
int ObjectsNamed(const std::string& name) {
    int n = 0;
    // A std::function is used because the walk calls itself, which a plain lambda cannot do by
    // name.
    std::function<void(const Host::SceneObject*)> walk = [&](const Host::SceneObject* o) {
        if (o->name() == name) ++n;
        for (auto& c : o->children())
            walk(c.get());
    };
    for (auto& root : Host::Scene::Active().roots())
        walk(root.get());
    return n;
}

class AtomManagerTest : public ::testing::Test {
protected:
    AtomController* Add(int z, std::vector<int> shells, Host::Vector3 at = {0, 0, 1}) {
        return scene.Place(z, std::move(shells), at);
    }
    AtomScene scene;
};

TEST_F(AtomManagerTest, CreationWarmsEachPoolWith300InactiveParticles) {
    EXPECT_EQ(AtomManager::self, scene.manager);
    EXPECT_EQ(AtomManager::recycledProtonCount, 300);
    EXPECT_EQ(AtomManager::recycledNeutronCount, 300);
    for (int i = 0; i < 300; ++i) {
        Host::Transform* p = AtomManager::recycledProtons[i].get();
        ASSERT_TRUE(p);
        EXPECT_EQ(p->parent(), scene.manager->transform());
        EXPECT_FALSE(p->sceneObject()->activeSelf());
        EXPECT_EQ(p->sceneObject()->name(), "Proton");
        EXPECT_EQ(AtomManager::recycledNeutrons[i]->sceneObject()->name(), "Neutron");
    }
    // The slot just past the count must be empty. The total below also shows that the template
    // itself does not count as a scene object.
    EXPECT_FALSE(AtomManager::recycledProtons[300]);
    EXPECT_EQ(ObjectsNamed("Proton"), 300);
}

TEST_F(AtomManagerTest, EightAtomsOf118TakeEveryParticleAndRemovingThemFillsThePools) {
    // Eight atoms need 8 * 118 = 944 protons and 8 * 176 = 1408 neutrons. Both pools run dry at
    // 300, and the rest is made from the templates.
    for (int i = 0; i < AtomManager::MAX_ATOMS; ++i)
        Add(118, AtomTest::OganessonShells(), {i * 0.5f, 0, 1});
    EXPECT_EQ(AtomManager::recycledProtonCount, 0);
    EXPECT_EQ(AtomManager::recycledNeutronCount, 0);
    EXPECT_EQ(ObjectsNamed("Proton"), 944) << "644 made beyond the 300 ahead";
    EXPECT_EQ(ObjectsNamed("Neutron"), 8 * 176) << "oganesson-294 has 176 neutrons";
    EXPECT_EQ(AtomComputer::numElectrons, 944);

    int changes = 0;
    Host::Delegate<> counter([&] { ++changes; });
    // Subscribed after the eight placements, so the counter sees the removals alone.
    AtomManager::OnNumAtomsChanged += counter;
    int expected = 0;
    while (!AtomManager::GetAtoms().empty()) {
        AtomManager::Remove(AtomManager::GetAtoms().front().get());
        Host::Loop::RunHeadless(1); // the atom goes at the end of the frame, its particles home
        expected += 118;
        EXPECT_EQ(AtomManager::recycledProtonCount, expected);
        EXPECT_EQ(AtomManager::recycledNeutronCount, expected / 118 * 176);
    }
    EXPECT_EQ(changes, 8);
    // The last return fills the proton pool exactly to its limit, so no particle is surplus and
    // the count of proton objects stays at 944.
    EXPECT_EQ(AtomManager::recycledProtonCount, AtomManager::MAX_PARTICLES);
    EXPECT_EQ(ObjectsNamed("Proton"), 944) << "recycled particles are kept, not destroyed";
    EXPECT_EQ(ObjectsNamed("Neutron"), 8 * 176);
    EXPECT_EQ(AtomComputer::numElectrons, 0);
    EXPECT_EQ(AtomComputer::numElectronOrbits, 0);

    Add(118, AtomTest::OganessonShells()); // taken from the pool again
    EXPECT_EQ(AtomManager::recycledProtonCount, 944 - 118);
    EXPECT_EQ(ObjectsNamed("Proton"), 944);
}

TEST(AtomManagerCapacity, TheNeutronPoolHoldsEightOfTheMostNeutronRichNuclei) {
    int most = 0;
    // The maximum is searched for because neutron counts do not simply rise with the atomic
    // number: element 117 has 177, element 118 has 176. Sizing by the last element would give 1408
    // slots, fewer than the 1416 that eight atoms of element 117 need.
    for (const auto& e : Services::Localization::ElementTable::Shared().records())
        most = std::max(most, AtomShellData::NeutronCount(e.atomicNumber));
    EXPECT_EQ(AtomManager::MAX_NEUTRONS, AtomManager::MAX_ATOMS * most);
    EXPECT_EQ(AtomShellData::NeutronCount(117), 177);
}

TEST_F(AtomManagerTest, RemovingAnAtomUnregistersItRaisesTheEventAndClearsTheSelection) {
    AtomController* a = Add(6, {2, 4});
    AtomController* b = Add(10, {2, 8}, {1, 0, 1});
    AtomManager::selectedController = a;
    std::vector<size_t> seen;
    // Records the list size at the moment of the event. Seeing 1 proves that the atom has left the
    // list before listeners run.
    Host::Delegate<> counter([&] { seen.push_back(AtomManager::GetAtoms().size()); });
    AtomManager::OnNumAtomsChanged += counter;
    // One number serves both pools: carbon takes 6 protons and 6 neutrons, neon 10 of each,
    // leaving 284 in either.
    const int pooled = AtomManager::recycledProtonCount;
    Host::Ref<AtomController> gone(a);

    AtomManager::Remove(a);
    EXPECT_EQ(seen, (std::vector<size_t>{1}));
    EXPECT_FALSE(AtomManager::selectedController);
    EXPECT_EQ(AtomComputer::atomControllers.size(), 1u);
    EXPECT_EQ(AtomComputer::numElectrons, 10);
    Host::Loop::RunHeadless(1);
    EXPECT_FALSE(gone);
    EXPECT_EQ(AtomManager::recycledProtonCount, pooled + 6);
    EXPECT_EQ(AtomManager::recycledNeutronCount, pooled + 6) << "carbon-12";

    // Selecting b first lets the test show that a removal that finds nothing leaves the selection
    // alone as well.
    AtomManager::selectedController = b;
    AtomManager::Remove(a); // not placed any more: nothing, no event
    AtomManager::Remove(nullptr);
    EXPECT_EQ(seen.size(), 1u);
    EXPECT_EQ(AtomManager::selectedController, b);
}

TEST_F(AtomManagerTest, RemoveAllRaisesTheEventOnceAndEmptiesTheElectronComputer) {
    int changes = 0;
    Host::Delegate<> counter([&] { ++changes; });
    AtomManager::OnNumAtomsChanged += counter;
    AtomManager::RemoveAll(); // none: nothing
    EXPECT_EQ(changes, 0);
    for (int i = 0; i < 3; ++i)
        Add(8, {2, 6}, {float(i), 0, 1});
    AtomManager::selectedController = AtomManager::GetAtoms().back();
    AtomManager::RemoveAll();
    // Three atoms go but listeners are called once, unlike three separate calls of Remove.
    EXPECT_EQ(changes, 1);
    EXPECT_TRUE(AtomManager::GetAtoms().empty());
    EXPECT_FALSE(AtomManager::selectedController);
    EXPECT_EQ(AtomComputer::numElectrons, 0);
    EXPECT_TRUE(AtomComputer::atomControllers.empty());
    Host::Loop::RunHeadless(1);
    // The three oxygen atoms had taken 24 protons, and with them the pool is back at its starting
    // 300.
    EXPECT_EQ(AtomManager::recycledProtonCount, 300);
    EXPECT_EQ(ObjectsNamed("8-Element"), 0);
}

TEST_F(AtomManagerTest, AnEmptyPoolMakesANewParticleFromTheTemplate) {
    std::vector<Host::Transform*> taken;
    // The first 300 calls empty the pool, and the 301st has to make a particle.
    for (int i = 0; i < 301; ++i)
        taken.push_back(AtomManager::GetProton());
    EXPECT_EQ(AtomManager::recycledProtonCount, 0);
    Host::Transform* made = taken.back();
    EXPECT_EQ(made->parent(), nullptr) << "a new particle starts with no parent";
    EXPECT_TRUE(made->sceneObject()->activeInHierarchy());
    EXPECT_TRUE(made->GetComponent<Host::Rigidbody>());
    EXPECT_TRUE(taken[0]->sceneObject()->activeSelf()) << "a pooled particle is activated";
    AtomManager::RecycleProton(made);
    EXPECT_EQ(AtomManager::recycledProtonCount, 1);
    // The returned particle is the single one in the pool, so the next request must hand out that
    // same object and not make another.
    EXPECT_EQ(AtomManager::GetProton(), made);
}

TEST_F(AtomManagerTest, AFullPoolDestroysTheSurplusParticle) {
    AppTest::LogCapture log;
    Host::Transform* extra = Host::Instantiate(scene.protonTemplate)->transform();
    Host::Ref<Host::Transform> ref(extra);
    // The pool starts with 300, so 644 more bring it to its limit of 944. The particle made before
    // the loop is then the one too many.
    for (int i = 300; i < AtomManager::MAX_PARTICLES; ++i)
        AtomManager::RecycleProton(Host::Instantiate(scene.protonTemplate)->transform());
    AtomManager::RecycleProton(extra);
    EXPECT_EQ(AtomManager::recycledProtonCount, AtomManager::MAX_PARTICLES);
    EXPECT_EQ(log.Warnings().back(), "AtomManager: the proton pool is full; 'Proton' is destroyed");
    // The surplus particle is destroyed with the frame, so its reference is tested after one has
    // run.
    Host::Loop::RunHeadless(1);
    EXPECT_FALSE(ref);
}

TEST_F(AtomManagerTest, AfterTheManagerIsGoneAtomsDropTheirParticles) {
    AtomController* atom = Add(6, {2, 4});
    Host::Ref<Host::Transform> proton = atom->protons[2];
    // The manager goes first, so the atom has no pool to return its particles to when it is
    // destroyed in turn.
    Host::DestroyImmediate(scene.manager->sceneObject());
    EXPECT_FALSE(AtomManager::self);
    Host::DestroyImmediate(atom->sceneObject());
    EXPECT_FALSE(proton) << "not recycled: gone with its atom";
    // Capturing starts here, so the list holds just the message of the failed request.
    AppTest::LogCapture log;
    EXPECT_EQ(AtomManager::GetProton(), nullptr);
    EXPECT_EQ(log.Errors(), (std::vector<std::string>{"AtomManager: no manager to make a proton from"}));
}

} // namespace
