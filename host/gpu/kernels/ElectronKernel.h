#pragma once
// The electron kernel "ElectronCompute"/"CSMain" on the CPU, the twin of
// content/shaders/compute/ElectronCompute.comp: same tables, same arithmetic in the same order, so the
// two backends write the same matrices.
//
// One thread group per electron (group x = electron index). Bohr mode (displayCloud false): a shell's
// electrons sit evenly spaced on their ring in the world x-y plane and turn with "angle", shell k
// (from 0) at 7 - k times its rate. Quantum mode: each electron belongs to one real orbital (n, l, m)
// of its element's ground-state configuration and, on every "updateQuantum" frame (and on its first
// quantum frame), is redrawn from that hydrogen-like orbital's |psi|^2 with a Slater effective
// charge, scaled so the mean radius of the shell's electrons is the ring's radius.
//
// The afterglow: in quantum mode every redraw also keeps its offset in the electron's row of
// TRAIL_LENGTH slots of "electronTrailOffsetsBuffer" (slot = draw counter mod TRAIL_LENGTH; w = 1 once
// written), and every frame the kernel writes "electronTrailTransformsBuffer": for each earlier draw a
// dot at the atom's centre plus that offset, smaller the older it is (the newest, which is the
// electron's own matrix, and unwritten slots get zero matrices: not drawn). Bohr mode writes neither.
//
// Kernel-owned electron state: `offset` = the drawn offset from the atom's centre (world units);
// `initialized` = 0 new, 1 seeded, 2 holds a drawn offset; `dummy` = (random key, draw counter,
// orbital code n * 64 + l * 8 + m + 3), each a whole number below 2^24 stored as a float.

#include <glm/glm.hpp>

#include <array>
#include <cstdint>
#include <span>

namespace Host::ElectronKernel {

// ---- tables -------------------------------------------------------------------------------------

constexpr int STRIDE_ELECTRON = 32;
constexpr int STRIDE_ELECTRON_TRANSFORM = 64;
constexpr int STRIDE_ELECTRON_ORBIT = 32;

struct Electron {
    std::int32_t orbitIndex;
    float offset[3];
    std::int32_t initialized;
    float dummy[3];
};

struct Orbit {
    std::int32_t start;
    std::int32_t count;
    float radius;
    float center[3];
    std::int32_t atomicNumber;
    std::int32_t dummy;
};

static_assert(sizeof(Electron) == STRIDE_ELECTRON);
static_assert(sizeof(Orbit) == STRIDE_ELECTRON_ORBIT);
static_assert(sizeof(glm::mat4) == STRIDE_ELECTRON_TRANSFORM);

struct Uniforms {
    bool displayCloud = false;
    bool updateQuantum = false;
    int time = 0;
    float angle = 0.0f;
};

// Drawn size of one electron (the particle mesh is a sphere of diameter 1).
constexpr float BOHR_SIZE = 0.012f;
constexpr float CLOUD_SIZE = 0.006f;
// Earlier draws kept per electron, and the size of the oldest relative to a new dot.
constexpr int TRAIL_LENGTH = 32;
constexpr float TRAIL_OLDEST_SIZE = 0.3f;
// Size of the dot drawn `age` redraws ago (1 to TRAIL_LENGTH - 1).
float TrailSize(int age);

// ---- configuration ------------------------------------------------------------------------------

// Subshells in filling order: 1s 2s 2p 3s 3p 4s 3d 4p 5s 4d 5p 6s 4f 5d 6p 7s 5f 6d 7p.
constexpr int SUBSHELL_COUNT = 19;
extern const int SUBSHELL_N[SUBSHELL_COUNT];
extern const int SUBSHELL_L[SUBSHELL_COUNT];
// Index of subshell (n, l) in the filling order, -1 when no ground state uses it.
int SubshellIndex(int n, int l);

// Electrons per subshell, in filling order.
using Configuration = std::array<int, SUBSHELL_COUNT>;
// The ground state of element `atomicNumber` (clamped to 1 to 118): filling order with the known
// exceptions (Cr, Cu, Nb, Mo, Ru, Rh, Pd, Ag, La, Ce, Gd, Pt, Au, Ac, Th, Pa, U, Np, Cm, Lr).
Configuration GroundState(int atomicNumber);
int Occupancy(const Configuration& configuration, int n, int l);

// Slater's effective nuclear charge for an electron of subshell (n, l); at least 1.
float EffectiveCharge(const Configuration& configuration, int atomicNumber, int n, int l);

struct Orbital {
    int n = 1;
    int l = 0;
    int m = 0;
};
// The orbital of electron `index` (from 0) of shell n: the configuration's electrons of that shell,
// s first, then its free places, then round again; within a subshell one per orbital first (m in the
// order 0, 1, -1, 2, -2, 3, -3), then paired.
Orbital AssignOrbital(const Configuration& configuration, int n, int index);

// Mean radius, in Bohr radii, of the first `count` electrons of shell n.
float ShellMeanRadius(const Configuration& configuration, int atomicNumber, int n, int count);

// The ring (0 innermost) a shell radius belongs to: radius = 0.02 cbrt(Z) + 0.03 + ring * 0.06.
int RingIndex(float radius, int atomicNumber);

// ---- random numbers and sampling ----------------------------------------------------------------

// PCG hash of one 32-bit word.
std::uint32_t Hash(std::uint32_t value);
// Advances `state` and returns a float in [0, 1) with 24 random bits.
float Random01(std::uint32_t& state);

// Quantiles of the scaled radius rho = 2 Z r / (n a0), 512 per subshell plus the tail rate.
constexpr int RADIAL_QUANTILES = 512;
constexpr int RADIAL_ROW = RADIAL_QUANTILES + 1;
extern const float RADIAL_QUANTILE_TABLE[SUBSHELL_COUNT * RADIAL_ROW];

// rho of orbital (n, l) by inverse transform of its radial density.
float SampleRadius(int n, int l, std::uint32_t& state);
// A direction distributed as the real spherical harmonic (l, m) squared, by rejection.
glm::vec3 SampleDirection(int l, int m, std::uint32_t& state);
// rho times direction: a point of the orbital in scaled units.
glm::vec3 SampleOrbital(const Orbital& orbital, std::uint32_t& state);

// ---- the kernel ---------------------------------------------------------------------------------

// Thread group x: moves electron x and writes its matrix. Out-of-range indices do nothing; an
// electron whose shell index is out of range gets a zero matrix (not drawn).
// `trailOffsets` and `trailTransforms` hold TRAIL_LENGTH rows per electron (rows of electrons beyond
// their size are not written).
void RunElectron(std::uint32_t x, std::span<Electron> electrons, std::span<glm::mat4> transforms,
                 std::span<const Orbit> orbits, const Uniforms& uniforms,
                 std::span<glm::vec4> trailOffsets = {}, std::span<glm::mat4> trailTransforms = {});

} // namespace Host::ElectronKernel
