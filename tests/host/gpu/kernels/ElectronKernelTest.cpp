#include "ElectronTables.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <functional>
#include <numeric>

namespace {

using namespace Host::ElectronKernel;

constexpr float TWO_PI = 6.2831855f;

// ---- configuration ------------------------------------------------------------------------------

std::string Describe(const Configuration& c) {
    static const char* letters = "spdf";
    std::string out;
    for (int s = 0; s < SUBSHELL_COUNT; ++s) {
        if (c[s] == 0) continue;
        if (!out.empty()) out += ' ';
        out += std::to_string(SUBSHELL_N[s]) + letters[SUBSHELL_L[s]] + std::to_string(c[s]);
    }
    return out;
}

TEST(ElectronKernel, GroundStatesFollowTheFillingOrderWithTheKnownExceptions) {
    const struct {
        int z;
        const char* configuration;
    } cases[] = {
        {1, "1s1"},
        {6, "1s2 2s2 2p2"},
        {24, "1s2 2s2 2p6 3s2 3p6 4s1 3d5"},           // Cr: half-filled 3d
        {26, "1s2 2s2 2p6 3s2 3p6 4s2 3d6"},           // Fe: as filled
        {29, "1s2 2s2 2p6 3s2 3p6 4s1 3d10"},          // Cu: full 3d
        {46, "1s2 2s2 2p6 3s2 3p6 4s2 3d10 4p6 4d10"}, // Pd: no 5s
        {57, "1s2 2s2 2p6 3s2 3p6 4s2 3d10 4p6 5s2 4d10 5p6 6s2 5d1"},
        {64, "1s2 2s2 2p6 3s2 3p6 4s2 3d10 4p6 5s2 4d10 5p6 6s2 4f7 5d1"}, // Gd: half-filled 4f
        {103, "1s2 2s2 2p6 3s2 3p6 4s2 3d10 4p6 5s2 4d10 5p6 6s2 4f14 5d10 6p6 7s2 5f14 7p1"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Describe(GroundState(c.z)), c.configuration) << "Z = " << c.z;
}

TEST(ElectronKernel, EveryElementHoldsItsElectronsWithinCapacity) {
    for (int z = 1; z <= 118; ++z) {
        Configuration c = GroundState(z);
        EXPECT_EQ(std::accumulate(c.begin(), c.end(), 0), z);
        for (int s = 0; s < SUBSHELL_COUNT; ++s) {
            EXPECT_GE(c[s], 0) << z;
            EXPECT_LE(c[s], 2 * (2 * SUBSHELL_L[s] + 1)) << z;
        }
    }
    EXPECT_EQ(ShellOccupancy(118), (std::vector<int>{2, 8, 18, 32, 32, 18, 8}));
    EXPECT_EQ(ShellOccupancy(64), (std::vector<int>{2, 8, 18, 25, 9, 2}));
    EXPECT_EQ(GroundState(0), GroundState(1)); // out-of-range numbers are clamped
    EXPECT_EQ(GroundState(500), GroundState(118));
}

TEST(ElectronKernel, EffectiveChargesFollowSlatersRules) {
    const struct {
        int z, n, l;
        float zEff;
    } cases[] = {
        {1, 1, 0, 1.0f},   {2, 1, 0, 1.70f},  {6, 2, 1, 3.25f},  {8, 2, 1, 4.55f},  {11, 3, 0, 2.20f},
        {26, 3, 2, 6.25f}, {26, 4, 0, 3.75f}, {30, 4, 0, 4.35f}, {30, 3, 2, 8.85f}, {64, 4, 3, 15.90f},
    };
    for (const auto& c : cases)
        EXPECT_NEAR(EffectiveCharge(GroundState(c.z), c.z, c.n, c.l), c.zEff, 1e-4f)
            << "Z = " << c.z << " n = " << c.n << " l = " << c.l;
}

TEST(ElectronKernel, ElectronsTakeTheirShellsOrbitalsOnePerOrbitalFirst) {
    // Nitrogen's second shell: 2s2 then one electron in each 2p orbital.
    Configuration n = GroundState(7);
    std::vector<std::pair<int, int>> lm;
    for (int i = 0; i < 5; ++i) {
        Orbital o = AssignOrbital(n, 2, i);
        EXPECT_EQ(o.n, 2);
        lm.emplace_back(o.l, o.m);
    }
    EXPECT_EQ(lm, (std::vector<std::pair<int, int>>{{0, 0}, {0, 0}, {1, 0}, {1, 1}, {1, -1}}));

    // Chromium's third shell: 3s2 3p6 then five unpaired 3d electrons.
    Configuration cr = GroundState(24);
    std::vector<int> ms;
    for (int i = 8; i < 13; ++i) {
        Orbital o = AssignOrbital(cr, 3, i);
        EXPECT_EQ(o.l, 2);
        ms.push_back(o.m);
    }
    std::sort(ms.begin(), ms.end());
    EXPECT_EQ(ms, (std::vector<int>{-2, -1, 0, 1, 2}));

    // A shell holding more than the ground state: free places of the shell, then round again.
    Configuration h = GroundState(1);
    EXPECT_EQ(AssignOrbital(h, 1, 1).l, 0);
    EXPECT_EQ(AssignOrbital(h, 1, 5).l, 0);
    EXPECT_EQ(AssignOrbital(h, 2, 3).l, 1);                // hydrogen has no second shell: 2s2 then 2p
    EXPECT_EQ(AssignOrbital(GroundState(118), 7, 8).l, 0); // 7s2 7p6 full: round again
}

TEST(ElectronKernel, ShellMeanRadiusAveragesTheAssignedOrbitals) {
    // Counted in closed form; must match walking the shell's electrons one by one.
    const struct {
        int z, n, count;
    } cases[] = {{26, 3, 14}, {26, 4, 2}, {64, 4, 25}, {1, 1, 1},
                 {1, 1, 5},   {1, 2, 20}, {118, 7, 8}, {118, 7, 30}};
    for (const auto& c : cases) {
        Configuration configuration = GroundState(c.z);
        double sum = 0;
        for (int i = 0; i < c.count; ++i) {
            Orbital o = AssignOrbital(configuration, c.n, i);
            sum +=
                (3.0 * c.n * c.n - o.l * (o.l + 1)) / (2.0 * EffectiveCharge(configuration, c.z, c.n, o.l));
        }
        EXPECT_NEAR(ShellMeanRadius(configuration, c.z, c.n, c.count), sum / c.count, 1e-5 * sum / c.count)
            << c.z << " " << c.n << " " << c.count;
    }
}

TEST(ElectronKernel, RingIndexComesBackFromTheShellRadius) {
    for (int z : {1, 6, 26, 92, 118})
        for (int ring = 0; ring < 7; ++ring)
            EXPECT_EQ(RingIndex(NucleusRadius(z) + 0.03125f - 0.00125f + ring * 0.06f, z), ring) << z;
    EXPECT_EQ(RingIndex(5.0f, 1), 6);
    EXPECT_EQ(RingIndex(-1.0f, 1), 0);
}

TEST(ElectronKernel, HashIsPcg) {
    // Reference values of the PCG hash (the GLSL kernel computes the same words).
    EXPECT_EQ(Hash(0u), 129708002u);
    EXPECT_EQ(Hash(1u), 2831084092u);
    std::uint32_t state = 7;
    float u = Random01(state);
    EXPECT_EQ(state, Hash(7u));
    EXPECT_EQ(u, static_cast<float>(Hash(7u) >> 8) / 16777216.0f);
}

// ---- sampling -----------------------------------------------------------------------------------

// Exact radial CDF of orbital (n, l) in rho: 1 - e^-x sum_j w_j x^j / j! (in double).
std::function<double(double)> RadialCdf(int n, int l) {
    int k = n - l - 1, a = 2 * l + 1;
    std::vector<double> lag(k + 1);
    auto choose = [](int m, int r) {
        double v = 1;
        for (int i = 1; i <= r; ++i)
            v = v * (m - r + i) / i;
        return v;
    };
    double factorial = 1;
    for (int i = 0; i <= k; ++i) {
        if (i) factorial *= i;
        lag[i] = (i % 2 ? -1 : 1) * choose(k + a, k - i) / factorial;
    }
    std::vector<double> c(2 * l + 2 + 2 * k + 1, 0.0);
    for (int i = 0; i <= k; ++i)
        for (int j = 0; j <= k; ++j)
            c[2 * l + 2 + i + j] += lag[i] * lag[j];
    std::vector<double> moment(c.size()); // c_k k!
    double f = 1, norm = 0;
    for (std::size_t i = 0; i < c.size(); ++i) {
        if (i) f *= static_cast<double>(i);
        moment[i] = c[i] * f;
        norm += moment[i];
    }
    std::vector<double> w(c.size());
    for (std::size_t j = 0; j < c.size(); ++j) {
        double s = 0, jf = 1;
        for (std::size_t i = j; i < c.size(); ++i)
            s += moment[i];
        for (std::size_t i = 1; i <= j; ++i)
            jf *= static_cast<double>(i);
        w[j] = s / norm / jf;
    }
    return [w](double x) {
        double tail = 0, power = 1;
        for (std::size_t j = 0; j < w.size(); ++j, power *= x)
            tail += w[j] * power;
        return 1.0 - std::exp(-x) * tail;
    };
}

double KolmogorovSmirnov(std::vector<double> samples, const std::function<double(double)>& cdf) {
    std::sort(samples.begin(), samples.end());
    double worst = 0, size = static_cast<double>(samples.size());
    for (std::size_t i = 0; i < samples.size(); ++i) {
        double f = cdf(samples[i]);
        worst = std::max({worst, std::abs(f - i / size), std::abs((i + 1) / size - f)});
    }
    return worst;
}

struct Draws {
    std::vector<double> radius; // rho
    std::vector<double> cosTheta;
};

Draws Draw(const Orbital& orbital, std::uint32_t seed, int count) {
    Draws d;
    std::uint32_t state = seed;
    for (int i = 0; i < count; ++i) {
        glm::vec3 p = SampleOrbital(orbital, state);
        double r = glm::length(glm::dvec3(p));
        d.radius.push_back(r);
        d.cosTheta.push_back(r > 0 ? p.z / r : 0.0);
    }
    return d;
}

constexpr int DRAWS = 100000;
// The 1% critical value of the Kolmogorov-Smirnov distance for this many draws.
const double KS_LIMIT = 1.63 / std::sqrt(static_cast<double>(DRAWS));

TEST(ElectronKernel, RadialDrawsFollowTheHydrogenLikeDensity) {
    const Orbital orbitals[] = {{1, 0, 0}, {2, 1, 0}, {3, 2, 0}, {3, 0, 0}, {4, 2, 1}, {7, 0, 0}};
    for (const Orbital& o : orbitals) {
        Draws d = Draw(o, 1234u + static_cast<std::uint32_t>(o.n * 8 + o.l), DRAWS);
        double mean = std::accumulate(d.radius.begin(), d.radius.end(), 0.0) / DRAWS;
        double expected = (3.0 * o.n * o.n - o.l * (o.l + 1)) / o.n; // <r> in units of rho
        EXPECT_NEAR(mean, expected, 0.02 * expected) << o.n << " " << o.l;
        EXPECT_LT(KolmogorovSmirnov(d.radius, RadialCdf(o.n, o.l)), KS_LIMIT) << o.n << " " << o.l;
    }
}

TEST(ElectronKernel, AngularDrawsFollowTheRealHarmonic) {
    // cos(theta) of p_z has density 3t^2/2; of d_z2 (3t^2 - 1)^2 / 1.6; of s it is uniform.
    auto pz = [](double t) { return (t * t * t + 1) / 2; };
    auto dz2 = [](double t) { return (1.8 * (std::pow(t, 5) + 1) - 2 * (t * t * t + 1) + (t + 1)) / 1.6; };
    auto s = [](double t) { return (t + 1) / 2; };
    EXPECT_LT(KolmogorovSmirnov(Draw({2, 1, 0}, 99u, DRAWS).cosTheta, pz), KS_LIMIT);
    EXPECT_LT(KolmogorovSmirnov(Draw({3, 2, 0}, 98u, DRAWS).cosTheta, dz2), KS_LIMIT);
    EXPECT_LT(KolmogorovSmirnov(Draw({1, 0, 0}, 97u, DRAWS).cosTheta, s), KS_LIMIT);

    // p_x lies along x: <x^2/r^2> = 3/5, <z^2/r^2> = 1/5; the xy lobes of d_xy leave z alone.
    std::uint32_t state = 5;
    double xx = 0, zz = 0, xyz = 0;
    for (int i = 0; i < DRAWS; ++i) {
        glm::vec3 d = SampleDirection(1, 1, state);
        xx += d.x * d.x;
        zz += d.z * d.z;
        glm::vec3 e = SampleDirection(2, -2, state);
        xyz += e.x * e.y; // positive and negative lobes balance
    }
    EXPECT_NEAR(xx / DRAWS, 0.6, 0.01);
    EXPECT_NEAR(zz / DRAWS, 0.2, 0.01);
    EXPECT_NEAR(xyz / DRAWS, 0.0, 0.01);
}

// ---- the kernel ---------------------------------------------------------------------------------

struct KernelFrames {
    ElectronTables tables;
    std::vector<glm::mat4> transforms;

    void Frame(const Uniforms& u) {
        transforms.resize(tables.electrons.size(), glm::mat4(-1.0f));
        for (std::uint32_t x = 0; x < tables.electrons.size(); ++x)
            RunElectron(x, tables.electrons, transforms, tables.orbits, u);
    }
    glm::vec3 Position(int x) const { return glm::vec3(transforms[x][3]); }
};

TEST(ElectronKernel, BohrElectronsAreEvenlySpacedOnTheirRingInItsPlane) {
    KernelFrames run;
    const glm::vec3 center(0.3f, -0.2f, 1.5f);
    run.tables.Add({10, center}); // neon: shells of 2 and 8
    Uniforms u;
    u.angle = 1.0f;
    run.Frame(u);
    for (int shell = 0; shell < 2; ++shell) {
        const Orbit& o = run.tables.orbits[shell];
        for (int i = 0; i < o.count; ++i) {
            glm::vec3 d = run.Position(o.start + i) - center;
            EXPECT_NEAR(glm::length(d), o.radius, 1e-5f);
            EXPECT_NEAR(d.z, 0.0f, 1e-6f);
            glm::vec3 next = run.Position(o.start + (i + 1) % o.count) - center;
            float between = std::acos(std::clamp(glm::dot(d, next) / (o.radius * o.radius), -1.0f, 1.0f));
            EXPECT_NEAR(between, std::min(TWO_PI / o.count, TWO_PI - TWO_PI / o.count), 1e-3f);
            const glm::mat4& m = run.transforms[o.start + i];
            EXPECT_EQ(m[0][0], BOHR_SIZE);
            EXPECT_EQ(m[3][3], 1.0f);
            EXPECT_EQ(m[0][1], 0.0f);
        }
    }
}

TEST(ElectronKernel, OuterBohrShellsTurnSlowerAndTheTurnIsSeamless) {
    KernelFrames run;
    run.tables.Add({10, glm::vec3(0.0f)});
    auto phase = [&](float angle, int x) {
        Uniforms u;
        u.angle = angle;
        run.Frame(u);
        glm::vec3 p = run.Position(x);
        return std::atan2(p.y, p.x);
    };
    auto turned = [&](int x) {
        float d = phase(0.11f, x) - phase(0.1f, x);
        return std::remainder(d, TWO_PI);
    };
    EXPECT_NEAR(turned(0), 7 * 0.01f, 1e-4f); // innermost shell
    EXPECT_NEAR(turned(2), 6 * 0.01f, 1e-4f); // the next one, slower
    // "angle" wraps at 2 pi; every shell turns a whole number of times per wrap, so nothing jumps.
    for (int x : {0, 2, 9}) {
        float before = phase(6.2831855f, x), after = phase(0.0f, x);
        EXPECT_NEAR(std::remainder(before - after, TWO_PI), 0.0f, 1e-4f) << x;
    }
}

TEST(ElectronKernel, CloudOffsetsAreRedrawnOnlyOnQuantumUpdates) {
    KernelFrames run;
    run.tables.Add({6, glm::vec3(0.0f, 0.0f, 1.0f)});
    Uniforms bohr;
    run.Frame(bohr);
    EXPECT_EQ(run.tables.electrons[0].initialized, 1); // seeded, nothing drawn yet
    EXPECT_EQ(run.tables.electrons[0].offset[0], 0.0f);

    Uniforms cloud;
    cloud.displayCloud = true;
    cloud.time = 2000;
    run.Frame(cloud); // the first cloud frame draws without an update
    EXPECT_EQ(run.tables.electrons[0].initialized, 2);
    glm::vec3 first = run.Position(3);
    EXPECT_EQ(run.transforms[3][0][0], CLOUD_SIZE);
    run.Frame(cloud);
    EXPECT_EQ(run.Position(3), first);
    cloud.updateQuantum = true;
    run.Frame(cloud);
    EXPECT_NE(run.Position(3), first);
    EXPECT_EQ(run.tables.electrons[5].dummy[1], 2.0f);                      // two draws
    EXPECT_EQ(run.tables.electrons[5].dummy[2], 2.0f * 64 + 1 * 8 + 1 + 3); // 2s2 2p0 2p1: m = 1

    // Electrons are seeded apart: no two share a key.
    std::vector<float> keys;
    for (const Electron& e : run.tables.electrons)
        keys.push_back(e.dummy[0]);
    std::sort(keys.begin(), keys.end());
    EXPECT_EQ(std::adjacent_find(keys.begin(), keys.end()), keys.end());
}

TEST(ElectronKernel, ADrawDependsOnTheElectronsStateNotItsTableIndex) {
    // Removing an atom moves later electrons down with their state; their clouds must carry on.
    KernelFrames both, alone;
    both.tables.Add({3, glm::vec3(-1.0f)});
    both.tables.Add({8, glm::vec3(1.0f)});
    alone.tables.Add({8, glm::vec3(1.0f)});
    Uniforms u;
    u.displayCloud = true;
    u.updateQuantum = true;
    u.time = 5000;
    both.Frame(u);
    for (std::size_t i = 0; i < alone.tables.electrons.size();
         ++i) { // the compaction's block copy; lithium's two shells go
        alone.tables.electrons[i] = both.tables.electrons[i + 3];
        alone.tables.electrons[i].orbitIndex -= 2;
    }
    u.time = 6000;
    both.Frame(u);
    alone.Frame(u);
    for (int x = 0; x < 8; ++x)
        EXPECT_EQ(alone.Position(x), both.Position(x + 3)) << x;
}

TEST(ElectronKernel, EachShellsCloudCentresOnItsRing) {
    KernelFrames run;
    run.tables.Add({26, glm::vec3(0.0f)}); // iron: 2, 8, 14, 2 with s, p and d subshells
    Uniforms u;
    u.displayCloud = true;
    u.updateQuantum = true;
    std::vector<double> sum(run.tables.orbits.size(), 0.0);
    const int frames = 1500;
    for (int frame = 0; frame < frames; ++frame) {
        u.time = frame * 1000;
        run.Frame(u);
        for (std::size_t s = 0; s < run.tables.orbits.size(); ++s) {
            const Orbit& o = run.tables.orbits[s];
            for (int i = 0; i < o.count; ++i)
                sum[s] += glm::length(run.Position(o.start + i)) / o.count;
        }
    }
    for (std::size_t s = 0; s < run.tables.orbits.size(); ++s)
        EXPECT_NEAR(sum[s] / frames, run.tables.orbits[s].radius, 0.03 * run.tables.orbits[s].radius) << s;
}

TEST(ElectronKernel, BadIndicesAreHarmless) {
    KernelFrames run;
    run.tables.Add({2, glm::vec3(0.0f)});
    run.tables.electrons[1].orbitIndex = 7; // no such shell
    run.Frame(Uniforms{});
    EXPECT_EQ(run.transforms[1], glm::mat4(0.0f));
    EXPECT_NE(run.transforms[0], glm::mat4(0.0f));
    std::vector<glm::mat4> few(1);
    RunElectron(1, run.tables.electrons, few, run.tables.orbits, Uniforms{}); // beyond the transforms
    RunElectron(99, run.tables.electrons, run.transforms, run.tables.orbits, Uniforms{});
    SUCCEED();
}

} // namespace
