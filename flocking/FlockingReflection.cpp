// Scene-file and clone fields of the flocking classes.
#include "flocking/BoidBase.h"
#include "flocking/BoidEmitter.h"

#include "host/Reflect.h"
#include "host/Transform.h"

using Halcyra::AI::BoidBase;
using Halcyra::AI::BoidEmitter;

// The strings are the names the fields go by in scene files, separate from the C++ identifiers: a
// renamed member should keep its string, or data stored under the old name no longer finds it.
HOST_REFLECT(Halcyra::AI::BoidBase, "Halcyra.AI.BoidBase", Host::Component) {
    c.Field("desiredAcceleration", &BoidBase::desiredAcceleration);
    c.Field("velocity", &BoidBase::velocity);
    c.Field("BoidParentEmitter", &BoidBase::BoidParentEmitter);
    c.Field("GeneticModifier", &BoidBase::GeneticModifier);
    c.Method("UpdateBoidPositionCPU", &BoidBase::UpdateBoidPositionCPU);
    c.Method("SetHue", &BoidBase::SetHue);
    c.Method("SetPositionTexData", &BoidBase::SetPositionTexData);
}

// BoidBase is named as the base, so the fields registered above belong to an emitter too and are
// not listed again here.
HOST_REFLECT(Halcyra::AI::BoidEmitter, "Halcyra.AI.BoidEmitter", Halcyra::AI::BoidBase) {
    c.Field("AutoCalculateWorldCollisions", &BoidEmitter::AutoCalculateWorldCollisions);
    c.Field("ObstacleWorldCollisionMask", &BoidEmitter::ObstacleWorldCollisionMask);
    // The distances and strengths from here to AlignmentStrength share their names with the
    // kernel's FlockParams. The kernel clamps strengths to 0..1, so a strength of 3 acts there as
    // 1.
    c.Field("ObstacleSeparationDistance", &BoidEmitter::ObstacleSeparationDistance);
    c.Field("ObstacleAvoidanceStrength", &BoidEmitter::ObstacleAvoidanceStrength);
    c.Field("ChasetargetSeparationDistance", &BoidEmitter::ChasetargetSeparationDistance);
    c.Field("ChaseTargetStrength", &BoidEmitter::ChaseTargetStrength);
    c.Field("SeparationDistance", &BoidEmitter::SeparationDistance);
    c.Field("SeparationStrength", &BoidEmitter::SeparationStrength);
    c.Field("CohesionStrength", &BoidEmitter::CohesionStrength);
    c.Field("AlignmentStrength", &BoidEmitter::AlignmentStrength);
    c.Field("SteeringTightness", &BoidEmitter::SteeringTightness);
    c.Field("FrictionCoeffecient", &BoidEmitter::FrictionCoeffecient);
    c.Field("MaxSpeed", &BoidEmitter::MaxSpeed);
    c.Field("AccelerationPower", &BoidEmitter::AccelerationPower);
    // The kernel's uniform of the same name is clamped to 0..1 and scales steering, thrust,
    // friction and top speed together: 0.25 gives a boid one factor between 0.75 and 1.25.
    c.Field("GeneticDiversity", &BoidEmitter::GeneticDiversity);
    c.Field("BoidTemplate", &BoidEmitter::BoidTemplate);
    c.Field("DesiredBoidCount", &BoidEmitter::DesiredBoidCount);
    c.Field("BoidWrapDistance", &BoidEmitter::BoidWrapDistance);
    c.Field("MaxCPUTimeSliceMS", &BoidEmitter::MaxCPUTimeSliceMS);
    c.Field("PreferGPUProcessing", &BoidEmitter::PreferGPUProcessing);
    c.Field("GPUNeighbourRadius", &BoidEmitter::GPUNeighbourRadius);
    // The kernel program by resource name, loaded on the active compute backend.
    c.Property(
        "computeShader",
        [](const BoidEmitter& e) { return e.computeShader ? e.computeShader->name() : std::string(); },
        [](BoidEmitter& e, std::string name) {
            // The getter gives an empty name when no shader is set, so an empty name must become
            // null again here instead of being loaded as a resource.
            e.computeShader = name.empty() ? nullptr : Host::ComputeShader::Load(name);
        });
    c.Field("WorldObstacles", &BoidEmitter::WorldObstacles);
    c.Field("BoidEmitterObstacles", &BoidEmitter::BoidEmitterObstacles);
    c.Field("ChaseTargets", &BoidEmitter::ChaseTargets);
    c.Field("BoidEmitterChaseTargets", &BoidEmitter::BoidEmitterChaseTargets);
    // Marked NotStored, unlike the fields above: it is registered by name but kept out of the
    // stored data.
    c.Field("CPUBoidIndex", &BoidEmitter::CPUBoidIndex, Host::Reflect::NotStored);
    c.Method("Disband", &BoidEmitter::Disband);
    c.Method("SpawnTemplateBoid", &BoidEmitter::SpawnTemplateBoid);
}
