#version 430
// Moves every electron of every placed atom and writes the matrix its particle is drawn with.
// One work group per electron (group x = electron index).
//
// Bohr mode: a shell's electrons sit evenly spaced on their ring in the world x-y plane and turn with
// "angle", shell k (from 0) at 7 - k times its rate. Quantum mode: each electron belongs to one real
// orbital (n, l, m) of its element's ground-state configuration and on every "updateQuantum" frame
// (and on its first quantum frame) is redrawn from that hydrogen-like orbital's |psi|^2 with a Slater
// effective charge, scaled so the mean radius of the shell's electrons is the ring's radius.
//
// The afterglow: in quantum mode every redraw also keeps its offset in the electron's row of
// TRAIL_LENGTH slots of electronTrailOffsetsBuffer (slot = draw counter mod TRAIL_LENGTH, w = 1 once
// written), and every frame electronTrailTransformsBuffer gets a dot per earlier draw, smaller the
// older it is (the newest, the electron's own matrix, and unwritten slots: zero matrices).
//
// Electron state owned here: offset = drawn offset from the atom's centre; initialized = 0 new,
// 1 seeded, 2 holds a drawn offset; dummy = (random key, draw counter, orbital code
// n * 64 + l * 8 + m + 3), each a whole number below 2^24 stored as a float.
//
// The C++ twin (host/gpu/kernels/ElectronKernel.cpp) repeats every expression in the same order;
// `precise` keeps the compiler from fusing or reordering them, so both backends agree.

#pragma kernel CSMain
#pragma data radialQuantilesBuffer "OrbitalRadialQuantiles.inc"

layout(local_size_x = 1, local_size_y = 1, local_size_z = 1) in;

struct Electron {
    int orbitIndex;
    float offsetX, offsetY, offsetZ;
    int initialized;
    float dummyX, dummyY, dummyZ;
};

struct Orbit {
    int start;
    int count;
    float radius;
    float centerX, centerY, centerZ;
    int atomicNumber;
    int dummy;
};

layout(std430) buffer electronsBuffer { Electron electrons[]; };
layout(std430) writeonly buffer electronTransformsBuffer { mat4 electronTransforms[]; };
layout(std430) readonly buffer electronOrbitsBuffer { Orbit orbits[]; };
layout(std430) buffer electronTrailOffsetsBuffer { vec4 trailOffsets[]; };
layout(std430) writeonly buffer electronTrailTransformsBuffer { mat4 trailTransforms[]; };
// 19 rows (subshells in filling order) of 512 quantiles of rho = 2 Z r / (n a0), then the tail rate.
layout(std430) readonly buffer radialQuantilesBuffer { float radialQuantiles[]; };

uniform bool displayCloud;
uniform bool updateQuantum;
uniform int time;
uniform float angle;

const float BOHR_SIZE = 0.012;
const float CLOUD_SIZE = 0.006;
const int TRAIL_LENGTH = 32;
const float TRAIL_OLDEST_SIZE = 0.3;
const float TWO_PI = 6.2831855;
const float GOLDEN_ANGLE = 2.3999631;
const int RADIAL_QUANTILES = 512;
const int RADIAL_ROW = 513;

// ---- configuration ------------------------------------------------------------------------------

const int SUBSHELL_COUNT = 19;
const int SUBSHELL_N[19] = int[19](1, 2, 2, 3, 3, 4, 3, 4, 5, 4, 5, 6, 4, 5, 6, 7, 5, 6, 7);
const int SUBSHELL_L[19] = int[19](0, 0, 1, 0, 1, 0, 2, 1, 0, 2, 1, 0, 3, 2, 1, 0, 3, 2, 1);

// Ground states that differ from the filling order: element, subshell giving, subshell taking, count.
const int EXCEPTION_COUNT = 20;
const ivec4 EXCEPTIONS[20] = ivec4[20](
    ivec4(24, 5, 6, 1), ivec4(29, 5, 6, 1), ivec4(41, 8, 9, 1), ivec4(42, 8, 9, 1), ivec4(44, 8, 9, 1),
    ivec4(45, 8, 9, 1), ivec4(46, 8, 9, 2), ivec4(47, 8, 9, 1), ivec4(57, 12, 13, 1), ivec4(58, 12, 13, 1),
    ivec4(64, 12, 13, 1), ivec4(78, 11, 13, 1), ivec4(79, 11, 13, 1), ivec4(89, 16, 17, 1), ivec4(90, 16, 17, 2),
    ivec4(91, 16, 17, 1), ivec4(92, 16, 17, 1), ivec4(93, 16, 17, 1), ivec4(96, 16, 17, 1), ivec4(103, 17, 18, 1));

const int M_ORDER[7] = int[7](0, 1, -1, 2, -2, 3, -3);

// Filling-order index of (n, l) at [(n - 1) * 4 + l]; -1 where no ground state has electrons.
const int SUBSHELL_INDEX[28] = int[28](0, -1, -1, -1, 1, 2, -1, -1, 3, 4, 6, -1, 5, 7, 9, 12,
                                       8, 10, 13, 16, 11, 14, 17, -1, 15, 18, -1, -1);

int SubshellIndex(int n, int l) {
    if (n < 1 || n > 7 || l < 0 || l > 3) return -1;
    return SUBSHELL_INDEX[(n - 1) * 4 + l];
}

int Capacity(int n, int l) {
    return SubshellIndex(n, l) >= 0 ? 2 * (2 * l + 1) : 0;
}

void GroundState(int atomicNumber, out int configuration[19]) {
    int z = clamp(atomicNumber, 1, 118);
    int left = z;
    for (int s = 0; s < SUBSHELL_COUNT; ++s) {
        int take = min(left, 2 * (2 * SUBSHELL_L[s] + 1));
        configuration[s] = take;
        left -= take;
    }
    for (int i = 0; i < EXCEPTION_COUNT; ++i) {
        ivec4 e = EXCEPTIONS[i];
        if (e.x != z) continue;
        configuration[e.y] -= e.w;
        configuration[e.z] += e.w;
    }
}

int Occupancy(int configuration[19], int n, int l) {
    int s = SubshellIndex(n, l);
    return s >= 0 ? configuration[s] : 0;
}

// ---- effective charge and orbitals --------------------------------------------------------------

float EffectiveCharge(int configuration[19], int atomicNumber, int n, int l) {
    int group = l <= 1 ? 0 : l - 1;
    precise float shielding = 0.0;
    for (int s = 0; s < SUBSHELL_COUNT; ++s) {
        int q = configuration[s];
        if (q == 0) continue;
        int n2 = SUBSHELL_N[s];
        int l2 = SUBSHELL_L[s];
        int group2 = l2 <= 1 ? 0 : l2 - 1;
        float c = 0.0;
        if (l <= 1) {
            if (n2 == n && group2 == 0) c = n == 1 ? 0.30 : 0.35;
            else if (n2 == n) c = 0.0;
            else if (n2 == n - 1) c = 0.85;
            else if (n2 < n - 1) c = 1.0;
        } else {
            if (n2 == n && group2 == group) c = 0.35;
            else if (n2 < n || (n2 == n && group2 < group)) c = 1.0;
        }
        shielding = shielding + float(q) * c;
    }
    float self = (l <= 1 && n == 1) ? 0.30 : 0.35;
    if (Occupancy(configuration, n, l) > 0) shielding = shielding - self;
    precise float zEff = float(clamp(atomicNumber, 1, 118)) - shielding;
    return max(zEff, 1.0);
}

// (l, m) of electron `index` of shell n: the configuration's electrons of the shell, s first, then its
// free places, then round again; one per orbital first, then paired.
ivec2 AssignOrbital(int configuration[19], int n, int index) {
    int q[4];
    int capacity[4];
    int total = 0;
    for (int l = 0; l < 4; ++l) {
        q[l] = Occupancy(configuration, n, l);
        capacity[l] = Capacity(n, l);
        total += capacity[l];
    }
    int rest = max(index, 0);
    int l = 0;
    int j = 0;
    bool found = false;
    for (int k = 0; k < 4 && !found; ++k) {
        if (rest < q[k]) {
            l = k; j = rest; found = true;
        } else {
            rest -= q[k];
        }
    }
    for (int k = 0; k < 4 && !found; ++k) {
        int free = capacity[k] - q[k];
        if (rest < free) {
            l = k; j = q[k] + rest; found = true;
        } else {
            rest -= free;
        }
    }
    if (!found) rest = total > 0 ? rest % total : 0;
    for (int k = 0; k < 4 && !found; ++k) {
        if (rest < capacity[k]) {
            l = k; j = rest; found = true;
        } else {
            rest -= capacity[k];
        }
    }
    return ivec2(l, M_ORDER[j % (2 * l + 1)]);
}

float ShellMeanRadius(int configuration[19], int atomicNumber, int n, int count) {
    // Electrons per subshell among the first `count` of the shell, in the order AssignOrbital gives.
    int q[4];
    int capacity[4];
    int total = 0;
    for (int l = 0; l < 4; ++l) {
        q[l] = Occupancy(configuration, n, l);
        capacity[l] = Capacity(n, l);
        total += capacity[l];
    }
    int electrons = max(count, 1);
    int rest = electrons;
    int taken[4] = int[4](0, 0, 0, 0);
    for (int l = 0; l < 4; ++l) {
        int k = min(rest, q[l]);
        taken[l] += k;
        rest -= k;
    }
    for (int l = 0; l < 4; ++l) {
        int k = min(rest, capacity[l] - q[l]);
        taken[l] += k;
        rest -= k;
    }
    int rounds = total > 0 ? rest / total : 0;
    rest = total > 0 ? rest % total : 0;
    for (int l = 0; l < 4; ++l) {
        int k = min(rest, capacity[l]);
        taken[l] += rounds * capacity[l] + k;
        rest -= k;
    }
    precise float sum = 0.0;
    for (int l = 0; l < 4; ++l) {
        if (taken[l] == 0) continue;
        float zEff = EffectiveCharge(configuration, atomicNumber, n, l);
        precise float meanRadius = float(3 * n * n - l * (l + 1)) / (2.0 * zEff);
        sum = sum + float(taken[l]) * meanRadius;
    }
    return sum / float(electrons);
}

int RingIndex(float radius, int atomicNumber) {
    precise float nucleus = 0.02 * pow(float(clamp(atomicNumber, 1, 118)), 1.0 / 3.0);
    precise float ring = floor((radius - nucleus - (0.03125 - 0.00125)) / 0.06 + 0.5);
    return int(clamp(ring, 0.0, 6.0));
}

// ---- random numbers -----------------------------------------------------------------------------

uint Hash(uint value) {
    uint state = value * 747796405u + 2891336453u;
    uint word = ((state >> ((state >> 28u) + 4u)) ^ state) * 277803737u;
    return (word >> 22u) ^ word;
}

float Random01(inout uint state) {
    state = Hash(state);
    return float(state >> 8u) * (1.0 / 16777216.0);
}

// ---- sampling -----------------------------------------------------------------------------------

float SampleRadius(int n, int l, inout uint state) {
    int row = max(SubshellIndex(n, l), 0) * RADIAL_ROW;
    precise float scaled = Random01(state) * float(RADIAL_QUANTILES);
    int bin = int(scaled);
    precise float t = scaled - float(bin);
    if (bin == 0) return radialQuantiles[row + 1] * pow(t, 1.0 / float(2 * l + 3));
    if (bin == RADIAL_QUANTILES - 1)
        return radialQuantiles[row + bin] - log(1.0 - t) / radialQuantiles[row + RADIAL_QUANTILES];
    precise float q0 = radialQuantiles[row + bin];
    precise float q1 = radialQuantiles[row + bin + 1];
    precise float rho = q0 + t * (q1 - q0);
    return rho;
}

// The real harmonic (l, m) as a homogeneous polynomial of degree l, scaled to a maximum of 1 on the
// unit sphere.
float Harmonic(int l, int m, float x, float y, float z, float r2) {
    precise float f;
    if (l == 1) {
        f = m == 0 ? z : (m == 1 ? x : y);
    } else if (l == 2) {
        if (m == 0) f = 0.5 * (3.0 * z * z - r2);
        else if (m == 1) f = 2.0 * x * z;
        else if (m == -1) f = 2.0 * y * z;
        else if (m == 2) f = x * x - y * y;
        else f = 2.0 * x * y;
    } else {
        if (m == 0) f = 0.5 * z * (5.0 * z * z - 3.0 * r2);
        else if (m == 1) f = 0.72618437 * x * (5.0 * z * z - r2);
        else if (m == -1) f = 0.72618437 * y * (5.0 * z * z - r2);
        else if (m == 2) f = 2.5980762 * z * (x * x - y * y);
        else if (m == -2) f = 5.1961524 * x * y * z;
        else if (m == 3) f = x * (x * x - 3.0 * y * y);
        else f = y * (3.0 * x * x - y * y);
    }
    return f;
}

// Candidates are lattice points of a spherical shell (uniform in direction); the acceptance test uses
// only exact integers and correctly rounded products, so both backends decide alike.
vec3 SampleDirection(int l, int m, inout uint state) {
    vec3 last = vec3(0.0, 0.0, 1.0);
    for (int attempt = 0; attempt < 256; ++attempt) {
        state = Hash(state);
        int x = int(state & 1023u) - 512;
        int y = int((state >> 10u) & 1023u) - 512;
        int z = int((state >> 20u) & 1023u) - 512;
        int r2 = x * x + y * y + z * z;
        if (r2 < 64 * 64 || r2 > 512 * 512) continue;
        float fr2 = float(r2);
        last = vec3(float(x), float(y), float(z)) / sqrt(fr2);
        if (l == 0) return last;
        float u = Random01(state);
        precise float f = Harmonic(l, m, float(x), float(y), float(z), fr2);
        precise float r2l = l == 1 ? fr2 : (l == 2 ? fr2 * fr2 : fr2 * fr2 * fr2);
        precise float lhs = u * r2l;
        precise float rhs = f * f;
        if (lhs <= rhs) return last;
    }
    return last;
}

// ---- the kernel ---------------------------------------------------------------------------------

vec3 DrawOffset(uint x, Orbit o, int z, int n, int index, int count) {
    int configuration[19];
    GroundState(z, configuration);
    ivec2 lm = AssignOrbital(configuration, n, index);
    uint key = uint(electrons[x].dummyX);
    uint counter = uint(electrons[x].dummyY);
    uint state = Hash(key + Hash(counter));
    float rho = SampleRadius(n, lm.x, state);
    vec3 direction = SampleDirection(lm.x, lm.y, state);
    precise vec3 point = direction * rho;
    float zEff = EffectiveCharge(configuration, z, n, lm.x);
    precise float bohr = float(n) / (2.0 * zEff);
    precise float scale = o.radius * bohr / ShellMeanRadius(configuration, z, n, count);
    electrons[x].dummyY = float((counter + 1u) & 0xFFFFFFu);
    electrons[x].dummyZ = float(n * 64 + lm.x * 8 + lm.y + 3);
    precise vec3 offset = point * scale;
    return offset;
}

float TrailSize(int age) {
    precise float t = float(age) / float(TRAIL_LENGTH - 1);
    precise float size = CLOUD_SIZE * (1.0 - (1.0 - TRAIL_OLDEST_SIZE) * t);
    return size;
}

mat4 Placement(vec3 position, float size) {
    mat4 m = mat4(0.0);
    m[0][0] = size;
    m[1][1] = size;
    m[2][2] = size;
    m[3] = vec4(position, 1.0);
    return m;
}

void CSMain() {
    uint x = gl_WorkGroupID.x;
    if (x >= uint(electrons.length()) || x >= uint(electronTransforms.length())) return;
    int orbitIndex = electrons[x].orbitIndex;
    if (orbitIndex < 0 || orbitIndex >= orbits.length()) {
        electronTransforms[x] = mat4(0.0);
        return;
    }
    Orbit o = orbits[orbitIndex];
    int z = clamp(o.atomicNumber, 1, 118);
    int count = max(o.count, 1);
    int index = clamp(int(x) - o.start, 0, count - 1);
    int ring = RingIndex(o.radius, z);
    if (electrons[x].initialized == 0) {
        uint key = Hash(x ^ Hash(uint(time))) & 0xFFFFFFu;
        electrons[x].dummyX = float(key);
        electrons[x].dummyY = 0.0;
        electrons[x].dummyZ = 0.0;
        electrons[x].initialized = 1;
    }
    vec3 center = vec3(o.centerX, o.centerY, o.centerZ);
    uint trail = x * uint(TRAIL_LENGTH);
    bool hasTrail = trail + uint(TRAIL_LENGTH) <= uint(trailOffsets.length()) &&
                    trail + uint(TRAIL_LENGTH) <= uint(trailTransforms.length());
    if (displayCloud) {
        if (updateQuantum || electrons[x].initialized < 2) {
            uint slot = uint(electrons[x].dummyY) % uint(TRAIL_LENGTH);
            vec3 offset = DrawOffset(x, o, z, ring + 1, index, count);
            electrons[x].offsetX = offset.x;
            electrons[x].offsetY = offset.y;
            electrons[x].offsetZ = offset.z;
            electrons[x].initialized = 2;
            if (hasTrail) trailOffsets[trail + slot] = vec4(offset, 1.0);
        }
        precise vec3 position = center + vec3(electrons[x].offsetX, electrons[x].offsetY, electrons[x].offsetZ);
        electronTransforms[x] = Placement(position, CLOUD_SIZE);
        if (hasTrail) {
            uint newest = uint(electrons[x].dummyY) + uint(TRAIL_LENGTH) - 1u;
            for (uint j = 0u; j < uint(TRAIL_LENGTH); ++j) {
                int age = int((newest - j) % uint(TRAIL_LENGTH));
                vec4 kept = trailOffsets[trail + j];
                precise vec3 at = center + kept.xyz;
                trailTransforms[trail + j] = age == 0 || kept.w == 0.0 ? mat4(0.0) : Placement(at, TrailSize(age));
            }
        }
        return;
    }
    precise float phi = angle * float(7 - ring) + TWO_PI * float(index) / float(count) + float(ring) * GOLDEN_ANGLE;
    precise vec3 position = center + vec3(o.radius * cos(phi), o.radius * sin(phi), 0.0);
    electronTransforms[x] = Placement(position, BOHR_SIZE);
}
