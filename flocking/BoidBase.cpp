/*
 * Moves one flock member on the CPU and hands per-boid values to its renderer. Update acts only
 * while there is a parent emitter that is not using the GPU; IntegrateCPU then turns the goal last
 * stored in desiredAcceleration into velocity, position and rotation. The colour, hue and
 * coordinate setters share one property block and pass it on whole, so a value set by one is still
 * there when another is called. They reach the renderer through the reference that Awake looks up.
 */
#include "flocking/BoidBase.h"

#include "flocking/BoidEmitter.h"
#include "flocking/BoidRandom.h"

#include "host/Time.h"
#include "host/Transform.h"
#include "host/render/Camera.h"

#include <algorithm>
#include <cmath>

namespace Halcyra::AI {

namespace {

// Returns the target itself once it is within maxDelta, so the step can't overshoot. The
// zero-length test keeps the division below defined even for a negative maxDelta.
Host::Vector3 MoveTowards(const Host::Vector3& current, const Host::Vector3& target, float maxDelta) {
    Host::Vector3 delta = target - current;
    float length = glm::length(delta);
    if (length <= maxDelta || length == 0.0f) return target;
    return current + delta / length * maxDelta;
}

// `current` turned toward `target` by at most maxRadians, its length moved toward the target's by at
// most maxLength; a zero vector just moves toward the target.
Host::Vector3 RotateTowards(const Host::Vector3& current, const Host::Vector3& target, float maxRadians,
                            float maxLength) {
    float a = glm::length(current);
    float b = glm::length(target);
    // A vector this short has no usable direction, and normalising it would divide by nearly zero.
    if (a < 1e-6f || b < 1e-6f) return MoveTowards(current, target, maxLength);
    Host::Vector3 from = current / a;
    Host::Vector3 to = target / b;
    // Rounding can push the dot product of unit vectors just past 1, where acos gives NaN.
    float angle = std::acos(std::clamp(glm::dot(from, to), -1.0f, 1.0f));
    Host::Vector3 direction = to;
    if (angle > maxRadians && angle > 1e-6f) {
        // Turn in the plane of the two; opposite vectors turn about any axis normal to `from`.
        Host::Vector3 axis = glm::cross(from, to);
        if (glm::length(axis) < 1e-6f) {
            // If `from` lies along Y this cross product vanishes too, and X then gives a valid
            // axis.
            axis = glm::cross(from, Host::Vector3(0, 1, 0));
            if (glm::length(axis) < 1e-6f) axis = glm::cross(from, Host::Vector3(1, 0, 0));
        }
        axis = glm::normalize(axis);
        direction = glm::angleAxis(std::max(maxRadians, 0.0f), axis) * from;
    }
    float length = a + std::clamp(b - a, -maxLength, maxLength);
    return direction * length;
}

} // namespace

void BoidBase::Awake() {
    _propBlock.Clear();
    _renderer = GetComponentInChildren<Host::MeshRenderer>(true);
    _collider = GetComponent<Host::SphereCollider>();
    desiredAcceleration = {0, 0, 1};
    GeneticModifier = BoidRandom::Range(0.0f, 2.0f);
}

void BoidBase::Start() {
    SetPositionTexData();
}

void BoidBase::Update() {
    BoidEmitter* parent = BoidParentEmitter.get();
    if (parent && !parent->isUsingGPU()) UpdateBoidPositionCPU();
}

// Callable from outside Update, so it repeats the check for a parent and for the GPU.
void BoidBase::UpdateBoidPositionCPU() {
    BoidEmitter* parent = BoidParentEmitter.get();
    if (!parent || parent->isUsingGPU()) return;
    IntegrateCPU(*parent, Host::Time::deltaTime);
}

void BoidBase::ApplyAccelerationCPU(const Host::Vector3& acceleration) {
    desiredAcceleration = acceleration;
}

void BoidBase::IntegrateCPU(const BoidEmitter& emitter, float dt) {
    // Diversity blends the boid's own factor in: 0 gives 1 for every boid, 1 gives GeneticModifier
    // itself, and a modifier of 1.5 at diversity 0.5 gives 1.25.
    float g = 1.0f + (GeneticModifier - 1.0f) * std::clamp(emitter.GeneticDiversity, 0.0f, 1.0f);
    // The acceleration starts from the current velocity, not from the goal. At speed 3 with a goal
    // of length 1 and dt 0.016, `steer` is 2.984 long; from rest it is a step of at most dt toward
    // the goal.
    Host::Vector3 steer = RotateTowards(velocity, desiredAcceleration, g * emitter.SteeringTightness, dt);
    velocity += steer * dt * g * emitter.AccelerationPower;
    velocity += -velocity * emitter.FrictionCoeffecient * g * dt;
    float limit = g * emitter.MaxSpeed;
    float speed = glm::length(velocity);
    if (speed > limit) velocity = speed > 0.0f ? velocity / speed * limit : Host::Vector3(0.0f);

    Host::Transform* t = transform();
    Host::Vector3 position = t->position() + velocity * dt;
    // A boid that is almost still keeps its last rotation, as there is no heading to look along.
    if (glm::length(velocity) > 1e-6f)
        t->setRotation(Host::Math::LookRotation(velocity, Host::Math::Up) *
                       Host::Math::AngleAxis(-90.0f, Host::Math::Up));

    if (Host::Camera* camera = Host::Camera::main()) {
        Host::Vector3 c = camera->transform()->position();
        // Half the side of a box centred on the main camera. With w = 50 and the camera at 0, a
        // coordinate of 51 becomes -49, which the second loop leaves alone. Each axis shifts by
        // one box at most per frame.
        float w = emitter.BoidWrapDistance;
        for (int axis = 0; axis < 3; ++axis)
            if (position[axis] > c[axis] + w) position[axis] -= 2.0f * w;
        for (int axis = 0; axis < 3; ++axis)
            if (position[axis] < c[axis] - w) position[axis] += 2.0f * w;
    }
    t->setPosition(position);
}

void BoidBase::SetGPURenderProperties(std::shared_ptr<Host::Material> BoidMaterial) {
    if (Host::MeshRenderer* r = _renderer.get()) r->setSharedMaterial(std::move(BoidMaterial));
}

void BoidBase::SetColor(const Host::Color& color) {
    // Stored even without a renderer, unlike the hue.
    _propBlock.SetColor("_Color", color);
    if (Host::MeshRenderer* r = _renderer.get()) r->SetPropertyBlock(_propBlock);
}

void BoidBase::SetHue(float hue) {
    Host::MeshRenderer* r = _renderer.get();
    if (!r) return;
    _propBlock.SetFloat("_Hue", hue);
    r->SetPropertyBlock(_propBlock);
}

void BoidBase::SetPositionTexData() {
    Host::MeshRenderer* r = _renderer.get();
    BoidEmitter* parent = BoidParentEmitter.get();
    if (!r || !parent || !parent->isUsingGPU() || !parent->PositionTex) return;
    int i = parent->GetMemberIndex(this);
    if (i < 0) return;
    float w = static_cast<float>(parent->PositionTex->width());
    float h = static_cast<float>(parent->PositionTex->height());
    int side = parent->PositionTex->width();
    // Member index to texture place, the quotient in the first component and the remainder in the
    // second: in a 64 x 64 texture member 70 gives 1/64 and 6/64.
    _propBlock.SetColor("_PosCoordinate", Host::Color{static_cast<float>(i / side) / w,
                                                      static_cast<float>(i % side) / h, 0, 0});
    r->SetPropertyBlock(_propBlock);
}

} // namespace Halcyra::AI
