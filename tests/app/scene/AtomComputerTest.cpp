/*
 * Checks the electron tables that AtomComputer keeps in static arrays and mirrors in compute
 * buffers, and the frame that turns them into one instanced draw. Placing an atom appends its
 * shells and electrons; removing one closes the gap and renumbers what follows, so shell starts
 * and electron orbit indices must stay in step on both sides. Backend tests read the buffers back
 * after running frames by hand, while the quantum tests drive a virtual clock to follow the redraw
 * schedule. Table changes must come before the Render that is meant to show them.
 */
#include "app/scene/AtomComputer.h"

#include "AtomSceneFixture.h"
#include "app/scene/PreferenceManager.h"
#include "app/scene/TrackedPoseDriver.h"
#include "host/Loop.h"
#include "host/Time.h"
#include "host/gl/GLContext.h"
#include "host/render/Graphics.h"

#include <gtest/gtest.h>

#include <cmath>

#include <algorithm>

#include <cstring>

namespace {

using AtomTest::AtomScene;
using Host::ComputeBackend;

// The electron computer on both backends (the GL rows skip without a context).
class AtomComputerBackends : public ::testing::TestWithParam<ComputeBackend::Kind> {
protected:
    // The skip has to happen here, before a test body builds its scene on the GL backend.
    void SetUp() override {
        if (GetParam() == ComputeBackend::Gl && !Host::GLContext::Available())
            GTEST_SKIP() << "no OpenGL context: " << Host::GLContext::LastError();
    }
    // The GPU tables as the kernel sees them.
    static std::vector<AtomComputer::Orbit> GpuOrbits() {
        // Reads the table at full capacity, so entries past the current counts come back too;
        // tests must index within the counts or expect leftovers.
        std::vector<AtomComputer::Orbit> out(AtomManager::MAX_ORBITS);
        AtomComputer::electronOrbitsBuffer->GetData(std::span<AtomComputer::Orbit>(out));
        return out;
    }
    static std::vector<AtomComputer::Electron> GpuElectrons() {
        std::vector<AtomComputer::Electron> out(AtomManager::MAX_PARTICLES);
        AtomComputer::electronsBuffer->GetData(std::span<AtomComputer::Electron>(out));
        return out;
    }
    // Runs the frame's dispatch and draw `frames` times, a frame apart.
    static void Frames(int frames) {
        // Nothing else advances the clocks here, so the frame count, game time and virtual real
        // time are moved by hand before Render. The queue is cleared each time, which means a test
        // that wants to inspect a draw has to render once more itself.
        for (int i = 0; i < frames; ++i) {
            ++Host::Time::frameCount;
            Host::Time::time += 1.0f / 60;
            Host::Time::virtualRealtime += 1.0 / 60;
            AtomComputer::self->Render();
            Host::Graphics::ClearQueue();
        }
    }
};

bool SameBytes(const AtomComputer::Electron& a, const AtomComputer::Electron& b) {
    // Compares all fields at once, including ones the tests never name, and tells apart floats
    // that compare equal, such as 0 and -0.
    return std::memcmp(&a, &b, sizeof a) == 0;
}

TEST_P(AtomComputerBackends, AFirstAtomWithOneElectronFillsShellAndElectronZero) {
    AtomScene scene(GetParam());
    AtomController* atom = scene.Place(1, {1}, {0.5f, -0.25f, 2});
    ASSERT_EQ(AtomComputer::numElectrons, 1);
    ASSERT_EQ(AtomComputer::numElectronOrbits, 1);
    // The same expectations run over the CPU entry and the one read back from the buffer, so an
    // upload that was missed fails here.
    for (const auto& orbit : {AtomComputer::electronOrbitsData[0], GpuOrbits()[0]}) {
        EXPECT_EQ(orbit.start, 0);
        EXPECT_EQ(orbit.count, 1);
        // The atom's radius plus 0.03125 less 0.00125. With the 0.05 expected next, that makes the
        // atom's own radius 0.02.
        EXPECT_FLOAT_EQ(orbit.radius, atom->radius + 0.03125f - 0.00125f);
        EXPECT_FLOAT_EQ(orbit.radius, 0.05f);
        EXPECT_EQ(orbit.center[0], 0.5f);
        EXPECT_EQ(orbit.center[1], -0.25f);
        EXPECT_EQ(orbit.center[2], 2.0f);
        EXPECT_EQ(orbit.atomicNumber, 1);
        EXPECT_EQ(orbit.dummy, 0);
    }
    // A default electron has orbit index 0, which is also the right index for the first shell, so
    // the whole record can be compared with it.
    AtomComputer::Electron fresh{};
    EXPECT_TRUE(SameBytes(GpuElectrons()[0], fresh));
    EXPECT_EQ(AtomComputer::electronsData[0].orbitIndex, 0);
    ASSERT_EQ(AtomComputer::atomControllers.size(), 1u);
    EXPECT_EQ(AtomComputer::atomControllers[0], atom);
}

// Atoms A (2, 8) and B (2); A goes: B's shell and electrons move down with the state the kernel gave
// them, renumbered.
TEST_P(AtomComputerBackends, RemovingTheFirstAtomCompactsTheTablesKeepingKernelState) {
    AtomScene scene(GetParam());
    AtomController* a = scene.Place(10, {2, 8}, {0, 0, 1});
    AtomController* b = scene.Place(2, {2}, {1, 0, 1});
    ASSERT_EQ(AtomComputer::numElectronOrbits, 3);
    // Starts are running sums of the electron counts before: A's shells hold 2 and 8, so they
    // start at 0 and 2, and B's shell follows at 10 with index 2.
    EXPECT_EQ(AtomComputer::electronOrbitsData[0].start, 0);
    EXPECT_EQ(AtomComputer::electronOrbitsData[1].start, 2);
    EXPECT_EQ(AtomComputer::electronOrbitsData[2].start, 10);
    EXPECT_EQ(AtomComputer::electronOrbitsData[2].atomicNumber, 2);
    EXPECT_EQ(AtomComputer::electronsData[10].orbitIndex, 2);

    PreferenceManager::electronDisplay = ElectronDisplay::Quantum; // the kernel now keeps drawn offsets
    // The preference is assigned directly above, which bypasses its change event, so the handler
    // is called by hand.
    AtomComputer::OnElectronDisplayChanged();
    Frames(3);
    const std::vector<AtomComputer::Electron> before = GpuElectrons();
    // Guards the comparison below: if the kernel had written nothing, blank records would match
    // blank records and the move would go untested.
    ASSERT_NE(before[10].initialized, 0) << "the kernel left no state to carry";

    AtomComputer::Remove(a);
    EXPECT_EQ(AtomComputer::numElectrons, 2);
    EXPECT_EQ(AtomComputer::numElectronOrbits, 1);
    const auto orbits = GpuOrbits();
    EXPECT_EQ(orbits[0].start, 0);
    EXPECT_EQ(orbits[0].count, 2);
    EXPECT_EQ(orbits[0].center[0], 1.0f);
    const auto electrons = GpuElectrons();
    for (int e = 0; e < 2; ++e) {
        EXPECT_EQ(electrons[e].orbitIndex, 0) << e;
        // Electrons 10 and 11 become 0 and 1. The orbit index falls from 2 to 0, and that is the
        // one field allowed to differ from the state before removal.
        AtomComputer::Electron expected = before[10 + e];
        expected.orbitIndex = 0;
        EXPECT_TRUE(SameBytes(electrons[e], expected)) << "electron " << e << " lost its kernel state";
    }
    ASSERT_EQ(AtomComputer::atomControllers.size(), 1u);
    EXPECT_EQ(AtomComputer::atomControllers[0], b);
    // A new atom goes after B with fresh electrons.
    scene.Place(3, {2, 1}, {2, 0, 1});
    EXPECT_EQ(AtomComputer::numElectrons, 5);
    // B keeps electrons 0 and 1, so the new shells start at 2 and 2 + 2 = 4, with orbit indices 1
    // and 2.
    EXPECT_EQ(GpuOrbits()[2].start, 4);
    EXPECT_TRUE(SameBytes(GpuElectrons()[1], electrons[1]));
    EXPECT_EQ(GpuElectrons()[4].orbitIndex, 2);
    // Slot 4 held one of A's electrons with kernel state before the removal, so adding must
    // overwrite the buffer entry rather than just raise the count.
    EXPECT_EQ(GpuElectrons()[4].initialized, 0);
}

TEST_P(AtomComputerBackends, TheFrameDispatchesAndDrawsAllElectronsOnceAndNothingWithoutAtoms) {
    AtomScene scene(GetParam());
    Frames(1);
    // Frames has already cleared its queue, so one more Render is needed to see that an empty
    // scene queues no draw.
    scene.computer->Render();
    EXPECT_TRUE(Host::Graphics::queued().empty());

    scene.Place(6, {2, 4}, {0, 0, 1});
    scene.Place(3, {2, 1}, {1, 0, 1});
    scene.computer->Render();
    ASSERT_EQ(Host::Graphics::queued().size(), 1u);
    const Host::Graphics::Queued& draw = Host::Graphics::queued()[0];
    EXPECT_EQ(draw.mesh, scene.computer->particleMesh);
    EXPECT_EQ(draw.material, scene.computer->electronMaterial);
    // Six electrons of carbon and three of lithium, from both atoms in one draw.
    ASSERT_EQ(draw.instances.size(), 9u);
    // Bohr: the electrons of shell 1 of the first atom lie on its path in the x-y plane.
    const float path = AtomShellData::ElectronPathRadius(AtomShellData::NucleusRadius(6), 1);
    for (int e = 2; e < 6; ++e) {
        // Column 3 of the matrix is its translation, the drawn position of the electron.
        Host::Vector3 p(draw.instances[e][3]);
        EXPECT_NEAR(glm::length(p - Host::Vector3(0, 0, 1)), path, 1e-5f) << e;
        EXPECT_NEAR(p.z, 1.0f, 1e-6f) << e;
        EXPECT_EQ(AtomComputer::electronTransformsData[e], draw.instances[e]);
    }
}

// The afterglow of one still quantum frame: each electron's kept places, drawn with it in the one
// instanced draw, spread as the hydrogen-like density of its orbitals says. Eight neon atoms; their
// second shell (2s2 2p6) is a quarter 2s and three quarters 2p, both with the same effective charge, so
// rho = r / ring radius * 5.25 (the shell's mean rho) follows 1/4 P2s + 3/4 P2p.
TEST_P(AtomComputerBackends, AStillQuantumFrameShowsTheOrbitalsRadialDensity) {
    AtomScene scene(GetParam());
    PreferenceManager::SetElectronDisplay(ElectronDisplay::Quantum);
    for (int i = 0; i < 8; ++i)
        scene.Place(10, {2, 8}, {i * 0.6f, 0, 1});
    // 20 redraws a second: 2.5 s fill every electron's kept places.
    Frames(150);
    // The 2.5 s of frames give about 50 redraws against the 32 places kept per electron, so the
    // trail is full. Frames cleared its queue, hence this extra render for the draw examined
    // below.
    AtomComputer::self->Render();
    ASSERT_EQ(Host::Graphics::queued().size(), 1u) << "one instanced draw";
    const size_t electrons = static_cast<size_t>(AtomComputer::numElectrons);
    EXPECT_EQ(Host::Graphics::queued()[0].instances.size(), electrons * AtomComputer::TRAIL_LENGTH)
        << "every electron and its 31 earlier places";

    std::vector<double> rho;
    for (size_t x = 0; x < electrons; ++x) {
        const AtomComputer::Orbit& shell =
            AtomComputer::electronOrbitsData[AtomComputer::electronsData[x].orbitIndex];
        // Neon's shells hold 2 and 8 electrons, so the count alone picks out the outer one.
        if (shell.count != 8) continue; // the second shell
        const Host::Vector3 centre(shell.center[0], shell.center[1], shell.center[2]);
        // Turns a drawn place into rho. A zero in the last matrix element marks an entry to pass
        // over. The factor is the mixture's mean: 2s averages 6 and 2p averages 5, so 6 / 4 + 5 *
        // 3 / 4 = 5.25 at the shell's radius.
        auto add = [&](const Host::Matrix4x4& m) {
            if (m[3][3] != 0.0f)
                rho.push_back(glm::length(Host::Vector3(m[3]) - centre) / shell.radius * 5.25);
        };
        add(AtomComputer::electronTransformsData[x]);
        for (int j = 0; j < AtomComputer::TRAIL_LENGTH; ++j)
            add(AtomComputer::electronTrailTransformsData[x * AtomComputer::TRAIL_LENGTH + j]);
    }
    // Eight atoms with eight outer electrons and 32 places, 2048 in all. The loop looks at 33
    // matrices per electron, the current one and 32 trail slots, so one slot of each must have
    // been passed over.
    ASSERT_EQ(rho.size(), 8u * 8 * AtomComputer::TRAIL_LENGTH);
    // Sorting lets the integral below move forward only, and makes a sample's position its share
    // of the measured distribution.
    std::sort(rho.begin(), rho.end());
    // The analytic distribution: P2s = rho^2 (2 - rho)^2 e^-rho / 8, P2p = rho^4 e^-rho / 24.
    auto density = [](double r) {
        return 0.25 * r * r * (2 - r) * (2 - r) * std::exp(-r) / 8 +
               0.75 * std::pow(r, 4) * std::exp(-r) / 24;
    };
    double cdf = 0, at = 0, worst = 0;
    const double step = 1e-3;
    std::vector<int> histogram(12, 0);
    for (size_t i = 0; i < rho.size(); ++i) {
        // Midpoint integration that carries on from the previous sample, so the whole range is
        // summed just once.
        for (; at < rho[i]; at += step)
            cdf += density(at + step / 2) * step;
        // The measured distribution jumps at each sample from i / n to (i + 1) / n, and the
        // largest gap may lie on either side of the jump, so both are compared.
        worst = std::max(
            {worst, std::abs(cdf - double(i) / rho.size()), std::abs(cdf - double(i + 1) / rho.size())});
        // Twelve bins of width 1; places at 12 or beyond have no bin and are left out here, though
        // they still count in the distance.
        if (rho[i] < 12) ++histogram[static_cast<size_t>(rho[i])];
    }
    EXPECT_LT(worst, 0.05) << "Kolmogorov-Smirnov distance to the analytic density";
    // The cloud's sphere holds nearly all of the drawn places of its atom.
    int inside = 0, all = 0;
    for (const auto& atom : AtomManager::GetAtoms())
        for (const Host::Matrix4x4& m : Host::Graphics::queued()[0].instances) {
            const float d = glm::length(Host::Vector3(m[3]) - atom->transform()->position());
            // Neighbours stand 0.6 apart, so 0.3 is the midpoint between two atoms and assigns a
            // place to the nearer one.
            if (d > 0.3f) continue; // another atom's
            ++all;
            inside += d <= atom->electronCloudSize;
        }
    // A share below 1 is accepted because the densities have a tail that never quite reaches zero.
    EXPECT_GE(inside, 0.93 * all);
    // The histogram peaks where the density does: rho 4 to 5, and the 2s node near rho 2 stays low.
    EXPECT_EQ(std::max_element(histogram.begin(), histogram.end()) - histogram.begin(), 4);
}

INSTANTIATE_TEST_SUITE_P(AtomComputer, AtomComputerBackends,
                         ::testing::Values(ComputeBackend::Cpu, ComputeBackend::Gl),
                         [](const auto& info) { return std::string(ComputeBackend::Name(info.param)); });

TEST(AtomComputer, RemovingTheLastAtomMovesNothingAndOnlyLowersTheCounts) {
    AtomScene scene;
    scene.Place(10, {2, 8}, {0, 0, 1});
    AtomController* last = scene.Place(11, {2, 8, 1}, {1, 0, 1});
    const auto orbits = AtomComputer::electronOrbitsData;
    const auto electrons = AtomComputer::electronsData;
    AtomComputer::Remove(last);
    EXPECT_EQ(AtomComputer::numElectrons, 10);
    EXPECT_EQ(AtomComputer::numElectronOrbits, 2);
    // Compares the tables at full size: the removed atom's entries stay behind past the lowered
    // counts, and nothing may read them there.
    EXPECT_EQ(std::memcmp(&orbits, &AtomComputer::electronOrbitsData, sizeof orbits), 0);
    EXPECT_EQ(std::memcmp(&electrons, &AtomComputer::electronsData, sizeof electrons), 0);
    AtomComputer::Remove(last); // no longer registered: nothing
    EXPECT_EQ(AtomComputer::numElectrons, 10);
}

TEST(AtomComputer, RefusedAtomsAreLoggedAndChangeNoTable) {
    AppTest::LogCapture log;
    AtomScene scene;
    AtomController* first = scene.Place(6, {2, 4});
    // Place has already registered the atom, so this second Add is the duplicate. The logged name
    // joins the atomic number and the template's name.
    AtomComputer::Add(first);
    ASSERT_EQ(log.Warnings(),
              (std::vector<std::string>{"Cannot add 6-Element because it's already been added!"}));
    // Starts at 1 because the first atom is already in, which brings the total to the limit of
    // eight.
    for (int i = 1; i < 8; ++i)
        scene.Place(6, {2, 4}, {float(i), 0, 1});
    ASSERT_EQ(AtomComputer::atomControllers.size(), 8u);
    const auto orbits = AtomComputer::electronOrbitsData;
    const int electrons = AtomComputer::numElectrons;
    // Refused for the number of atoms, not for space: eight carbons use 16 shells and 48
    // electrons, far below the tables' 56 and 944.
    AtomController* ninth = scene.Place(scene.Template(8, {2, 6}, "Oxygen"));
    EXPECT_EQ(log.Warnings().back(), "Max atoms reached! Cannot add 8-Oxygen");
    EXPECT_EQ(AtomComputer::numElectrons, electrons);
    EXPECT_EQ(AtomComputer::numElectronOrbits, 16);
    EXPECT_EQ(std::memcmp(&orbits, &AtomComputer::electronOrbitsData, sizeof orbits), 0);
    EXPECT_EQ(AtomComputer::atomControllers.size(), 8u);
    AtomComputer::Remove(ninth); // never registered: nothing
    EXPECT_EQ(AtomComputer::atomControllers.size(), 8u);
}

TEST(AtomComputer, AnAtomWhoseShellsWouldOverflowTheTablesIsRefused) {
    AppTest::LogCapture log;
    AtomScene scene;
    // Seven atoms take 826 electrons and 49 shells, leaving room for 118 and 7.
    for (int i = 0; i < 7; ++i)
        scene.Place(118, AtomTest::OganessonShells(), {float(i), 0, 1});
    // Seven shells of 118 are in use; a template of nine shells and 150 electrons does not fit.
    scene.Place(scene.Template(118, {2, 8, 18, 32, 32, 32, 18, 6, 2}, "Big"));
    EXPECT_EQ(log.Warnings().back(),
              "Cannot add 118-Big because its 9 shells do not fit the electron tables!");
    EXPECT_EQ(AtomComputer::numElectrons, 7 * 118);
    EXPECT_EQ(AtomComputer::numElectronOrbits, 49);
    // Fills both tables to the last entry, which also shows that the refused atom used up no
    // space.
    scene.Place(118, AtomTest::OganessonShells(), {8, 0, 1}); // the eighth of 118 fits exactly
    EXPECT_EQ(AtomComputer::numElectrons, AtomManager::MAX_PARTICLES);
    EXPECT_EQ(AtomComputer::numElectronOrbits, AtomManager::MAX_ORBITS);
}

TEST(AtomComputer, UpdateMovesTheShellsOfRegisteredAtomsOnly) {
    AtomScene scene;
    AtomController* a = scene.Place(6, {2, 4}, {0, 0, 1});
    AtomController* b = scene.Place(3, {2, 1}, {1, 0, 1});
    // Instantiated without going through Place, so it is never registered and Update has to pass
    // over it.
    AtomController* loose = Host::Instantiate(scene.Template(2, {2}));
    a->transform()->setPosition({5, 5, 5});
    b->transform()->setPosition({-1, -1, -1});
    AtomController* both[] = {b, loose};
    AtomComputer::Update(both);
    for (int k : {0, 1})
        EXPECT_EQ(AtomComputer::electronOrbitsData[k].center[0], 0.0f) << "a was not in the array";
    for (int k : {2, 3})
        EXPECT_EQ(AtomComputer::electronOrbitsData[k].center[1], -1.0f);
    std::vector<AtomComputer::Orbit> gpu(AtomManager::MAX_ORBITS);
    AtomComputer::electronOrbitsBuffer->GetData(std::span<AtomComputer::Orbit>(gpu));
    // The buffer must hold the new centre as well, or the kernel would go on drawing around the
    // old one.
    EXPECT_EQ(gpu[3].center[2], -1.0f);
    EXPECT_EQ(AtomComputer::numElectronOrbits, 4);
}

TEST(AtomComputer, RemoveAllEmptiesTheTablesAndTheNextAddStartsAtZero) {
    AtomScene scene;
    scene.Place(6, {2, 4});
    scene.Place(10, {2, 8});
    AtomComputer::RemoveAll();
    EXPECT_EQ(AtomComputer::numElectrons, 0);
    EXPECT_EQ(AtomComputer::numElectronOrbits, 0);
    EXPECT_TRUE(AtomComputer::atomControllers.empty());
    scene.computer->Render();
    EXPECT_TRUE(Host::Graphics::queued().empty());
    scene.Place(3, {2, 1}, {0, 0, 2});
    EXPECT_EQ(AtomComputer::electronOrbitsData[0].atomicNumber, 3);
    // Lithium's first shell has two electrons, so the second starts at 2 and electron 2 points to
    // shell 1, as in an empty table.
    EXPECT_EQ(AtomComputer::electronOrbitsData[1].start, 2);
    EXPECT_EQ(AtomComputer::electronsData[2].orbitIndex, 1);
}

TEST(AtomComputer, AnAtomDestroyedWithoutRemovalHasItsElectronsDropped) {
    AppTest::LogCapture log;
    AtomScene scene;
    AtomController* a = scene.Place(6, {2, 4}, {0, 0, 1});
    scene.Place(3, {2, 1}, {1, 0, 1});
    Host::DestroyImmediate(a->sceneObject());
    // Render notices the dead atom and compacts the tables before drawing. Carbon's six electrons
    // go and lithium's three move down to the front.
    scene.computer->Render();
    EXPECT_EQ(AtomComputer::numElectrons, 3);
    EXPECT_EQ(AtomComputer::electronOrbitsData[0].atomicNumber, 3);
    EXPECT_EQ(log.Warnings().back(),
              "AtomComputer: 6-Element was destroyed without being removed; its electrons are dropped");
}

// The quantum redraw schedule, on virtual real time.
class AtomComputerQuantum : public ::testing::Test {
protected:
    void SetUp() override {
        PreferenceManager::electronDisplay = ElectronDisplay::Quantum;
        AtomComputer::OnElectronDisplayChanged();
        scene.Place(1, {1});
        // Puts real time under the test's control; the schedule would otherwise follow the
        // machine's clock and the counts would vary between runs.
        Host::Time::useVirtualRealtime = true;
        Host::Time::virtualRealtime = 10;
    }
    // Runs `frames` frames of `step` real seconds; returns how often the redraw was raised.
    int Raises(int frames, double step) {
        int raises = 0;
        for (int i = 0; i < frames; ++i) {
            Host::Time::virtualRealtime += step;
            float rate = AtomComputer::quantumUpdateRateSeconds;
            float before = AtomComputer::nextQuantumUpdateSeconds;
            scene.computer->Render();
            Host::Graphics::ClearQueue();
            // The due time moves for two reasons: a raise, or a new interval that shifts it by the
            // difference. The second is taken out, so going from scale 1 to 2, which shifts it by
            // -0.025, does not count as a raise.
            float moved = AtomComputer::quantumUpdateRateSeconds - rate;
            if (AtomComputer::nextQuantumUpdateSeconds != before + moved) ++raises;
        }
        return raises;
    }
    AtomScene scene;
};

// At most one raise per frame, each once the interval 0.05 / time scale has passed; with fine frames
// that is about 1 / interval a second (20 at scale 1, 60 at 3, none while paused).
TEST_F(AtomComputerQuantum, RaisesFollowTheTimeScale) {
    const struct {
        float timeScale;
        float perSecond;
    } rows[] = {{1, 20}, {3, 60}, {0, 0}, {0.5f, 10}, {2, 40}};
    for (const auto& row : rows) {
        SCOPED_TRACE(row.timeScale);
        Host::Time::timeScale = row.timeScale;
        // Runs 0.2 s, two of the longest interval in the table, 0.1 s at scale 0.5, so the old
        // schedule does not leak into the count.
        Raises(200, 0.001); // settle on the new interval
        // Two seconds in steps of 1 ms, hence the division by 2. The tolerance is 5 percent plus
        // 0.5, since a raise waits for the next frame and the window may cut an interval.
        EXPECT_NEAR(Raises(2000, 0.001) / 2.0, row.perSecond, 0.05f * row.perSecond + 0.5f);
    }
    Host::Time::timeScale = 1;
    EXPECT_LE(Raises(100, 0.5), 100); // long frames: still once a frame at most
}

TEST_F(AtomComputerQuantum, AChangeOfTimeScaleMovesThePendingRedrawByTheChangeOfInterval) {
    Raises(3, 1.0 / 60);
    float now = Host::Time::realtimeSinceStartup();
    // Places the pending redraw 0.03 s ahead. Doubling the scale shortens the interval from 0.05
    // to 0.025, so the redraw moves 0.025 earlier, to 0.005 s ahead, still in the future and thus
    // not raised by this Render.
    AtomComputer::nextQuantumUpdateSeconds = now + 0.03f;
    Host::Time::timeScale = 2;
    scene.computer->Render();
    EXPECT_FLOAT_EQ(AtomComputer::quantumUpdateRateSeconds, 0.025f);
    EXPECT_NEAR(AtomComputer::nextQuantumUpdateSeconds - now, 0.005f, 1e-6f);
}

TEST_F(AtomComputerQuantum, RedrawnOffsetsChangeOnlyOnRaisedFramesAndBohrModeLeavesTheSchedule) {
    // Reads the electron back from the buffer, because the kernel writes the offset there.
    auto offset = [] {
        std::vector<AtomComputer::Electron> e(1);
        AtomComputer::electronsBuffer->GetData(std::span<AtomComputer::Electron>(e));
        return Host::Vector3(e[0].offset[0], e[0].offset[1], e[0].offset[2]);
    };
    // One step of 0.1 s is longer than the 0.05 s interval, so the electron has a drawn offset
    // before the comparison starts.
    Raises(1, 0.1);
    int changes = 0;
    Host::Vector3 last = offset();
    int raises = 0;
    for (int i = 0; i < 30; ++i) {
        raises += Raises(1, 1.0 / 60);
        if (offset() != last) ++changes;
        last = offset();
    }
    // Equality works both ways: a raised frame must move the electron, and a frame without a raise
    // must leave it still. Half a second at 20 a second makes about ten raises, so the check below
    // is not close.
    EXPECT_EQ(changes, raises);
    EXPECT_GT(raises, 5);
    PreferenceManager::electronDisplay = ElectronDisplay::Bohr;
    AtomComputer::OnElectronDisplayChanged();
    float next = AtomComputer::nextQuantumUpdateSeconds;
    // In quantum mode this would halve the interval to 0.025 and shift the due time; in Bohr mode
    // both must stay as they were.
    Host::Time::timeScale = 2;
    Raises(10, 1.0 / 60);
    EXPECT_EQ(AtomComputer::nextQuantumUpdateSeconds, next);
    EXPECT_FLOAT_EQ(AtomComputer::quantumUpdateRateSeconds, 0.05f);
}

TEST(AtomComputer, CreationSubscribesOnceAndDestructionReleasesTheBuffers) {
    AtomScene scene;
    EXPECT_EQ(AtomComputer::self, scene.computer);
    EXPECT_TRUE(TrackedPoseDriver::OnUpdate.Contains(Host::Delegate(scene.computer, &AtomComputer::Render)));
    EXPECT_EQ(PreferenceManager::OnElectronDisplayChanged.Count(), 1u);
    ASSERT_TRUE(AtomComputer::electronsBuffer);
    // Room for eight atoms of 118 electrons, and below, eight times seven shells makes 56. A
    // stride of 64 bytes is a 4 by 4 matrix of floats.
    EXPECT_EQ(AtomComputer::electronsBuffer->count(), 944);
    EXPECT_EQ(AtomComputer::electronTransformsBuffer->stride(), 64);
    EXPECT_EQ(AtomComputer::electronOrbitsBuffer->count(), 56);
    // Compared with its own earlier value rather than with 1, so the check does not depend on who
    // else listens to this event.
    const size_t ticks = TrackedPoseDriver::OnUpdate.Count();
    scene.computer->Awake(); // again: still held once
    EXPECT_EQ(TrackedPoseDriver::OnUpdate.Count(), ticks);
    EXPECT_EQ(PreferenceManager::OnElectronDisplayChanged.Count(), 1u);
    // Built while the computer still exists, because the pointer in the scene must not be followed
    // after the destruction below.
    const Host::Delegate<> render(scene.computer, &AtomComputer::Render);
    Host::DestroyImmediate(scene.computer->sceneObject());
    EXPECT_FALSE(TrackedPoseDriver::OnUpdate.Contains(render));
    EXPECT_TRUE(PreferenceManager::OnElectronDisplayChanged.Empty());
    EXPECT_FALSE(AtomComputer::electronsBuffer);
    EXPECT_FALSE(AtomComputer::self);
}

} // namespace
