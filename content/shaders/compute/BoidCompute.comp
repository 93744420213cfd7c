#version 430
// Advances every boid of a flock by one frame and writes its position into "positions".
//
// Neighbours come from a hashed uniform grid of cell size neighbourRadius, filed by the previous
// dispatch: a boid looks at the boids of the 27 cells around it, not at the whole flock. The grid is
// kept three times over, turning with the frame: frame f reads grid f % 3, files into grid
// (f + 1) % 3 and clears grid (f + 2) % 3; an entry holds its boid's position and velocity as filed,
// so reads never race writes.
//
// Rules: alignment with and cohesion toward the neighbours within neighbourRadius, separation from
// the nearest of them within SeparationDistance, chase of the nearest target (backing off inside
// ChasetargetSeparationDistance of its sphere), avoidance of the nearest obstacle within
// ObstacleSeparationDistance of its sphere, a pull back into the bounding sphere while there is
// nothing to chase; then the CPU boid's
// integration (turn toward the goal, friction, speed limit, wrap). Frame 0 scatters the flock in the
// bounding sphere. Every thread walks the flock with the stride of the whole dispatch, so any group
// count covers every boid; boid i writes texel (i / textureSide, i % textureSide) when it has one.
//
// The C++ twin (flocking/FlockKernel.cpp) repeats every expression in the same order; `precise`
// keeps the compiler from fusing or reordering them, so both backends agree.

#pragma kernel CSMain

layout(local_size_x = 128, local_size_y = 1, local_size_z = 1) in;

struct Sphere {
    float x, y, z, radius;
};

struct Boid {
    float px, py, pz, vx, vy, vz;
};

struct GridLink {
    int next; // boid index + 1 of the next entry of the cell's list; 0 ends it
    float px, py, pz, vx, vy, vz;
    int unused;
};

layout(std430) readonly buffer params {
    float SteeringTightness, FrictionCoeffecient, MaxSpeed, AccelerationPower;
    float centerX, centerY, centerZ, radius;
} P;
layout(std430) readonly buffer flockParams {
    float focusX, focusY, focusZ;
    float averageX, averageY, averageZ;
    float autoWorldCollisions;
    float ObstacleSeparationDistance, ObstacleAvoidanceStrength;
    float ChasetargetSeparationDistance, ChaseTargetStrength;
    float SeparationDistance, SeparationStrength, CohesionStrength, AlignmentStrength;
} F;
layout(std430) readonly buffer chaseTargets { Sphere targets[]; };
layout(std430) readonly buffer obstacles { Sphere obstacleList[]; };
layout(std430) buffer data { Boid boids[]; };
layout(std430) buffer gridCells { int cells[]; };
layout(std430) buffer gridLinks { GridLink links[]; };
layout(rgba32f) uniform writeonly image2D positions;

uniform int boidCount;
uniform int textureSide;
uniform int frame;
uniform int gridSize;
uniform int chaseCount;
uniform int obstacleCount;
uniform float deltaTime;
uniform float neighbourRadius;
uniform float geneticDiversity;
uniform vec4 wrap;

const int GRID_COPIES = 3;

// The counts clipped to what the bound tables hold (set first in CSMain).
int flockSize;
int chases;
int obstaclesUsed;

uint Hash(uint value) {
    uint state = value * 747796405u + 2891336453u;
    uint word = ((state >> ((state >> 28u) + 4u)) ^ state) * 277803737u;
    return (word >> 22u) ^ word;
}

float Random01(inout uint state) {
    state = Hash(state);
    return float(state >> 8u) * 5.9604645e-8;
}

int CellBucket(ivec3 cell) {
    uint h = (uint(cell.x) * 73856093u) ^ (uint(cell.y) * 19349663u) ^ (uint(cell.z) * 83492791u);
    return int(h & uint(gridSize - 1));
}

ivec3 CellOf(vec3 p, float inverseCell) {
    precise vec3 scaled = p * inverseCell;
    return ivec3(floor(scaled));
}

float Dot(vec3 a, vec3 b) {
    precise float d = a.x * b.x + a.y * b.y + a.z * b.z;
    return d;
}

float Length(vec3 v) {
    precise float l = sqrt(v.x * v.x + v.y * v.y + v.z * v.z);
    return l;
}

vec3 Normalized(vec3 v) {
    precise vec3 n = v / Length(v);
    return n;
}

vec3 UnitFrom(float u, float v) {
    precise float z = 2.0 * u - 1.0;
    precise float phi = 6.2831855 * v;
    precise float rxy = sqrt(max(0.0, 1.0 - z * z));
    return vec3(rxy * cos(phi), rxy * sin(phi), z);
}

vec3 MoveTowards(vec3 current, vec3 target, float maxDelta) {
    precise vec3 delta = target - current;
    float len = Length(delta);
    if (len <= maxDelta || len == 0.0) return target;
    precise vec3 moved = current + delta / len * maxDelta;
    return moved;
}

vec3 RotateTowards(vec3 current, vec3 target, float maxRadians, float maxLength) {
    float a = Length(current);
    float b = Length(target);
    if (a < 1e-6 || b < 1e-6) return MoveTowards(current, target, maxLength);
    precise vec3 from = current / a;
    precise vec3 to = target / b;
    float angle = acos(clamp(Dot(from, to), -1.0, 1.0));
    precise vec3 direction = to;
    if (angle > maxRadians && angle > 1e-6) {
        precise vec3 axis = cross(from, to);
        if (Length(axis) < 1e-6) {
            axis = cross(from, vec3(0.0, 1.0, 0.0));
            if (Length(axis) < 1e-6) axis = cross(from, vec3(1.0, 0.0, 0.0));
        }
        axis = Normalized(axis);
        float turn = max(maxRadians, 0.0);
        float c = cos(turn);
        float s = sin(turn);
        direction = from * c + cross(axis, from) * s + axis * (Dot(axis, from) * (1.0 - c));
    }
    precise float len = a + clamp(b - a, -maxLength, maxLength);
    precise vec3 result = direction * len;
    return result;
}

float Strength(float value) {
    return clamp(value, 0.0, 1.0);
}

void File(int i, vec3 p, vec3 v, float inverseCell) {
    int write = (frame + 1) % GRID_COPIES;
    int entry = write * flockSize + i;
    links[entry].px = p.x;
    links[entry].py = p.y;
    links[entry].pz = p.z;
    links[entry].vx = v.x;
    links[entry].vy = v.y;
    links[entry].vz = v.z;
    links[entry].next = atomicExchange(cells[write * gridSize + CellBucket(CellOf(p, inverseCell))], i + 1);
    int x = i / textureSide;
    int y = i % textureSide;
    if (x < textureSide) imageStore(positions, ivec2(x, y), vec4(p, 1.0));
}

void Start(int i, float inverseCell) {
    uint seed = Hash(uint(i) ^ 0x85ebca6bu);
    float u1 = Random01(seed);
    float u2 = Random01(seed);
    float u3 = Random01(seed);
    float u4 = Random01(seed);
    float u5 = Random01(seed);
    float r = P.radius > 0.0 ? P.radius : 1.0;
    vec3 centre = vec3(P.centerX, P.centerY, P.centerZ);
    precise vec3 p = centre + UnitFrom(u1, u2) * (r * pow(u3, 0.33333334));
    precise vec3 v = UnitFrom(u4, u5) * (P.MaxSpeed * 0.5);
    boids[i] = Boid(p.x, p.y, p.z, v.x, v.y, v.z);
    File(i, p, v, inverseCell);
}

void Step(int i, float r, float inverseCell) {
    precise vec3 p = vec3(boids[i].px, boids[i].py, boids[i].pz);
    precise vec3 v = vec3(boids[i].vx, boids[i].vy, boids[i].vz);
    uint gene = Hash(uint(i) ^ 0x6a09e667u);
    precise float g = 1.0 + (2.0 * Random01(gene) - 1.0) * clamp(geneticDiversity, 0.0, 1.0);
    uint seed = Hash(uint(i) * 2654435769u ^ Hash(uint(frame)));

    int read = frame % GRID_COPIES;
    ivec3 home = CellOf(p, inverseCell);
    int count = 0;
    precise vec3 sumP = vec3(0.0);
    precise vec3 sumV = vec3(0.0);
    vec3 nearP = vec3(0.0);
    float nearD2 = 3.4e38;
    bool found = false;
    for (int dz = -1; dz <= 1; ++dz)
        for (int dy = -1; dy <= 1; ++dy)
            for (int dx = -1; dx <= 1; ++dx) {
                ivec3 cell = home + ivec3(dx, dy, dz);
                int j = cells[read * gridSize + CellBucket(cell)];
                for (int guard = 0; j != 0 && guard < flockSize; ++guard) {
                    int entry = read * flockSize + j - 1;
                    vec3 q = vec3(links[entry].px, links[entry].py, links[entry].pz);
                    if (j - 1 != i && CellOf(q, inverseCell) == cell) {
                        precise vec3 d = q - p;
                        float d2 = Dot(d, d);
                        if (d2 < r * r) {
                            ++count;
                            sumP += q;
                            sumV += vec3(links[entry].vx, links[entry].vy, links[entry].vz);
                        }
                        if (d2 < nearD2) {
                            nearD2 = d2;
                            nearP = q;
                            found = true;
                        }
                    }
                    j = links[entry].next;
                }
            }

    precise vec3 acceleration = vec3(0.0);
    float alignment = Strength(F.AlignmentStrength);
    float cohesion = Strength(F.CohesionStrength);
    float separation = Strength(F.SeparationStrength);
    float chase = Strength(F.ChaseTargetStrength);
    float avoidance = Strength(F.ObstacleAvoidanceStrength);
    if (count > 0) {
        precise vec3 heading = sumV / float(count);
        if (alignment != 0.0 && Dot(heading, heading) > 1e-12) acceleration += Normalized(heading) * alignment;
        precise vec3 toCentre = sumP / float(count) - p;
        if (cohesion != 0.0 && Dot(toCentre, toCentre) > 1e-12) acceleration += Normalized(toCentre) * cohesion;
    }
    if (separation != 0.0 && found && nearD2 <= F.SeparationDistance * F.SeparationDistance) {
        precise vec3 away = p - nearP;
        if (Dot(away, away) > 1e-12) acceleration += Normalized(away) * separation;
    }
    if (chase != 0.0 && chases > 0) {
        int best = 0;
        float bestD2 = 3.4e38;
        for (int k = 0; k < chases; ++k) {
            precise vec3 d = vec3(targets[k].x, targets[k].y, targets[k].z) - p;
            float d2 = Dot(d, d);
            if (d2 < bestD2) {
                bestD2 = d2;
                best = k;
            }
        }
        precise vec3 toward = vec3(targets[best].x, targets[best].y, targets[best].z) - p;
        precise float inside = bestD2 - targets[best].radius * targets[best].radius;
        if (inside <= F.ChasetargetSeparationDistance * F.ChasetargetSeparationDistance) toward = -toward;
        if (Dot(toward, toward) > 1e-12) acceleration += Normalized(toward) * chase;
    }
    if (avoidance != 0.0 && obstaclesUsed > 0) {
        int best = 0;
        float bestD2 = 3.4e38;
        for (int k = 0; k < obstaclesUsed; ++k) {
            precise vec3 d = p - vec3(obstacleList[k].x, obstacleList[k].y, obstacleList[k].z);
            precise float d2 = Dot(d, d) - obstacleList[k].radius * obstacleList[k].radius;
            if (d2 < bestD2) {
                bestD2 = d2;
                best = k;
            }
        }
        precise vec3 away = p - vec3(obstacleList[best].x, obstacleList[best].y, obstacleList[best].z);
        if (bestD2 <= F.ObstacleSeparationDistance * F.ObstacleSeparationDistance && Dot(away, away) > 1e-12)
            acceleration += Normalized(away) * avoidance;
    }
    if (P.radius > 0.0 && chases == 0) {
        precise vec3 toHome = vec3(P.centerX, P.centerY, P.centerZ) - p;
        if (Dot(toHome, toHome) > P.radius * P.radius) acceleration += Normalized(toHome);
    }
    if (acceleration == vec3(0.0)) {
        float r1 = Random01(seed);
        float r2 = Random01(seed);
        acceleration = vec3(r1 - 0.5, r2 - 0.5, 0.0);
    }

    float dt = deltaTime;
    precise vec3 steer = RotateTowards(v, acceleration, g * P.SteeringTightness, dt);
    v += steer * dt * g * P.AccelerationPower;
    v += -v * P.FrictionCoeffecient * g * dt;
    precise float limit = g * P.MaxSpeed;
    float speed = Length(v);
    if (speed > limit) v = speed > 0.0 ? v / speed * limit : vec3(0.0);
    p += v * dt;
    if (wrap.w > 0.0) {
        for (int axis = 0; axis < 3; ++axis)
            if (p[axis] > wrap[axis] + wrap.w) p[axis] -= 2.0 * wrap.w;
        for (int axis = 0; axis < 3; ++axis)
            if (p[axis] < wrap[axis] - wrap.w) p[axis] += 2.0 * wrap.w;
    }
    boids[i] = Boid(p.x, p.y, p.z, v.x, v.y, v.z);
    File(i, p, v, inverseCell);
}

void CSMain() {
    int thread = int(gl_GlobalInvocationID.x);
    int threads = int(gl_NumWorkGroups.x * gl_WorkGroupSize.x);
    flockSize = min(min(boidCount, boids.length()), links.length() / GRID_COPIES);
    chases = min(chaseCount, targets.length());
    obstaclesUsed = min(obstacleCount, obstacleList.length());
    if (gridSize <= 0 || (gridSize & (gridSize - 1)) != 0 || gridSize * GRID_COPIES > cells.length()) return;
    int clear = (frame + 2) % GRID_COPIES;
    for (int c = thread; c < gridSize; c += threads)
        cells[clear * gridSize + c] = 0;
    float r = max(neighbourRadius, 1e-4);
    float inverseCell = 1.0 / r;
    for (int i = thread; i < flockSize; i += threads) {
        if (frame == 0)
            Start(i, inverseCell);
        else
            Step(i, r, inverseCell);
    }
}
