/*
 * Builds host sphere objects from a bone tree, depth first. RegenerateTransformRecursively chooses
 * the object to hang under, and Regenerate carries a matrix down only across unnamed bones.
 */
#include "modelimport/AssimpBone.h"

#include "host/SceneObject.h"
#include "host/Transform.h"
#include "host/render/Primitives.h"

#include <glm/gtc/matrix_transform.hpp>
#define GLM_ENABLE_EXPERIMENTAL
#include <glm/gtx/matrix_decompose.hpp>

namespace Halcyra {

std::string AssimpBone::ToString() const {
    return std::to_string(BoneIndex) + ":" + Name + ":" + Path;
}

void AssimpBone::RegenerateTransformRecursively() {
    Host::SceneObject* under = nullptr;
    // The parent bone's object wins over the holder; with neither, the topmost spheres are created
    // with a null parent.
    if (parent && parent->transform)
        under = parent->transform->sceneObject();
    else if (m_holder)
        under = m_holder.get();
    Regenerate(under, Host::Matrix4x4(1.0f));
}

void AssimpBone::Regenerate(Host::SceneObject* under, const Host::Matrix4x4& carried) {
    const Host::Matrix4x4 local =
        glm::translate(Host::Matrix4x4(1.0f), Position) * glm::mat4_cast(Orientation);
    if (Name.empty()) {
        // With two unnamed bones in a row, carried grows to first * second, so the outer transform
        // stays on the left.
        for (auto& child : Children)
            child->Regenerate(under, carried * local);
        return;
    }
    Host::SceneObject* object = Host::Primitives::Create(Host::PrimitiveType::Sphere, Name, under);
    Host::Vector3 position = Position;
    Host::Quaternion rotation = Orientation;
    // An identity carry keeps the stored position and rotation exactly, without a decompose round
    // trip.
    if (carried != Host::Matrix4x4(1.0f)) {
        Host::Matrix4x4 m = carried * local;
        Host::Vector3 scale, skew;
        Host::Vector4 perspective;
        glm::decompose(m, scale, rotation, position, skew, perspective);
    }
    object->transform()->setLocalPosition(position);
    object->transform()->setLocalRotation(rotation);
    transform = object->transform();
    for (auto& child : Children)
        child->Regenerate(object, Host::Matrix4x4(1.0f));
}

} // namespace Halcyra
