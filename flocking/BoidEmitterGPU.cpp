// The emitter's kernel path: the kernel's tables, the per-frame upload and dispatch, and the one
// instanced draw of the flock.
#include "flocking/BoidEmitter.h"
#include "flocking/BoidNeighbours.h"
#include "flocking/FlockKernel.h"

#include "host/Time.h"
#include "host/Transform.h"
#include "host/render/Camera.h"
#include "host/render/Graphics.h"

#include <algorithm>
#include <vector>

namespace Halcyra::AI {

namespace {

// Describes a target or obstacle to the kernel by its world position and world radius. Without a
// sphere collider the radius is 0, so it goes up as a point.
FlockKernel::Sphere SphereOf(const Host::Transform& t) {
    Host::Vector3 p = t.position();
    float radius = 0;
    if (auto* collider = t.GetComponent<Host::SphereCollider>()) radius = WorldRadiusOf(*collider);
    return {p.x, p.y, p.z, radius};
}

// Uploads `records` into `buffer`, made again when the count changes; an empty list keeps (or makes)
// a one-record buffer, so the kernel always has something bound.
void UploadSpheres(std::unique_ptr<Host::ComputeBuffer>& buffer,
                   const std::vector<FlockKernel::Sphere>& records, Host::ComputeBackend::Kind backend) {
    int count = std::max(1, static_cast<int>(records.size()));
    // The size is compared exactly, so a shrinking list also gets a new buffer. Callers therefore
    // have to bind the buffer after this call.
    if (!buffer || buffer->count() != count)
        buffer = std::make_unique<Host::ComputeBuffer>(count, static_cast<int>(sizeof(FlockKernel::Sphere)),
                                                       backend);
    // An empty list leaves the contents untouched; the kernel learns the real number, 0, from
    // chaseCount or obstacleCount.
    if (!records.empty()) buffer->SetData(std::span<const FlockKernel::Sphere>(records));
}

} // namespace

// Builds what stays fixed for the flock's life: texture, boid records, grid and home sphere. Start
// calls it with a shader, a template and a positive count, and before spawning, so a lowered count
// or a fallback to the CPU still takes effect.
void BoidEmitter::StartGPU() {
    Host::ComputeShader& shader = *computeShader;
    _Kernel = 0;
    // One texel per boid: a side of 1024 gives 1,048,576. Any count up to that needs a side of at
    // most 1024, so PositionTextureSide stays within the limit.
    const int capacity = MaxPositionTextureSide * MaxPositionTextureSide;
    if (DesiredBoidCount > capacity) {
        LogBadSetting("asks for " + std::to_string(DesiredBoidCount) + " boids; the position texture holds " +
                      std::to_string(capacity));
        DesiredBoidCount = capacity;
    }
    BoidBase* templ = BoidTemplate.get();
    // Checked before any texture or buffer is made, so the fallback to the CPU leaves nothing to
    // release.
    Host::MeshRenderer* templateRenderer = templ->GetComponentInChildren<Host::MeshRenderer>(true);
    if (!templateRenderer || !templateRenderer->mesh || !templateRenderer->sharedMaterial()) {
        LogBadSetting("has a BoidTemplate without a renderer, mesh and material to draw the flock with; "
                      "it runs on the CPU");
        m_usingGPU = false;
        return;
    }

    const int side = PositionTextureSide(DesiredBoidCount);
    // Float channels hold world positions as they are, including negative ones and those above 1.
    PositionTex = std::make_shared<Host::RenderTexture>(side, side, 0, Host::RenderTextureFormat::ARGBFloat);
    PositionTex->name = "position";
    // The kernel writes the texture directly, which needs random write access.
    PositionTex->enableRandomWrite = true;
    // Each texel is one boid's position. Smoothing between texels would mix the positions of
    // unrelated boids.
    PositionTex->setFilterMode(Host::FilterMode::Point);
    PositionTex->setWrapMode(Host::TextureWrapMode::Clamp);
    shader.SetTexture(_Kernel, "positions", *PositionTex);

    const auto backend = shader.backend();
    BoidData = std::make_unique<Host::ComputeBuffer>(DesiredBoidCount,
                                                     static_cast<int>(sizeof(FlockKernel::Boid)), backend);
    // The grid buffers follow from the boid count: gridSize cells per copy, and one link per boid
    // per copy. The kernel is given the same gridSize below, and the two must agree.
    const int gridSize = FlockKernel::GridSizeFor(DesiredBoidCount);
    BoidGridCells = std::make_unique<Host::ComputeBuffer>(gridSize * FlockKernel::GRID_COPIES, 4, backend);
    BoidGridLinks =
        std::make_unique<Host::ComputeBuffer>(DesiredBoidCount * FlockKernel::GRID_COPIES,
                                              static_cast<int>(sizeof(FlockKernel::GridLink)), backend);
    shader.SetBuffer(_Kernel, "data", *BoidData);
    shader.SetBuffer(_Kernel, "gridCells", *BoidGridCells);
    shader.SetBuffer(_Kernel, "gridLinks", *BoidGridLinks);
    // These three are sent only here and not again in UpdateGPU. A later change to
    // DesiredBoidCount therefore alters neither the kernel's count nor the buffer sizes.
    shader.SetInt("boidCount", DesiredBoidCount);
    shader.SetInt("textureSide", side);
    shader.SetInt("gridSize", gridSize);

    // The flock's home: the emitter's sphere, where the kernel scatters it and pulls it back.
    BoidParams =
        std::make_unique<Host::ComputeBuffer>(1, static_cast<int>(sizeof(FlockKernel::Params)), backend);
    SetBoidParams(*BoidParams);
    // Back to 0, so that the first dispatch on the new buffers is the one that starts the flock.
    m_gpuFrame = 0;

    // Set on the shared material because DrawGPU draws with it, so other renderers using the same
    // material get these values too.
    templateRenderer->sharedMaterial()->SetTexture("_PositionTex", PositionTex);
    templateRenderer->sharedMaterial()->SetFloat("_FromPositionTex", 1.0f);
}

void BoidEmitter::SetBoidParams(Host::ComputeBuffer& buffer) const {
    FlockKernel::Params p{SteeringTightness, FrictionCoeffecient, MaxSpeed, AccelerationPower, 0, 0, 0, 0};
    // Without a bounding volume the centre and the radius stay 0.
    if (Host::SphereCollider* volume = MasterBoundingVolume.get()) {
        // The collider's centre is local, while the kernel gets it in world space.
        Host::Vector3 centre = volume->transform()->TransformPoint(volume->center);
        p.centerX = centre.x;
        p.centerY = centre.y;
        p.centerZ = centre.z;
        p.radius = WorldRadiusOf(*volume);
    }
    // Kept in the field order of Params, since the buffer is filled from plain floats. UpdateGPU
    // later overwrites entries 0 to 3 and relies on 4 to 7 keeping the sphere.
    m_params = {p.SteeringTightness, p.FrictionCoeffecient,
                p.MaxSpeed,          p.AccelerationPower,
                p.centerX,           p.centerY,
                p.centerZ,           p.radius};
    buffer.SetData(std::span<const float>(m_params));
}

void BoidEmitter::UpdateGPU() {
    // After ReleaseGPU the mode flag is still set, but BoidData is gone, so the frame ends here
    // without a dispatch or a draw.
    if (!computeShader || !BoidData) return;
    Host::ComputeShader& shader = *computeShader;
    const auto backend = shader.backend();

    // "params": the physics every frame, the bounding sphere as SetBoidParams left it.
    if (!BoidParams)
        BoidParams =
            std::make_unique<Host::ComputeBuffer>(1, static_cast<int>(sizeof(FlockKernel::Params)), backend);
    // Only the physics values are refreshed, so changes to those fields act on the next frame. A
    // moved bounding volume reaches the kernel only through another SetBoidParams call.
    m_params[0] = SteeringTightness;
    m_params[1] = FrictionCoeffecient;
    m_params[2] = MaxSpeed;
    m_params[3] = AccelerationPower;
    BoidParams->SetData(std::span<const float>(m_params));

    if (!BoidFlockParams)
        BoidFlockParams = std::make_unique<Host::ComputeBuffer>(
            1, static_cast<int>(sizeof(FlockKernel::FlockParams)), backend);
    // Filled by position, so the order must match the fields of FlockParams. The CPU pass does not
    // run in this mode, so FocusDirection and AveragePosition keep what Start or other code gave
    // them.
    FlockKernel::FlockParams flock{FocusDirection.x,
                                   FocusDirection.y,
                                   FocusDirection.z,
                                   AveragePosition.x,
                                   AveragePosition.y,
                                   AveragePosition.z,
                                   AutoCalculateWorldCollisions ? 1.0f : 0.0f,
                                   ObstacleSeparationDistance,
                                   ObstacleAvoidanceStrength,
                                   ChasetargetSeparationDistance,
                                   ChaseTargetStrength,
                                   SeparationDistance,
                                   SeparationStrength,
                                   CohesionStrength,
                                   AlignmentStrength};
    BoidFlockParams->SetData(std::span<const FlockKernel::FlockParams>(&flock, 1));

    // Read anew each frame because targets and obstacles can move. Gone references are left out,
    // so the records are packed and the counts sent below match them.
    std::vector<FlockKernel::Sphere> targets;
    for (const Host::Ref<Host::Transform>& t : ChaseTargets)
        if (t) targets.push_back(SphereOf(*t));
    std::vector<FlockKernel::Sphere> obstacles;
    for (const Host::Ref<Host::Collider>& c : WorldObstacles)
        if (c) obstacles.push_back(SphereOf(*c->transform()));
    UploadSpheres(BoidChaseTargets, targets, backend);
    UploadSpheres(BoidObstacles, obstacles, backend);

    // Bound again every frame, since UploadSpheres may have replaced a buffer when its count
    // changed.
    shader.SetBuffer(_Kernel, "params", *BoidParams);
    shader.SetBuffer(_Kernel, "flockParams", *BoidFlockParams);
    shader.SetBuffer(_Kernel, "chaseTargets", *BoidChaseTargets);
    shader.SetBuffer(_Kernel, "obstacles", *BoidObstacles);
    shader.SetInt("chaseCount", static_cast<int>(targets.size()));
    shader.SetInt("obstacleCount", static_cast<int>(obstacles.size()));
    // Sent before the counter is raised, so the first dispatch sees frame 0.
    shader.SetInt("frame", m_gpuFrame);
    shader.SetFloat("deltaTime", Host::Time::deltaTime);
    // The neighbourhood must reach at least as far as separation: with the defaults 0.5 and 0.1 it
    // is 0.5, while a SeparationDistance of 0.8 widens it to 0.8.
    shader.SetFloat("neighbourRadius", std::max(GPUNeighbourRadius, SeparationDistance));
    shader.SetFloat("geneticDiversity", GeneticDiversity);
    // Holds the main camera's position in xyz and the wrap distance in w; without a main camera
    // all four stay 0.
    Host::Vector4 wrap(0.0f);
    if (Host::Camera* camera = Host::Camera::main())
        wrap = Host::Vector4(camera->transform()->position(), BoidWrapDistance);
    shader.SetVector("wrap", wrap);

    glm::uvec3 groups = shader.GetKernelThreadGroupSizes(_Kernel);
    shader.Dispatch(_Kernel, static_cast<int>(groups.x), static_cast<int>(groups.y),
                    static_cast<int>(groups.z));
    ++m_gpuFrame;
    DrawGPU();
}

void BoidEmitter::DrawGPU() {
    BoidBase* templ = BoidTemplate.get();
    Host::MeshRenderer* renderer = templ ? templ->GetComponentInChildren<Host::MeshRenderer>(true) : nullptr;
    // Asked again each frame, because the template or its parts may have gone since StartGPU; then
    // nothing is drawn.
    if (!renderer || !renderer->mesh || !renderer->sharedMaterial()) return;
    // One instance per live member: its scale, and in the bottom row its texel (_PosCoordinate),
    // which the boid shader reads its position at.
    std::vector<Host::Matrix4x4> instances;
    instances.reserve(BoidMembers.size());
    for (const Host::Ref<BoidBase>& ref : BoidMembers) {
        BoidBase* member = ref.get();
        if (!member) continue;
        Host::Vector4 coordinate = member->propertyBlock().GetVector("_PosCoordinate");
        // Only the scale goes into the matrix, as the position comes from the texture.
        Host::Matrix4x4 m = glm::scale(Host::Matrix4x4(1.0f), member->transform()->lossyScale());
        // glm indexes the column first, so these are the first two entries of the bottom row,
        // which are 0 in an ordinary transform. A coordinate of (0.25, 0.5) makes that row (0.25,
        // 0.5, 0, 1).
        m[0][3] = coordinate.x;
        m[1][3] = coordinate.y;
        instances.push_back(m);
    }
    Host::Graphics::DrawMeshInstanced(renderer->mesh, 0, renderer->sharedMaterial(), instances, nullptr,
                                      templ->sceneObject()->layer());
}

// Can be called repeatedly, since each resource is tested and then cleared. PositionTex is shared,
// so it is released explicitly instead of waiting for its last owner to go.
void BoidEmitter::ReleaseGPU() {
    if (PositionTex) PositionTex->Release();
    PositionTex.reset();
    // The list holds the addresses of the owning pointers, so the reset empties the members
    // themselves.
    for (auto* buffer : {&BoidData, &BoidParams, &BoidFlockParams, &BoidChaseTargets, &BoidObstacles,
                         &BoidGridCells, &BoidGridLinks})
        if (*buffer) {
            (*buffer)->Release();
            buffer->reset();
        }
}

} // namespace Halcyra::AI
