#pragma once
// One node of an imported model's skeleton.
//
// Rules:
// - Every scene node becomes a bone; named ones are listed in the model's BoneList (BoneIndex is
//   their place there), unnamed ones only hold their children (BoneIndex is the list's length when
//   they were made).
// - Path is the names from the root down to this bone, each followed by "/"; an unnamed bone has its
//   parent's Path.
// - RegenerateTransformRecursively makes the bone objects of this bone and everything below it:
//   each named bone a sphere primitive named after it, under its parent bone's object (the first
//   bone's under the holder set with SetHolder), at the bone's local position and rotation. An unnamed
//   bone makes no object; its transform is carried into its children's.

#include "host/Math.h"
#include "host/Object.h"
#include "host/SceneObject.h"
#include "host/Transform.h"
#include "modelimport/AssimpAPI.h"

#include <memory>
#include <string>
#include <vector>

namespace Halcyra {

class AssimpBone {
public:
    int BoneIndex = -1;
    AssimpBone* parent = nullptr;
    std::vector<std::shared_ptr<AssimpBone>> Children;
    std::string Name;
    std::string Path;
    Host::Vector3 Position{0, 0, 0};
    Host::Quaternion Orientation{1, 0, 0, 0};
    Host::Ref<Host::Transform> transform;
    AssimpAPI::Node IDPtr = nullptr;

    // "{BoneIndex}:{Name}:{Path}".
    std::string ToString() const;

    // Where the topmost bone's object goes (the model's SkeletonRoot).
    void SetHolder(Host::SceneObject* holder) { m_holder = holder; }
    void RegenerateTransformRecursively();

private:
    void Regenerate(Host::SceneObject* under, const Host::Matrix4x4& carried);
    Host::Ref<Host::SceneObject> m_holder;
};

} // namespace Halcyra
