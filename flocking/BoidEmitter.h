#pragma once
// A boid emitter: spawns a flock from a template and steers it, on the CPU or with the compute kernel
// "BoidCompute" (flocking/FlockKernel.h). An emitter is itself a boid, so it can be a member of
// another emitter's flock.
//
// CPU: each frame the emitter finds the flock's mean position and heading, then in a cyclic pass
// bounded by MaxCPUTimeSliceMS gives members their desired acceleration from alignment, cohesion,
// separation from the nearest member, chase targets and obstacles; the pass resumes where it stopped
// in the next frame. Members integrate their own motion. At most 1000 boids.
// GPU: the kernel advances all boids, writes their positions into PositionTex, and the emitter draws
// the whole flock in one instanced draw of the template's mesh and material, which reads the texture.
//
// Bad settings (no template, a template without a renderer in GPU mode, a count of 0 or beyond the
// texture) log one error naming the emitter; the emitter keeps running with what it could spawn.

#include "flocking/BoidBase.h"

#include "host/Transform.h"
#include "host/gpu/ComputeBuffer.h"
#include "host/gpu/ComputeShader.h"
#include "host/render/Texture.h"

#include <array>
#include <memory>
#include <vector>

namespace Halcyra::AI {

class BoidEmitter : public BoidBase {
public:
    // "Obstacle Avoidance and Interest"
    bool AutoCalculateWorldCollisions = false;
    unsigned ObstacleWorldCollisionMask = 0;
    float ObstacleSeparationDistance = 0.1f;
    float ObstacleAvoidanceStrength = 1;
    float ChasetargetSeparationDistance = 0.1f;
    float ChaseTargetStrength = 1;
    // "Flock Behavior Params"
    float SeparationDistance = 0.1f;
    float SeparationStrength = 0.5f;
    float CohesionStrength = 0.5f;
    float AlignmentStrength = 0.5f;
    // "Boid Physics"
    float SteeringTightness = 0.5f;
    float FrictionCoeffecient = 0.5f;
    float MaxSpeed = 1;
    float AccelerationPower = 1;
    float GeneticDiversity = 0;
    // "Boid Population Params"
    Host::Ref<BoidBase> BoidTemplate;
    int DesiredBoidCount = 100;
    float BoidWrapDistance = 10;
    // "CPU Dependencies"
    float MaxCPUTimeSliceMS = 8;
    // "GPU Dependencies"
    bool PreferGPUProcessing = true;
    std::shared_ptr<Host::ComputeShader> computeShader;
    // The kernel's neighbourhood: boids nearer than this align and cohere (its grid's cell size).
    float GPUNeighbourRadius = 0.5f;

    std::vector<Host::Ref<Host::Collider>> WorldObstacles;
    std::vector<Host::Ref<BoidEmitter>> BoidEmitterObstacles;
    std::vector<Host::Ref<Host::Transform>> ChaseTargets;
    std::vector<Host::Ref<BoidEmitter>> BoidEmitterChaseTargets;

    // State.
    std::vector<Host::Ref<BoidBase>> BoidMembers;
    Host::Vector3 FocusDirection{0, 0, 1};
    Host::Vector3 AveragePosition{0, 0, 0};
    Host::Ref<Host::SphereCollider> MasterBoundingVolume;
    int CPUBoidIndex = 0;
    int _Kernel = 0;
    std::shared_ptr<Host::RenderTexture> PositionTex;
    std::unique_ptr<Host::ComputeBuffer> BoidData, BoidParams, BoidFlockParams, BoidChaseTargets,
        BoidObstacles;
    // The kernel's neighbour grid (its own state, like BoidData).
    std::unique_ptr<Host::ComputeBuffer> BoidGridCells, BoidGridLinks;

    static constexpr int MAX_CPU_BOIDS = 1000;
    // Largest side of the position texture (a flock of up to 1,048,576 boids on the GPU).
    static inline int MaxPositionTextureSide = 1024;

    bool isUsingGPU() const { return m_usingGPU; }
    // Dispatches of the kernel so far (the kernel starts the flock at 0).
    int gpuFrame() const { return m_gpuFrame; }

    void Start() override;
    void Update() override;
    void OnDisable() override;
    void UpdateBoidPositionCPU() override;
    virtual void UpdateBoidMovementsCPU(unsigned LayersMask);
    virtual void SpawnTemplateBoid();

    void AddMember(BoidBase* member);
    void DestroyMember(BoidBase* member);
    void DisbandMember(BoidBase* member);
    void DestroyByMemberIndex(int Index);
    void Disband(bool destroyMembers);
    // Place in BoidMembers, -1 when not a member.
    int GetMemberIndex(const BoidBase* member) const;
    // Writes the eight "params" floats (physics and the bounding sphere) into `buffer`.
    void SetBoidParams(Host::ComputeBuffer& buffer) const;

    // Side of the square position texture for `count` boids: the integer part of the square root of
    // the next power of two, grown until every boid has a texel.
    static int PositionTextureSide(int count);

protected:
    Host::Transform* GetNearestObject(const Host::Transform* FromThisObject,
                                      const std::vector<Host::Transform*>& ObjList) const;
    Host::Transform* GetFurthestObject(const Host::Transform* FromThisObject,
                                       const std::vector<Host::Transform*>& ObjList) const;
    bool PredictCollision(const Host::Transform* Object, const std::vector<Host::Transform*>& ObjList,
                          Host::Transform*& OtherMember) const;

private:
    void StartGPU();
    void UpdateGPU();
    void DrawGPU();
    void ReleaseGPU();
    void LogBadSetting(const std::string& what) const;

    bool m_usingGPU = false;
    int m_gpuFrame = 0;
    // The eight "params" floats as SetBoidParams last wrote them (the kernel never changes them).
    mutable std::array<float, 8> m_params{};
};

} // namespace Halcyra::AI
