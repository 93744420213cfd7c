#pragma once
// A boid: one member of a flock, a scene component steered by its emitter.
//
// On the CPU the emitter sets each member's `desiredAcceleration` in a time-sliced pass and every
// member integrates its own motion in its per-frame step (UpdateBoidPositionCPU). With the compute
// kernel the members stay where they are: the kernel keeps the flock's state and the emitter draws
// it, each member standing for the texel `_PosCoordinate` of the position texture.
//
// Every boid needs a sphere collider on its own object (collision prediction reads it).

#include "host/Component.h"
#include "host/Math.h"
#include "host/Object.h"
#include "host/physics/Physics.h"
#include "host/render/Material.h"
#include "host/render/MeshRenderer.h"

#include <memory>

namespace Halcyra::AI {

class BoidEmitter;

class BoidBase : public Host::Component {
public:
    // Steering goal set by the emitter.
    Host::Vector3 desiredAcceleration{0, 0, 1};
    // Current velocity; only this module reads and writes it.
    Host::Vector3 velocity{0, 0, 0};
    // The owning emitter; none while the boid is no member.
    Host::Ref<BoidEmitter> BoidParentEmitter;
    // Uniform in [0, 2], drawn at creation; scales this boid's limits by the emitter's GeneticDiversity.
    float GeneticModifier = 1;

    void Awake() override;
    void Start() override;
    void Update() override;

    // Integrates one frame of motion with the parent emitter's settings (CPU flocks only).
    virtual void UpdateBoidPositionCPU();
    // Sets the steering goal.
    virtual void ApplyAccelerationCPU(const Host::Vector3& acceleration);

    // Gives the renderer `BoidMaterial` as its shared material (nothing without a renderer).
    void SetGPURenderProperties(std::shared_ptr<Host::Material> BoidMaterial);
    // "_Color" in the boid's property block.
    void SetColor(const Host::Color& color);
    // "_Hue" in the boid's property block (nothing without a renderer).
    void SetHue(float hue);
    // "_PosCoordinate" from the boid's place in its emitter, when the emitter runs the kernel.
    void SetPositionTexData();

    // The first renderer in the boid's hierarchy (none when it has none), and its sphere collider.
    Host::MeshRenderer* renderer() const { return _renderer.get(); }
    Host::SphereCollider* sphereCollider() const { return _collider.get(); }
    const Host::MaterialPropertyBlock& propertyBlock() const { return _propBlock; }

protected:
    // One step of the boid integration, with the settings of `emitter`.
    void IntegrateCPU(const BoidEmitter& emitter, float deltaTime);

    Host::Ref<Host::MeshRenderer> _renderer;
    Host::Ref<Host::SphereCollider> _collider;
    Host::MaterialPropertyBlock _propBlock;
};

} // namespace Halcyra::AI
