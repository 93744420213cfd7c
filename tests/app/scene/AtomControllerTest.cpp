/*
 * Places atoms through the shared scene fixture and checks what their controller builds: nucleus
 * particles, label, and either rings or an electron cloud. The later tests drive a placed atom
 * through ticks, pulses, a display switch, a language change and destruction. Particle pools,
 * events, preferences, language and clock are static, so the tests compare against counts read
 * beforehand or set the static value they need first. Physics moves when the headless loop runs,
 * which is why settling is checked after a number of frames.
 */
#include "app/scene/AtomController.h"

#include "AtomSceneFixture.h"
#include "app/scene/AppManager.h"
#include "app/scene/AtomUtils.h"
#include "app/scene/PreferenceManager.h"
#include "app/scene/TrackedPoseDriver.h"
#include "host/Loop.h"
#include "host/Time.h"
#include "services/java/DesktopActivity.h"
#include "services/localization/LocalizationManager.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

using AtomTest::AtomScene;
using Services::Localization::LocalizationManager;

// The scene is a member, so it exists before SetUp runs. The terms are loaded after it but before
// a test places its first atom, which is when the label takes its text.
class AtomControllerTest : public ::testing::Test {
protected:
    void SetUp() override {
        LocalizationManager::SetDeviceLanguageOverride("en");
        // The table names hydrogen and carbon, the two elements whose label text is checked. Tests
        // that place other elements look at geometry, pools or events instead.
        LocalizationManager::LoadTermTableText("Key,en,de\n"
                                               "name_hydrogen,Hydrogen,Wasserstoff\n"
                                               "url_hydrogen,https://en.example/H,https://de.example/H\n"
                                               "name_carbon,Carbon,Kohlenstoff\n"
                                               "url_carbon,https://en.example/C,https://de.example/C\n",
                                               "terms.csv");
        // The current language is static and the relabelling test switches it to "de", so each
        // test chooses English again.
        LocalizationManager::SetCurrentLanguage("en");
    }
    static float LabelHeight(const AtomController* atom) {
        return atom->label->worldCanvasRectTransform->localPosition().y;
    }
    // The count is a running total, so a test reads it before and after and compares the
    // difference.
    static int Haptics() {
        return Services::Java::DesktopActivity::Current()->contentView()->hapticFeedbackCount();
    }
    // The largest distance of a particle of the nucleus from the atom's centre.
    static float Spread(const AtomController* atom) {
        // Distances run from centre to centre in world space, so the size of a particle is not
        // included. Inactive particles are skipped, and a nucleus without active ones gives 0.
        float spread = 0;
        for (const auto* list : {&atom->protons, &atom->neutrons})
            for (const auto& p : *list)
                if (p->sceneObject()->activeSelf())
                    spread = std::max(spread, glm::length(p->position() - atom->transform()->position()));
        return spread;
    }
    AtomScene scene;
};

TEST_F(AtomControllerTest, HydrogenHasOneFrozenProtonAtTheCentreAndNoNeutron) {
    // Read before placing, since Place is the call that would take neutrons from the pool.
    const int pooledNeutrons = AtomManager::recycledNeutronCount;
    AtomController* atom = scene.Place(1, {1}, {0.2f, 0.1f, 1});
    ASSERT_EQ(atom->protons.size(), 1u);
    EXPECT_TRUE(atom->neutrons.empty());
    EXPECT_EQ(AtomManager::recycledNeutronCount, pooledNeutrons) << "no neutron taken from the pool";
    EXPECT_EQ(atom->protons[0]->localPosition(), Host::Vector3(0, 0, 0));
    EXPECT_EQ(atom->protons[0]->GetComponent<Host::Rigidbody>()->constraints(), unsigned(Host::FreezeAll));
    EXPECT_FLOAT_EQ(atom->radius, 0.02f);
    EXPECT_FLOAT_EQ(LabelHeight(atom), 0.07f);
    EXPECT_EQ(atom->label->atomController, atom);
    EXPECT_EQ(atom->label->labelText->text, "Hydrogen");
    EXPECT_EQ(atom->label->wikiButton->url, "https://en.example/H");
    EXPECT_EQ(atom->sceneObject()->layer(), 8);
    // After 60 frames the proton must still be at the atom's position, which shows that the freeze
    // holds it against the simulation.
    Host::Loop::RunHeadless(60);
    EXPECT_NEAR(glm::length(atom->protons[0]->position() - Host::Vector3(0.2f, 0.1f, 1)), 0, 1e-6f);
}

// Two states of the largest nucleus are checked: right after placing, the 118 + 176 = 294
// particles lie within nucleusSize, and after the simulation has run they lie within two nucleus
// radii.
TEST_F(AtomControllerTest, TheNucleusStartsInsideNucleusSizeAndSettlesCompactlyUnrotated) {
    AtomController* atom = scene.Place(118, AtomTest::OganessonShells());
    ASSERT_EQ(atom->protons.size(), 118u);
    ASSERT_EQ(atom->neutrons.size(), 176u) << "oganesson-294";
    EXPECT_LE(Spread(atom), atom->nucleusSize + 1e-6f);
    for (const auto* list : {&atom->protons, &atom->neutrons})
        for (const auto& p : *list)
            EXPECT_EQ(p->parent(), atom->transform());
    // The atom is turned 40 degrees about y, then the tick is raised by hand, without a frame. The
    // tick must put the identity rotation back, written here with w first.
    atom->transform()->setRotation(Host::Math::Euler({0, 40, 0}));
    TrackedPoseDriver::OnUpdate.Invoke();
    EXPECT_EQ(atom->transform()->rotation(), Host::Quaternion(1, 0, 0, 0));
    Host::Loop::RunHeadless(300);
    EXPECT_LT(Spread(atom), 2 * atom->radius);
}

TEST_F(AtomControllerTest, CarbonRingsAreScaledPerShellWithTheirOwnScaleValues) {
    AtomController* atom = scene.Place(6, {2, 4});
    // The value matches hydrogen's 0.02 times the cube root of 6, about 0.0363.
    EXPECT_NEAR(atom->radius, 0.0363f, 1e-4f);
    ASSERT_EQ(atom->orbitalObjects.size(), 2u);
    // Each row holds a ring's diameter and its material's _Scale. With a radius of 0.0363 the
    // first ring is 0.0727 + 0.0625 = 0.1352 wide, and the second is 0.12 wider, 0.2552 before
    // rounding of the radius.
    const float expected[][2] = {{2 * atom->radius + 0.0625f, 1.0f},
                                 {2 * atom->radius + 0.0625f + 0.12f, 1.6f}};
    for (int i = 0; i < 2; ++i) {
        Host::SceneObject* ring = atom->orbitalObjects[i].get();
        EXPECT_EQ(ring->name(), "Orbital " + std::to_string(i + 1));
        EXPECT_EQ(ring->parent(), atom->sceneObject());
        EXPECT_NEAR(ring->transform()->localScale().x, expected[i][0], 1e-6f);
        EXPECT_EQ(ring->transform()->localScale().x, ring->transform()->localScale().z);
        // Each ring needs a material of its own. With one shared instance the second ring's 1.6
        // would replace the first ring's 1.0 and show up in the scene's ringMaterial, which is
        // checked below.
        EXPECT_FLOAT_EQ(ring->GetComponent<Host::MeshRenderer>()->material()->GetFloat("_Scale"),
                        expected[i][1]);
    }
    EXPECT_NEAR(atom->orbitalObjects[1]->transform()->localScale().y, 0.2551f, 1e-4f);
    EXPECT_FLOAT_EQ(scene.ringMaterial->GetFloat("_Scale"), 1.0f) << "the shared material was changed";
    EXPECT_FALSE(atom->electronCloudObject);
}

TEST_F(AtomControllerTest, TheCloudSphereIsSizedFromTheOuterShell) {
    // Set directly before an atom exists, so the cloud comes from placing the atom and not from a
    // switch of mode.
    PreferenceManager::electronDisplay = ElectronDisplay::Quantum;
    const struct {
        int z;
        std::vector<int> shells;
        // The expected scale is a diameter, twice the path radius of the outermost shell. Shell
        // indices start at 0, so iron's four shells end at index 3.
        float scale;
    } rows[] = {
        {118, AtomTest::OganessonShells(),
         2 * AtomShellData::ElectronPathRadius(AtomShellData::NucleusRadius(118), 6)},
        {1, {1}, 2 * 0.05f},
        {26, {2, 8, 14, 2}, 2 * AtomShellData::ElectronPathRadius(AtomShellData::NucleusRadius(26), 3)}};
    for (const auto& row : rows) {
        AtomController* atom = scene.Place(row.z, row.shells);
        ASSERT_TRUE(atom->electronCloudObject) << row.z;
        EXPECT_EQ(atom->electronCloudObject->name(), "Electron Cloud");
        EXPECT_NEAR(atom->electronCloudSize, row.scale, 1e-6f) << row.z;
        EXPECT_NEAR(atom->electronCloudObject->transform()->localScale().y, row.scale, 1e-6f) << row.z;
        EXPECT_TRUE(atom->orbitalObjects.empty());
    }
}

TEST_F(AtomControllerTest, SwitchingTheModeTwiceRebuildsTheSameRingsAnew) {
    AppTest::ScratchPrefs prefs;
    AtomController* atom = scene.Place(11, {2, 8, 1});
    // These are references that do not keep the rings alive: they test false once the rings are
    // destroyed, which is how the end of the test tells rebuilt rings from kept ones.
    std::vector<Host::Ref<Host::SceneObject>> first = atom->orbitalObjects;
    PreferenceManager::SetElectronDisplay(ElectronDisplay::Quantum);
    EXPECT_TRUE(atom->orbitalObjects.empty());
    ASSERT_TRUE(atom->electronCloudObject);
    Host::Ref<Host::SceneObject> cloud = atom->electronCloudObject;
    // No frame has run since the switch, so the old rings still exist here. They must already be
    // inactive, or rings and cloud would show together.
    for (const auto& ring : first)
        EXPECT_FALSE(ring->activeSelf()) << "an old ring still shows";
    PreferenceManager::SetElectronDisplay(ElectronDisplay::Bohr);
    // One frame lets the destruction of the first rings and of the cloud take effect.
    Host::Loop::RunHeadless(1);
    EXPECT_FALSE(cloud);
    ASSERT_EQ(atom->orbitalObjects.size(), 3u);
    for (int i = 0; i < 3; ++i) {
        EXPECT_FALSE(first[i]) << "ring " << i << " was kept instead of rebuilt";
        EXPECT_EQ(atom->orbitalObjects[i]->name(), "Orbital " + std::to_string(i + 1));
        EXPECT_NEAR(atom->orbitalObjects[i]->transform()->localScale().x,
                    AtomShellData::RingDiameter(atom->radius, i), 1e-6f);
    }
    // Sodium gives 11 protons, 12 neutrons, one label and three rings, 27 children. A leftover
    // ring or cloud from the switches would raise the count.
    EXPECT_EQ(atom->sceneObject()->children().size(), 11u + 12 + 1 + 3) << "particles, label, rings";
}

// Taps at the given scaled times (seconds), one frame each: how many pulse.
class AtomControllerPulse : public AtomControllerTest {
protected:
    // Sets the clock by hand, with no physics step between taps. A pulse is recognised by a
    // changed lastPulseSeconds, so a tap at exactly the stored time would not be counted.
    int Pulses(AtomController* atom, std::initializer_list<float> times) {
        int pulses = 0;
        for (float t : times) {
            Host::Time::time = t;
            float before = atom->lastPulseSeconds;
            atom->Pulse(15);
            if (atom->lastPulseSeconds != before) ++pulses;
        }
        return pulses;
    }
};

TEST_F(AtomControllerPulse, PulsesKeepTheirRefractoryPeriodInScaledTime) {
    Host::SceneObject::Create("App")->AddComponent<AppManager>(); // for the haptic tick
    // Waits are real seconds, and the pulse compares scaled ones. Taps 5 s apart at half speed are
    // 2.5 s apart in scaled time and both pulse. The period also runs from time 0, so taps at 1.0
    // and 1.9 s give nothing, and a paused clock stays at 0.
    const struct {
        const char* name;
        float timeScale;
        float firstTap, gap; // real seconds
        int pulses;
    } rows[] = {
        {"1.5 s apart", 1, 2.5f, 1.5f, 1},
        // At time scale 0.5, taps 3 s apart in real time are 1.5 s apart in scaled time.
        {"3 s real apart at half speed", 0.5f, 5.0f, 3.0f, 1},
        {"2.5 s apart", 1, 2.5f, 2.5f, 2},
        {"5 s real apart at half speed", 0.5f, 5.0f, 5.0f, 2},
        {"within the first 2 s", 1, 1.0f, 0.9f, 0},
        {"paused", 0, 3.0f, 3.0f, 0},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        // The clock starts again for each row, because the first tap is measured from time zero.
        Host::Time::Reset();
        Host::Time::timeScale = row.timeScale;
        AtomController* atom = scene.Place(6, {2, 4});
        int haptics = Haptics();
        int pulses = 0;
        for (float wait : {row.firstTap, row.gap}) {
            // The loop runs 60 frames per real second, so 2.5 s are 150 frames. Rounding keeps a
            // product just below a whole number from losing a frame.
            Host::Loop::RunHeadless(int(std::lround(wait * 60)));
            float before = atom->lastPulseSeconds;
            atom->Pulse(15);
            if (atom->lastPulseSeconds != before) ++pulses;
        }
        EXPECT_EQ(pulses, row.pulses);
        // A refused tap must give no haptic tick either, so the two counts agree.
        EXPECT_EQ(Haptics() - haptics, row.pulses);
        AtomManager::Remove(atom);
    }
}

TEST_F(AtomControllerPulse, HydrogenNeverPulsesAndAPulsePushesTheNucleusOutwards) {
    AtomController* hydrogen = scene.Place(1, {1});
    // The taps are 3 s apart, longer than the gap at which carbon pulses twice, so the zero comes
    // from the element and not from the refractory period.
    EXPECT_EQ(Pulses(hydrogen, {3, 6, 9}), 0);

    AtomController* atom = scene.Place(20, {2, 8, 8, 2}, {1, 0, 1});
    // The nucleus has to settle first, or the spread left from its creation would be taken for the
    // effect of the pulse.
    Host::Loop::RunHeadless(200);
    float settled = Spread(atom);
    Host::Time::time = 100; // the loop's clock runs on from here
    EXPECT_EQ(Pulses(atom, {100}), 1);
    float widest = settled;
    // The peak is searched over 20 frames, since a single sample could miss the moment of greatest
    // spread.
    for (int i = 0; i < 20; ++i) {
        Host::Loop::RunHeadless(1);
        widest = std::max(widest, Spread(atom));
    }
    EXPECT_GT(widest, 1.3f * settled);
    Host::Loop::RunHeadless(120);
    EXPECT_LT(Spread(atom), 1.1f * settled) << "the pull brings the nucleus back";
}

TEST_F(AtomControllerTest, ALanguageChangeRelabelsTheAtom) {
    AtomController* atom = scene.Place(6, {2, 4});
    LocalizationManager::SetCurrentLanguage("de");
    // The event is raised by hand. The atom's handler then refreshes its info, from which the name
    // is read, as well as the label text and the link.
    AppManager::OnLocalize.Invoke();
    EXPECT_EQ(atom->info[Kivenar::AtomUtils::INDEX_NAME], "Kohlenstoff");
    EXPECT_EQ(atom->label->labelText->text, "Kohlenstoff");
    EXPECT_EQ(atom->label->wikiButton->url, "https://de.example/C");
}

TEST_F(AtomControllerTest, DestructionUnsubscribesUnfreezesAndReturnsTheParticlesInIndexOrder) {
    AtomController* atom = scene.Place(3, {2, 1});
    // The pointers are copied because the atom's own lists go with it. They stay valid afterwards,
    // since the particles return to the pool instead of being destroyed.
    std::vector<Host::Transform*> protons, neutrons;
    for (const auto& p : atom->protons)
        protons.push_back(p.get());
    for (const auto& n : atom->neutrons)
        neutrons.push_back(n.get());
    ASSERT_EQ(neutrons.size(), 4u) << "lithium-7";
    // The count is also the index of the first free slot. Lithium leaves 297 of 300 protons, so
    // its three come back in slots 297 to 299.
    const int pooled = AtomManager::recycledProtonCount;
    const int pooledNeutrons = AtomManager::recycledNeutronCount;
    // Delegates compare equal by object and method, so these fresh ones find the subscriptions the
    // atom made itself.
    const Host::Delegate<> tick(atom, &AtomController::SpatialUpdate);
    const Host::Delegate<> localize(atom, &AtomController::OnLocalize);
    ASSERT_TRUE(TrackedPoseDriver::OnUpdate.Contains(tick));
    Host::DestroyImmediate(atom->sceneObject());
    EXPECT_FALSE(TrackedPoseDriver::OnUpdate.Contains(tick));
    EXPECT_FALSE(AppManager::OnLocalize.Contains(localize));
    EXPECT_EQ(PreferenceManager::OnElectronDisplayChanged.Count(), 1u)
        << "only the electron computer is left";
    ASSERT_EQ(AtomManager::recycledProtonCount, pooled + 3);
    ASSERT_EQ(AtomManager::recycledNeutronCount, pooledNeutrons + 4);
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(AtomManager::recycledProtons[pooled + i], protons[i]);
        EXPECT_FALSE(protons[i]->sceneObject()->activeSelf());
        EXPECT_EQ(protons[i]->parent(), scene.manager->transform());
    }
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(AtomManager::recycledNeutrons[pooledNeutrons + i], neutrons[i]);
    // A proton still frozen would be stuck in the next nucleus that takes it from the pool, so its
    // constraints are cleared on return.
    EXPECT_EQ(protons[0]->GetComponent<Host::Rigidbody>()->constraints(), unsigned(Host::None));
}

} // namespace
