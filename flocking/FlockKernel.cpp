/*
 * Advances the whole flock by one frame per dispatch. Dispatch gathers the bound tables and
 * uniforms, clips the counts to what the tables hold and calls Run, which clears one grid copy and
 * passes each boid to Start on frame 0 and to Step afterwards. Both finish in File, which links
 * the moved boid into the grid copy that the next frame's Step reads. Frames therefore have to run
 * consecutively from 0, with the boid count, grid size and neighbour radius unchanged, or the
 * lists being read no longer match.
 */
#include "flocking/FlockKernel.h"

#include "host/gpu/CpuKernels.h"

#include <algorithm>
#include <cmath>

namespace Halcyra::AI::FlockKernel {

namespace {

using glm::ivec3;
using glm::vec3;

constexpr auto Hash = Host::KernelHash;
constexpr auto Random01 = Host::KernelRandom01;

// Unsigned products wrap, so negative cells hash without overflow, and the mask works as a
// remainder only because gridSize is a power of two. Distant cells can share a bucket: with 64
// buckets, cells (1,0,0) and (65,0,0) both land in 29.
int CellBucket(ivec3 cell, int gridSize) {
    std::uint32_t h = (static_cast<std::uint32_t>(cell.x) * 73856093u) ^
                      (static_cast<std::uint32_t>(cell.y) * 19349663u) ^
                      (static_cast<std::uint32_t>(cell.z) * 83492791u);
    return static_cast<int>(h & static_cast<std::uint32_t>(gridSize - 1));
}

// Rounds down rather than toward zero: with cells of 0.5, x = -0.2 gives cell -1. Truncation would
// put it in cell 0 and make that cell twice as wide.
ivec3 CellOf(vec3 p, float inverseCell) {
    return ivec3(static_cast<int>(std::floor(p.x * inverseCell)),
                 static_cast<int>(std::floor(p.y * inverseCell)),
                 static_cast<int>(std::floor(p.z * inverseCell)));
}

vec3 Normalized(vec3 v) {
    float length = std::sqrt(v.x * v.x + v.y * v.y + v.z * v.z);
    return v / length;
}

float Length(vec3 v) {
    return std::sqrt(v.x * v.x + v.y * v.y + v.z * v.z);
}

float Dot(vec3 a, vec3 b) {
    return a.x * b.x + a.y * b.y + a.z * b.z;
}

// Equal steps in z cut equal areas from a sphere, so uniform u and v give evenly spread
// directions; u = 0.5, v = 0 gives (1,0,0).
vec3 UnitFrom(float u, float v) {
    float z = 2.0f * u - 1.0f;
    float phi = 6.2831855f * v;
    float rxy = std::sqrt(std::max(0.0f, 1.0f - z * z));
    return vec3(rxy * std::cos(phi), rxy * std::sin(phi), z);
}

vec3 MoveTowards(vec3 current, vec3 target, float maxDelta) {
    vec3 delta = target - current;
    float length = Length(delta);
    if (length <= maxDelta || length == 0.0f) return target;
    return current + delta / length * maxDelta;
}

// `current` turned toward `target` by at most maxRadians, its length moved by at most maxLength.
vec3 RotateTowards(vec3 current, vec3 target, float maxRadians, float maxLength) {
    float a = Length(current);
    float b = Length(target);
    // A vector this short has no usable direction, as with a boid at rest, so the turn becomes a
    // straight move.
    if (a < 1e-6f || b < 1e-6f) return MoveTowards(current, target, maxLength);
    vec3 from = current / a;
    vec3 to = target / b;
    // Rounding can push the dot product just past 1, where acos returns NaN.
    float angle = std::acos(std::clamp(Dot(from, to), -1.0f, 1.0f));
    vec3 direction = to;
    if (angle > maxRadians && angle > 1e-6f) {
        vec3 axis = glm::cross(from, to);
        // Opposite vectors leave no axis, so a perpendicular one is made from the y axis, or from
        // the x axis when `from` itself is vertical.
        if (Length(axis) < 1e-6f) {
            axis = glm::cross(from, vec3(0.0f, 1.0f, 0.0f));
            if (Length(axis) < 1e-6f) axis = glm::cross(from, vec3(1.0f, 0.0f, 0.0f));
        }
        axis = Normalized(axis);
        float turn = std::max(maxRadians, 0.0f);
        float c = std::cos(turn);
        float s = std::sin(turn);
        direction = from * c + glm::cross(axis, from) * s + axis * (Dot(axis, from) * (1.0f - c));
    }
    float length = a + std::clamp(b - a, -maxLength, maxLength);
    return direction * length;
}

float Strength(float value) {
    return std::clamp(value, 0.0f, 1.0f);
}

void File(const Buffers& b, const Uniforms& u, int i, vec3 p, vec3 v, float inverseCell) {
    int write = (u.frame + 1) % GRID_COPIES;
    GridLink& link = b.gridLinks[static_cast<std::size_t>(write * u.boidCount + i)];
    link.px = p.x;
    link.py = p.y;
    link.pz = p.z;
    link.vx = v.x;
    link.vy = v.y;
    link.vz = v.z;
    std::int32_t& head = b.gridCells[static_cast<std::size_t>(
        write * u.gridSize + CellBucket(CellOf(p, inverseCell), u.gridSize))];
    // The link takes the old head before the head is replaced, so a list runs newest first: filing
    // boids 4 and then 9 in one bucket gives head 10, whose link holds 5, whose link holds 0.
    link.next = head;
    head = i + 1;
    int x = i / u.textureSide;
    int y = i % u.textureSide;
    if (x < u.textureSide)
        b.positions[static_cast<std::size_t>(y * b.positionsWidth + x)] = glm::vec4(p, 1.0f);
}

void Start(const Buffers& b, const Uniforms& u, int i, float inverseCell) {
    const Params& params = b.params;
    std::uint32_t seed = Hash(static_cast<std::uint32_t>(i) ^ 0x85ebca6bu);
    float u1 = Random01(seed);
    float u2 = Random01(seed);
    float u3 = Random01(seed);
    float u4 = Random01(seed);
    float u5 = Random01(seed);
    float radius = params.radius > 0.0f ? params.radius : 1.0f;
    vec3 centre(params.centerX, params.centerY, params.centerZ);
    // The cube root evens out the density: half the radius encloses an eighth of the volume, and
    // u3 = 0.125 gives just that half.
    vec3 p = centre + UnitFrom(u1, u2) * (radius * std::pow(u3, 0.33333334f));
    vec3 v = UnitFrom(u4, u5) * (params.MaxSpeed * 0.5f);
    b.boids[static_cast<std::size_t>(i)] = {p.x, p.y, p.z, v.x, v.y, v.z};
    File(b, u, i, p, v, inverseCell);
}

void Step(const Buffers& b, const Uniforms& u, int i, float r, float inverseCell) {
    const Params& params = b.params;
    const FlockParams& flock = b.flock;
    Boid& boid = b.boids[static_cast<std::size_t>(i)];
    vec3 p(boid.px, boid.py, boid.pz);
    vec3 v(boid.vx, boid.vy, boid.vz);
    // The gene hash ignores the frame, so a boid keeps its factor while the diversity stays the
    // same; a diversity of 0.2 gives factors between 0.8 and 1.2.
    std::uint32_t gene = Hash(static_cast<std::uint32_t>(i) ^ 0x6a09e667u);
    float g = 1.0f + (2.0f * Random01(gene) - 1.0f) * std::clamp(u.geneticDiversity, 0.0f, 1.0f);
    std::uint32_t seed =
        Hash(static_cast<std::uint32_t>(i) * 2654435769u ^ Hash(static_cast<std::uint32_t>(u.frame)));

    // Neighbours of the 27 cells around the boid, as filed by the last dispatch.
    int read = u.frame % GRID_COPIES;
    ivec3 home = CellOf(p, inverseCell);
    int count = 0;
    vec3 sumP(0.0f), sumV(0.0f), nearP(0.0f);
    float nearD2 = 3.4e38f;
    bool found = false;
    for (int dz = -1; dz <= 1; ++dz)
        for (int dy = -1; dy <= 1; ++dy)
            for (int dx = -1; dx <= 1; ++dx) {
                ivec3 cell = home + ivec3(dx, dy, dz);
                int j =
                    b.gridCells[static_cast<std::size_t>(read * u.gridSize + CellBucket(cell, u.gridSize))];
                for (int guard = 0; j != 0 && guard < u.boidCount; ++guard) {
                    const GridLink& link = b.gridLinks[static_cast<std::size_t>(read * u.boidCount + j - 1)];
                    vec3 q(link.px, link.py, link.pz);
                    // Buckets are shared, so the entry's real cell is compared; otherwise two of
                    // the 27 cells hashing alike would count the same boid twice.
                    if (j - 1 != i && CellOf(q, inverseCell) == cell) {
                        vec3 d = q - p;
                        float d2 = Dot(d, d);
                        if (d2 < r * r) {
                            ++count;
                            sumP += q;
                            sumV += vec3(link.vx, link.vy, link.vz);
                        }
                        // Not limited to r, because SeparationDistance may be larger; beyond r the
                        // result is the nearest among the 27 cells, not necessarily of the flock.
                        if (d2 < nearD2) {
                            nearD2 = d2;
                            nearP = q;
                            found = true;
                        }
                    }
                    j = link.next;
                }
            }

    // Each rule below adds a vector about as long as its strength, and a near-zero direction adds
    // nothing, which keeps Normalized from dividing by zero.
    vec3 acceleration(0.0f);
    float alignment = Strength(flock.AlignmentStrength);
    float cohesion = Strength(flock.CohesionStrength);
    float separation = Strength(flock.SeparationStrength);
    float chase = Strength(flock.ChaseTargetStrength);
    float avoidance = Strength(flock.ObstacleAvoidanceStrength);
    if (count > 0) {
        vec3 heading = sumV / static_cast<float>(count);
        if (alignment != 0.0f && Dot(heading, heading) > 1e-12f)
            acceleration += Normalized(heading) * alignment;
        vec3 toCentre = sumP / static_cast<float>(count) - p;
        if (cohesion != 0.0f && Dot(toCentre, toCentre) > 1e-12f)
            acceleration += Normalized(toCentre) * cohesion;
    }
    if (separation != 0.0f && found && nearD2 <= flock.SeparationDistance * flock.SeparationDistance) {
        vec3 away = p - nearP;
        if (Dot(away, away) > 1e-12f) acceleration += Normalized(away) * separation;
    }
    if (chase != 0.0f && u.chaseCount > 0) {
        int best = 0;
        float bestD2 = 3.4e38f;
        for (int k = 0; k < u.chaseCount; ++k) {
            const Sphere& t = b.chaseTargets[static_cast<std::size_t>(k)];
            vec3 d = vec3(t.x, t.y, t.z) - p;
            float d2 = Dot(d, d);
            if (d2 < bestD2) {
                bestD2 = d2;
                best = k;
            }
        }
        const Sphere& t = b.chaseTargets[static_cast<std::size_t>(best)];
        vec3 toward = vec3(t.x, t.y, t.z) - p;
        // Squares are compared, so radius and distance do not simply add: a target of radius 3
        // with a separation of 4 turns boids back within 5 of its centre.
        if (bestD2 - t.radius * t.radius <=
            flock.ChasetargetSeparationDistance * flock.ChasetargetSeparationDistance)
            toward = -toward;
        if (Dot(toward, toward) > 1e-12f) acceleration += Normalized(toward) * chase;
    }
    if (avoidance != 0.0f && u.obstacleCount > 0) {
        int best = 0;
        float bestD2 = 3.4e38f;
        for (int k = 0; k < u.obstacleCount; ++k) {
            const Sphere& o = b.obstacles[static_cast<std::size_t>(k)];
            vec3 d = p - vec3(o.x, o.y, o.z);
            // Unlike in the chase, the radius already counts in the choice: an obstacle of radius
            // 3 at distance 4 scores 7 and beats a point at distance 3, which scores 9.
            float d2 = Dot(d, d) - o.radius * o.radius;
            if (d2 < bestD2) {
                bestD2 = d2;
                best = k;
            }
        }
        const Sphere& o = b.obstacles[static_cast<std::size_t>(best)];
        vec3 away = p - vec3(o.x, o.y, o.z);
        if (bestD2 <= flock.ObstacleSeparationDistance * flock.ObstacleSeparationDistance &&
            Dot(away, away) > 1e-12f)
            acceleration += Normalized(away) * avoidance;
    }
    // Applies at full strength, and only to boids outside the sphere; a radius of 0 or less leaves
    // the flock without this pull.
    if (params.radius > 0.0f && u.chaseCount == 0) {
        vec3 home3 = vec3(params.centerX, params.centerY, params.centerZ) - p;
        if (Dot(home3, home3) > params.radius * params.radius) acceleration += Normalized(home3);
    }
    if (acceleration == vec3(0.0f)) {
        float r1 = Random01(seed);
        float r2 = Random01(seed);
        acceleration = vec3(r1 - 0.5f, r2 - 0.5f, 0.0f);
    }

    float dt = u.deltaTime;
    // Steering is the current velocity bent toward the goal, not the goal itself: the turn is
    // capped in radians per step, the change of length at dt.
    vec3 steer = RotateTowards(v, acceleration, g * params.SteeringTightness, dt);
    v += steer * dt * g * params.AccelerationPower;
    v += -v * params.FrictionCoeffecient * g * dt;
    float limit = g * params.MaxSpeed;
    float speed = Length(v);
    if (speed > limit) v = speed > 0.0f ? v / speed * limit : vec3(0.0f);
    p += v * dt;
    // One shift each way per axis and frame: with centre 0 and half size 10, x = 10.5 becomes
    // -9.5, while x = 35 becomes 15 and needs another frame.
    if (u.wrap.w > 0.0f) {
        for (int axis = 0; axis < 3; ++axis)
            if (p[axis] > u.wrap[axis] + u.wrap.w) p[axis] -= 2.0f * u.wrap.w;
        for (int axis = 0; axis < 3; ++axis)
            if (p[axis] < u.wrap[axis] - u.wrap.w) p[axis] += 2.0f * u.wrap.w;
    }
    boid = {p.x, p.y, p.z, v.x, v.y, v.z};
    File(b, u, i, p, v, inverseCell);
}

} // namespace

int GridSizeFor(int count) {
    int size = 64;
    while (size < 2 * count && size < (1 << 30))
        size <<= 1;
    return size;
}

void Run(const Buffers& b, const Uniforms& u) {
    // The copy cleared now is the one the next frame fills. Copy 1 is filled on frame 0 without a
    // clear before it, so it must arrive zeroed.
    int clear = (u.frame + 2) % GRID_COPIES;
    for (int c = 0; c < u.gridSize; ++c)
        b.gridCells[static_cast<std::size_t>(clear * u.gridSize + c)] = 0;
    // A floor on the radius keeps the inverse finite when the uniform is 0.
    float r = std::max(u.neighbourRadius, 1e-4f);
    float inverseCell = 1.0f / r;
    for (int i = 0; i < u.boidCount; ++i) {
        if (u.frame == 0)
            Start(b, u, i, inverseCell);
        else
            Step(b, u, i, r, inverseCell);
    }
}

namespace {

// The dispatch: checks the bound tables against the uniforms, then runs the flock.
void Dispatch(const Host::CpuKernelArgs& args, glm::uvec3 groups) {
    auto params = args.Buffer<Params>("params");
    auto flock = args.Buffer<FlockParams>("flockParams");
    auto chase = args.Buffer<Sphere>("chaseTargets");
    auto obstacles = args.Buffer<Sphere>("obstacles");
    auto boids = args.Buffer<Boid>("data");
    auto cells = args.Buffer<std::int32_t>("gridCells");
    auto links = args.Buffer<GridLink>("gridLinks");
    Host::CpuImage positions = args.Image("positions");
    if (args.Failed() || params.empty() || flock.empty()) return;
    Uniforms u;
    u.boidCount = args.Int("boidCount");
    u.textureSide = std::max(args.Int("textureSide"), 1);
    u.frame = args.Int("frame");
    u.gridSize = args.Int("gridSize");
    u.chaseCount = args.Int("chaseCount");
    u.obstacleCount = args.Int("obstacleCount");
    u.deltaTime = args.Float("deltaTime");
    u.neighbourRadius = args.Float("neighbourRadius");
    u.geneticDiversity = args.Float("geneticDiversity");
    u.wrap = args.Vector("wrap");
    // As the GLSL reads past nothing: out-of-range tables clip the work to what they hold.
    u.boidCount = std::min(u.boidCount, static_cast<int>(boids.size()));
    // Each boid needs a link in every grid copy, so 300 links serve at most 100 boids.
    u.boidCount = std::min(u.boidCount, static_cast<int>(links.size()) / GRID_COPIES);
    u.chaseCount = std::min(u.chaseCount, static_cast<int>(chase.size()));
    u.obstacleCount = std::min(u.obstacleCount, static_cast<int>(obstacles.size()));
    // CellBucket masks with gridSize - 1, so a size such as 100 is refused; widening before the
    // product keeps it from overflowing an int.
    if (u.gridSize <= 0 || (u.gridSize & (u.gridSize - 1)) != 0 ||
        static_cast<std::size_t>(u.gridSize) * GRID_COPIES > cells.size() || u.boidCount <= 0)
        return;
    // Keeps File's texel index inside the image, as both coordinates stay below this side.
    u.textureSide = std::min(u.textureSide, std::min(positions.width, positions.height));
    if (u.textureSide <= 0) return;
    Buffers b{params[0], flock[0], chase, obstacles, boids, cells, links, positions.texels, positions.width};
    // The GLSL threads walk the flock with the stride of the whole dispatch, so any group count
    // covers every boid, as this loop does.
    (void)groups;
    Run(b, u);
}

const Host::CpuKernelRegistration registration{SHADER, KERNEL, Dispatch, {GROUP_SIZE, 1, 1}};

} // namespace

} // namespace Halcyra::AI::FlockKernel
