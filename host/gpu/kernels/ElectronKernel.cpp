// The electron kernel on the CPU. Sections: configuration, effective charge and orbitals, random
// numbers, sampling, the kernel, registration. Keep every expression in step with ElectronCompute.comp
// (same operations in the same order): that is what makes the two backends agree.
// Rounding must match the GLSL kernel's: no fused multiply-adds, whatever the build's flags.
#if defined(__clang__)
#pragma clang fp contract(off)
#elif defined(__GNUC__)
#pragma GCC optimize("fp-contract=off")
#endif
#include "host/gpu/kernels/ElectronKernel.h"

#include "host/gpu/CpuKernels.h"

#include <algorithm>
#include <cmath>

namespace Host::ElectronKernel {

// ---- configuration ------------------------------------------------------------------------------

const int SUBSHELL_N[SUBSHELL_COUNT] = {1, 2, 2, 3, 3, 4, 3, 4, 5, 4, 5, 6, 4, 5, 6, 7, 5, 6, 7};
// Pairs with SUBSHELL_N by position, in filling order: entry 5 is (4, 0) and comes before entry 6,
// (3, 2). The configuration, the exceptions and the quantile rows share this index.
const int SUBSHELL_L[SUBSHELL_COUNT] = {0, 0, 1, 0, 1, 0, 2, 1, 0, 2, 1, 0, 3, 2, 1, 0, 3, 2, 1};

// One row of RADIAL_ROW entries per subshell. SampleRadius reads entries up to RADIAL_QUANTILES
// within a row, the last being a decay rate rather than a radius.
const float RADIAL_QUANTILE_TABLE[SUBSHELL_COUNT * RADIAL_ROW] = {
#include "content/shaders/compute/OrbitalRadialQuantiles.inc"
};

namespace {

// Ground states that differ from the filling order: element, subshell giving, subshell taking, count.
constexpr int EXCEPTION_COUNT = 20;
// For element 24 filling gives 4s2 3d4; {24, 5, 6, 1} moves one electron from subshell 5 to 6,
// making 4s1 3d5.
constexpr int EXCEPTIONS[EXCEPTION_COUNT][4] = {
    {24, 5, 6, 1},   {29, 5, 6, 1},   {41, 8, 9, 1},   {42, 8, 9, 1},   {44, 8, 9, 1},
    {45, 8, 9, 1},   {46, 8, 9, 2},   {47, 8, 9, 1},   {57, 12, 13, 1}, {58, 12, 13, 1},
    {64, 12, 13, 1}, {78, 11, 13, 1}, {79, 11, 13, 1}, {89, 16, 17, 1}, {90, 16, 17, 2},
    {91, 16, 17, 1}, {92, 16, 17, 1}, {93, 16, 17, 1}, {96, 16, 17, 1}, {103, 17, 18, 1},
};

// The first 2l + 1 entries are exactly the m values allowed for l, so for l = 1 the order is 0, 1,
// -1.
constexpr int M_ORDER[7] = {0, 1, -1, 2, -2, 3, -3};

// Filling-order index of (n, l) at [(n - 1) * 4 + l]; -1 where no ground state has electrons.
constexpr int SUBSHELL_INDEX[28] = {0, -1, -1, -1, 1,  2,  -1, -1, 3,  4,  6,  -1, 5,  7,
                                    9, 12, 8,  10, 13, 16, 11, 14, 17, -1, 15, 18, -1, -1};

// Counts two electrons for each m, so l = 2 holds 10. Subshells missing from the index hold 0,
// which keeps AssignOrbital from choosing them.
int Capacity(int n, int l) {
    return SubshellIndex(n, l) >= 0 ? 2 * (2 * l + 1) : 0;
}

} // namespace

// Returns -1 outside n 1 to 7 and l 0 to 3 as well as for unused pairs. (3, 2) reads entry 10,
// which is 6.
int SubshellIndex(int n, int l) {
    if (n < 1 || n > 7 || l < 0 || l > 3) return -1;
    return SUBSHELL_INDEX[(n - 1) * 4 + l];
}

Configuration GroundState(int atomicNumber) {
    int z = std::clamp(atomicNumber, 1, 118);
    Configuration configuration{};
    int left = z;
    for (int s = 0; s < SUBSHELL_COUNT; ++s) {
        // Fills each subshell to its capacity before the next. The capacities add up to 118, so
        // nothing is left over for the largest element.
        int take = std::min(left, 2 * (2 * SUBSHELL_L[s] + 1));
        configuration[s] = take;
        left -= take;
    }
    for (const auto& e : EXCEPTIONS) {
        if (e[0] != z) continue;
        configuration[e[1]] -= e[3];
        configuration[e[2]] += e[3];
    }
    return configuration;
}

int Occupancy(const Configuration& configuration, int n, int l) {
    int s = SubshellIndex(n, l);
    return s >= 0 ? configuration[s] : 0;
}

// ---- effective charge and orbitals ----------------------------------------------------------------

float EffectiveCharge(const Configuration& configuration, int atomicNumber, int n, int l) {
    // Sums how much each electron screens the nucleus for one in (n, l). For carbon's 2p, two 1s
    // electrons give 1.70 and four in the shell 1.40; less 0.35 for itself that is 2.75, leaving a
    // charge of 3.25.
    int group = l <= 1 ? 0 : l - 1; // Slater's groups within a shell: sp, d, f
    float shielding = 0.0f;
    for (int s = 0; s < SUBSHELL_COUNT; ++s) {
        int q = configuration[s];
        if (q == 0) continue;
        int n2 = SUBSHELL_N[s];
        int l2 = SUBSHELL_L[s];
        int group2 = l2 <= 1 ? 0 : l2 - 1;
        float c = 0.0f;
        // For s and p, the next inner shell screens 0.85 and deeper ones 1. Electrons farther out
        // keep the initial 0.
        if (l <= 1) {
            if (n2 == n && group2 == 0)
                c = n == 1 ? 0.30f : 0.35f;
            else if (n2 == n)
                c = 0.0f;
            else if (n2 == n - 1)
                c = 0.85f;
            else if (n2 < n - 1)
                c = 1.0f;
        } else {
            // For d and f, each lower shell and each lower group of the same shell screens fully.
            if (n2 == n && group2 == group)
                c = 0.35f;
            else if (n2 < n || (n2 == n && group2 < group))
                c = 1.0f;
        }
        shielding = shielding + static_cast<float>(q) * c;
    }
    float self = (l <= 1 && n == 1) ? 0.30f : 0.35f;
    // The loop also counted the electron itself, so its share is taken out. An empty subshell had
    // no such electron to count.
    if (Occupancy(configuration, n, l) > 0) shielding = shielding - self;
    // The floor of 1 keeps the divisions by this charge in ShellMeanRadius and DrawOffset finite.
    return std::max(static_cast<float>(std::clamp(atomicNumber, 1, 118)) - shielding, 1.0f);
}

// Maps an electron's index in a shell to an orbital: occupied places first, then free ones, then
// the whole shell again. In carbon's shell 2, with 2 and 2 of 2 and 6 places taken, index 3 is the
// second p electron and gets m = 1. Index 5 falls on a free p place with j = 3, and m is 0.
Orbital AssignOrbital(const Configuration& configuration, int n, int index) {
    int q[4];
    int capacity[4];
    int total = 0;
    for (int l = 0; l < 4; ++l) {
        q[l] = Occupancy(configuration, n, l);
        capacity[l] = Capacity(n, l);
        total += capacity[l];
    }
    int rest = std::max(index, 0);
    int l = 0;
    int j = 0;
    bool found = false;
    for (int k = 0; k < 4 && !found; ++k) { // the configuration's electrons
        if (rest < q[k]) {
            l = k, j = rest, found = true;
        } else {
            rest -= q[k];
        }
    }
    for (int k = 0; k < 4 && !found; ++k) { // then the shell's free places
        int free = capacity[k] - q[k];
        if (rest < free) {
            l = k, j = q[k] + rest, found = true;
        } else {
            rest -= free;
        }
    }
    // Both passes together consumed one full shell, so the remainder selects the place in a
    // further round. A shell without places falls back to l = 0, m = 0.
    if (!found) rest = total > 0 ? rest % total : 0;
    for (int k = 0; k < 4 && !found; ++k) { // round again over the whole shell
        if (rest < capacity[k]) {
            l = k, j = rest, found = true;
        } else {
            rest -= capacity[k];
        }
    }
    // j counts places within the subshell; its second half wraps round to the same m values.
    return {n, l, M_ORDER[j % (2 * l + 1)]};
}

// Averages over the electrons that indices 0 to count - 1 would get, by counting them per subshell
// instead of calling AssignOrbital for each. The three steps must follow the same order as there,
// or the cloud's scale drifts from its samples.
float ShellMeanRadius(const Configuration& configuration, int atomicNumber, int n, int count) {
    // Electrons per subshell among the first `count` of the shell, in the order AssignOrbital gives.
    int q[4];
    int capacity[4];
    int total = 0;
    for (int l = 0; l < 4; ++l) {
        q[l] = Occupancy(configuration, n, l);
        capacity[l] = Capacity(n, l);
        total += capacity[l];
    }
    int electrons = std::max(count, 1);
    int rest = electrons;
    int taken[4] = {0, 0, 0, 0};
    for (int l = 0; l < 4; ++l) {
        int k = std::min(rest, q[l]);
        taken[l] += k;
        rest -= k;
    }
    for (int l = 0; l < 4; ++l) {
        int k = std::min(rest, capacity[l] - q[l]);
        taken[l] += k;
        rest -= k;
    }
    // For carbon's shell 2 and count 20, the first steps place 8, and the remaining 12 make one
    // full round of 8 plus 4. That gives 6 in s and 14 in p.
    int rounds = total > 0 ? rest / total : 0;
    rest = total > 0 ? rest % total : 0;
    for (int l = 0; l < 4; ++l) {
        int k = std::min(rest, capacity[l]);
        taken[l] += rounds * capacity[l] + k;
        rest -= k;
    }
    float sum = 0.0f;
    for (int l = 0; l < 4; ++l) {
        if (taken[l] == 0) continue;
        float zEff = EffectiveCharge(configuration, atomicNumber, n, l);
        // The mean radius of a hydrogen-like orbital in Bohr radii; n = 1, l = 0 and a charge of 1
        // give 1.5.
        float meanRadius = static_cast<float>(3 * n * n - l * (l + 1)) / (2.0f * zEff);
        sum = sum + static_cast<float>(taken[l]) * meanRadius;
    }
    return sum / static_cast<float>(electrons);
}

// Finds the ring nearest to a radius, with ring 0 at nucleus + 0.03 and steps of 0.06. For element
// 1 and radius 0.11, 0.06 remains after the offsets, which is ring 1. Results outside 0 to 6 are
// clamped to the seven shells.
int RingIndex(float radius, int atomicNumber) {
    float nucleus = 0.02f * std::pow(static_cast<float>(std::clamp(atomicNumber, 1, 118)), 1.0f / 3.0f);
    float ring = std::floor((radius - nucleus - (0.03125f - 0.00125f)) / 0.06f + 0.5f);
    return static_cast<int>(std::clamp(ring, 0.0f, 6.0f));
}

// ---- random numbers -------------------------------------------------------------------------------

std::uint32_t Hash(std::uint32_t value) {
    return KernelHash(value);
}

float Random01(std::uint32_t& state) {
    return KernelRandom01(state);
}

// ---- sampling -------------------------------------------------------------------------------------

float SampleRadius(int n, int l, std::uint32_t& state) {
    // An unknown subshell uses row 0, as -1 would point in front of the table.
    int row = std::max(SubshellIndex(n, l), 0) * RADIAL_ROW;
    float scaled = Random01(state) * static_cast<float>(RADIAL_QUANTILES); // exact: a power of two
    // Relies on the draw being below 1; at 1 the bin would be RADIAL_QUANTILES and the read of
    // q[bin + 1] would leave the row's radii.
    int bin = static_cast<int>(scaled);
    float t = scaled - static_cast<float>(bin);
    const float* q = RADIAL_QUANTILE_TABLE + row;
    // Inverts the cumulative share, which grows as rho^(2l+3). For l = 0 and t = 0.125 the cube
    // root gives half of q[1].
    if (bin == 0) // near the nucleus the density grows as rho^(2l+2)
        return q[1] * std::pow(t, 1.0f / static_cast<float>(2 * l + 3));
    // Inverse of an exponential that starts at q[bin], with the row's last entry as its rate.
    if (bin == RADIAL_QUANTILES - 1) // the far tail falls off exponentially
        return q[bin] - std::log(1.0f - t) / q[RADIAL_QUANTILES];
    return q[bin] + t * (q[bin + 1] - q[bin]);
}

namespace {

// The real harmonic (l, m) as a homogeneous polynomial of degree l in (x, y, z), with r2 = x^2+y^2+z^2,
// scaled to a maximum of 1 on the unit sphere.
float Harmonic(int l, int m, float x, float y, float z, float r2) {
    // l = 0 does not get here, since SampleDirection returns before asking. Past the l = 2 block
    // the formulas are those of l = 3, ending with m = -3.
    if (l == 1) return m == 0 ? z : (m == 1 ? x : y);
    if (l == 2) {
        if (m == 0) return 0.5f * (3.0f * z * z - r2);
        if (m == 1) return 2.0f * x * z;
        if (m == -1) return 2.0f * y * z;
        if (m == 2) return x * x - y * y;
        return 2.0f * x * y;
    }
    if (m == 0) return 0.5f * z * (5.0f * z * z - 3.0f * r2);
    if (m == 1) return 0.72618437f * x * (5.0f * z * z - r2);
    if (m == -1) return 0.72618437f * y * (5.0f * z * z - r2);
    if (m == 2) return 2.5980762f * z * (x * x - y * y);
    if (m == -2) return 5.1961524f * x * y * z;
    if (m == 3) return x * (x * x - 3.0f * y * y);
    return y * (3.0f * x * x - y * y);
}

} // namespace

glm::vec3 SampleDirection(int l, int m, std::uint32_t& state) {
    // Candidates are lattice points of a spherical shell (uniform in direction); the acceptance test
    // uses only exact integers and correctly rounded products, so both backends decide alike.
    glm::vec3 last(0.0f, 0.0f, 1.0f);
    // The limit bounds the work. If no candidate is accepted, the latest one in the shell is
    // returned, or +z if there was none.
    for (int attempt = 0; attempt < 256; ++attempt) {
        state = Hash(state);
        // Ten bits per axis give -512 to 511.
        int x = static_cast<int>(state & 1023u) - 512;
        int y = static_cast<int>((state >> 10u) & 1023u) - 512;
        int z = static_cast<int>((state >> 20u) & 1023u) - 512;
        int r2 = x * x + y * y + z * z;
        // Cutting off the cube's corners keeps directions even; dropping points near the centre
        // avoids the few coarse directions found there.
        if (r2 < 64 * 64 || r2 > 512 * 512) continue;
        float fr2 = static_cast<float>(r2);
        last =
            glm::vec3(static_cast<float>(x), static_cast<float>(y), static_cast<float>(z)) / std::sqrt(fr2);
        if (l == 0) return last;
        float u = Random01(state);
        float f = Harmonic(l, m, static_cast<float>(x), static_cast<float>(y), static_cast<float>(z), fr2);
        float r2l = l == 1 ? fr2 : (l == 2 ? fr2 * fr2 : fr2 * fr2 * fr2);
        // Accepts with chance (f / r^l)^2, written without a division. For l = 1, m = 0 and the
        // point (300, 0, 400), f^2 is 160000 and r2 is 250000, so the chance is 0.64.
        if (u * r2l <= f * f) return last;
    }
    return last;
}

// Radius and direction draw from the same state, so swapping the calls would change each sample
// and break agreement with the GLSL kernel.
glm::vec3 SampleOrbital(const Orbital& orbital, std::uint32_t& state) {
    float rho = SampleRadius(orbital.n, orbital.l, state);
    glm::vec3 direction = SampleDirection(orbital.l, orbital.m, state);
    return direction * rho;
}

// ---- the kernel -----------------------------------------------------------------------------------

namespace {

constexpr float TWO_PI = 6.2831855f;
constexpr float GOLDEN_ANGLE = 2.3999631f;

// A new offset for electron `index` of a shell of `count`, from its orbital; advances the counter.
glm::vec3 DrawOffset(Electron& e, const Orbit& o, int z, int n, int index, int count) {
    Configuration configuration = GroundState(z);
    Orbital orbital = AssignOrbital(configuration, n, index);
    // dummy[0] holds the electron's key and dummy[1] its draw counter. Both stay below 2^24, where
    // a float stores whole numbers exactly.
    std::uint32_t key = static_cast<std::uint32_t>(e.dummy[0]);
    std::uint32_t counter = static_cast<std::uint32_t>(e.dummy[1]);
    // The state depends only on key and counter, so a draw can be repeated and no generator state
    // needs storing.
    std::uint32_t state = Hash(key + Hash(counter));
    glm::vec3 point = SampleOrbital(orbital, state);
    float zEff = EffectiveCharge(configuration, z, orbital.n, orbital.l);
    float bohr = static_cast<float>(orbital.n) / (2.0f * zEff); // Bohr radii per unit of rho
    // Makes the shell's mean radius come out as the orbit's radius, whatever the element.
    float scale = o.radius * bohr / ShellMeanRadius(configuration, z, n, count);
    // The mask wraps 16777215 to 0, before floats would start to skip integers.
    e.dummy[1] = static_cast<float>((counter + 1u) & 0xFFFFFFu);
    // Packs the orbital into one number; m + 3 is never negative. (3, 2, -1) becomes 192 + 16 + 2
    // = 210.
    e.dummy[2] = static_cast<float>(orbital.n * 64 + orbital.l * 8 + orbital.m + 3);
    return point * scale;
}

// Uniform scale plus translation, with the position in the last column because glm indexes columns
// first.
glm::mat4 Placement(const glm::vec3& position, float size) {
    glm::mat4 m(0.0f);
    m[0][0] = size;
    m[1][1] = size;
    m[2][2] = size;
    m[3] = glm::vec4(position, 1.0f);
    return m;
}

} // namespace

// Shrinks linearly from CLOUD_SIZE at age 0 to CLOUD_SIZE * TRAIL_OLDEST_SIZE at age TRAIL_LENGTH
// - 1.
float TrailSize(int age) {
    const float t = static_cast<float>(age) / static_cast<float>(TRAIL_LENGTH - 1);
    return CLOUD_SIZE * (1.0f - (1.0f - TRAIL_OLDEST_SIZE) * t);
}

void RunElectron(std::uint32_t x, std::span<Electron> electrons, std::span<glm::mat4> transforms,
                 std::span<const Orbit> orbits, const Uniforms& uniforms, std::span<glm::vec4> trailOffsets,
                 std::span<glm::mat4> trailTransforms) {
    // The group count may exceed the buffers; surplus invocations write nothing.
    if (x >= electrons.size() || x >= transforms.size()) return;
    Electron& e = electrons[x];
    if (e.orbitIndex < 0 || static_cast<std::size_t>(e.orbitIndex) >= orbits.size()) {
        // An all-zero matrix collapses the electron, so a slot without an orbit is not drawn.
        transforms[x] = glm::mat4(0.0f);
        return;
    }
    const Orbit& o = orbits[static_cast<std::size_t>(e.orbitIndex)];
    int z = std::clamp(o.atomicNumber, 1, 118);
    int count = std::max(o.count, 1);
    // Position within the orbit's shell, clamped so that an inconsistent start still gives a valid
    // index.
    int index = std::clamp(static_cast<int>(x) - o.start, 0, count - 1);
    int ring = RingIndex(o.radius, z);
    // initialized goes from 0 to 1 when the key is set and to 2 when the first offset is drawn.
    if (e.initialized == 0) {
        std::uint32_t key = Hash(x ^ Hash(static_cast<std::uint32_t>(uniforms.time))) & 0xFFFFFFu;
        e.dummy[0] = static_cast<float>(key);
        e.dummy[1] = 0.0f;
        e.dummy[2] = 0.0f;
        e.initialized = 1;
    }
    glm::vec3 center(o.center[0], o.center[1], o.center[2]);
    const std::size_t trail = static_cast<std::size_t>(x) * TRAIL_LENGTH;
    // Spans too short for this electron's part only switch the trail off; the electron itself is
    // still placed.
    const bool hasTrail =
        trail + TRAIL_LENGTH <= trailOffsets.size() && trail + TRAIL_LENGTH <= trailTransforms.size();
    if (uniforms.displayCloud) {
        if (uniforms.updateQuantum || e.initialized < 2) {
            // Must be read before DrawOffset, which advances the counter. The first draw therefore
            // lands in slot 0.
            const std::uint32_t slot = static_cast<std::uint32_t>(e.dummy[1]) % TRAIL_LENGTH;
            glm::vec3 offset = DrawOffset(e, o, z, ring + 1, index, count);
            e.offset[0] = offset.x;
            e.offset[1] = offset.y;
            e.offset[2] = offset.z;
            e.initialized = 2;
            // w = 1 marks the slot as filled; slots with w = 0 are skipped below, so the buffer
            // has to start out zeroed.
            if (hasTrail) trailOffsets[trail + slot] = glm::vec4(offset, 1.0f);
        }
        glm::vec3 offset(e.offset[0], e.offset[1], e.offset[2]);
        // Offsets are stored relative to the centre, so cloud and trail follow a moving atom
        // without new draws.
        transforms[x] = Placement(center + offset, CLOUD_SIZE);
        if (hasTrail) {
            // Adding TRAIL_LENGTH keeps the unsigned subtraction from wrapping. With a length of 8
            // and the counter at 5, newest is 12: slot 4 has age 0, slot 3 age 1 and slot 5 age 7.
            const std::uint32_t newest = static_cast<std::uint32_t>(e.dummy[1]) + TRAIL_LENGTH - 1u;
            for (std::uint32_t j = 0; j < static_cast<std::uint32_t>(TRAIL_LENGTH); ++j) {
                const int age = static_cast<int>((newest - j) % TRAIL_LENGTH);
                const glm::vec4 kept = trailOffsets[trail + j];
                // Age 0 is hidden because transforms[x] already shows that point at full size.
                trailTransforms[trail + j] = age == 0 || kept.w == 0.0f
                                                 ? glm::mat4(0.0f)
                                                 : Placement(center + glm::vec3(kept), TrailSize(age));
            }
        }
        return;
    }
    // Ring 0 turns seven times as fast as ring 6. Electrons are spread evenly round their ring,
    // and the golden angle keeps the rings' first electrons from lining up. This branch leaves the
    // trail transforms untouched.
    float phi = uniforms.angle * static_cast<float>(7 - ring) +
                TWO_PI * static_cast<float>(index) / static_cast<float>(count) +
                static_cast<float>(ring) * GOLDEN_ANGLE;
    glm::vec3 onRing(o.radius * std::cos(phi), o.radius * std::sin(phi), 0.0f);
    transforms[x] = Placement(center + onRing, BOHR_SIZE);
}

// ---- registration ---------------------------------------------------------------------------------

namespace {

void Run(const CpuKernelArgs& args, glm::uvec3 groups) {
    std::span<Electron> electrons = args.Buffer<Electron>("electronsBuffer");
    std::span<glm::mat4> transforms = args.Buffer<glm::mat4>("electronTransformsBuffer");
    std::span<Orbit> orbits = args.Buffer<Orbit>("electronOrbitsBuffer");
    std::span<glm::vec4> trailOffsets = args.Buffer<glm::vec4>("electronTrailOffsetsBuffer");
    std::span<glm::mat4> trailTransforms = args.Buffer<glm::mat4>("electronTrailTransformsBuffer");
    // Checked once after the five lookups, before an element is read or written.
    if (args.Failed()) return;
    Uniforms uniforms;
    uniforms.displayCloud = args.Bool("displayCloud");
    uniforms.updateQuantum = args.Bool("updateQuantum");
    uniforms.time = args.Int("time");
    uniforms.angle = args.Float("angle");
    // Runs the electrons one after another and uses only groups.x; each call writes just its own
    // electron's entries, so the order does not matter.
    for (std::uint32_t x = 0; x < groups.x; ++x)
        RunElectron(x, electrons, transforms, orbits, uniforms, trailOffsets, trailTransforms);
}

// Constructed during static initialization, handing over the program name, the kernel name and the
// function to run.
const CpuKernelRegistration registration{"ElectronCompute", "CSMain", Run};

} // namespace

} // namespace Host::ElectronKernel
