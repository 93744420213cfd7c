#pragma once
// The boid kernel "BoidCompute"/"CSMain" on the CPU, the twin of content/shaders/compute/BoidCompute.comp:
// same records, same rules, same arithmetic in the same order, so both backends move the flock alike.
//
// One dispatch advances every boid by one frame. Neighbours come from a hashed uniform grid of cell
// size `neighbourRadius`, built by the previous dispatch, so a boid looks at the boids of 27 cells
// rather than the whole flock. The grid is kept three times over, turning with the frame: frame f
// reads grid f % 3 (built at f - 1), fills grid (f + 1) % 3 and clears grid (f + 2) % 3; each entry
// holds its boid's position and velocity as they were when it was filed, so reads never race writes.
//
// Rules per boid: alignment with and cohesion toward the neighbours within neighbourRadius,
// separation from the nearest of them within SeparationDistance, chase of the nearest target (backing
// off inside ChasetargetSeparationDistance of its sphere), avoidance of the nearest obstacle within
// ObstacleSeparationDistance of its sphere, and a pull back into the bounding sphere while there is
// nothing to chase; then the same
// integration as a CPU boid (turn toward the goal, friction, speed limit, wrap around "wrap").
// Frame 0 scatters the flock in the bounding sphere with random headings.
//
// Uniforms: boidCount, textureSide, frame, gridSize (a power of two), chaseCount, obstacleCount,
// deltaTime, neighbourRadius, geneticDiversity, wrap (centre xyz, half size w; w <= 0: no wrap).
// Boid i writes (position, 1) into texel (i div side, i mod side) of "positions" when it has one.

#include <glm/glm.hpp>

#include <cstdint>
#include <span>

namespace Halcyra::AI::FlockKernel {

constexpr const char* SHADER = "BoidCompute";
constexpr const char* KERNEL = "CSMain";
// The kernel's thread-group size; it is dispatched with as many groups, and every thread walks the
// flock with a stride of all threads.
constexpr unsigned GROUP_SIZE = 128;
constexpr unsigned THREADS = GROUP_SIZE * GROUP_SIZE;
constexpr int GRID_COPIES = 3;

struct Params { // "params"
    float SteeringTightness, FrictionCoeffecient, MaxSpeed, AccelerationPower;
    float centerX, centerY, centerZ, radius;
};
struct FlockParams { // "flockParams"
    float focusX, focusY, focusZ;
    float averageX, averageY, averageZ;
    float autoWorldCollisions;
    float ObstacleSeparationDistance, ObstacleAvoidanceStrength;
    float ChasetargetSeparationDistance, ChaseTargetStrength;
    float SeparationDistance, SeparationStrength, CohesionStrength, AlignmentStrength;
};
struct Sphere { // "chaseTargets", "obstacles"
    float x, y, z, radius;
};
struct Boid { // "data"
    float px, py, pz, vx, vy, vz;
};
struct GridLink {      // "gridLinks": GRID_COPIES x boidCount
    std::int32_t next; // boid index + 1 of the next entry of the cell's list; 0 ends it
    float px, py, pz, vx, vy, vz;
    std::int32_t unused;
};

static_assert(sizeof(Params) == 32);
static_assert(sizeof(FlockParams) == 60);
static_assert(sizeof(Sphere) == 16);
static_assert(sizeof(Boid) == 24);
static_assert(sizeof(GridLink) == 32);

struct Uniforms {
    int boidCount = 0;
    int textureSide = 1;
    int frame = 0;
    int gridSize = 64;
    int chaseCount = 0;
    int obstacleCount = 0;
    float deltaTime = 0;
    float neighbourRadius = 0.5f;
    float geneticDiversity = 0;
    glm::vec4 wrap{0, 0, 0, 0};
};

struct Buffers {
    const Params& params;
    const FlockParams& flock;
    std::span<const Sphere> chaseTargets;
    std::span<const Sphere> obstacles;
    std::span<Boid> boids;
    std::span<std::int32_t> gridCells; // GRID_COPIES x gridSize: boid index + 1 of each list's head
    std::span<GridLink> gridLinks;
    std::span<glm::vec4> positions; // texel (x, y) at y * positionsWidth + x
    int positionsWidth = 1;
};

// Grid cells for a flock of `count`: the next power of two of twice the count, at least 64.
int GridSizeFor(int count);

// Runs every thread of one dispatch, in thread order.
void Run(const Buffers& buffers, const Uniforms& uniforms);

} // namespace Halcyra::AI::FlockKernel
