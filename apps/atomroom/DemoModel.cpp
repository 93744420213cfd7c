/*
 * Imports a model, measures it in world space, then scales and places it from that measurement.
 * The order matters: the turn comes before measuring, because it changes the box, and the scale is
 * known only afterwards. Without a main camera a fixed spot in world coordinates is used.
 */
#include "DemoModel.h"

#include "host/Log.h"
#include "host/Transform.h"
#include "host/render/Camera.h"
#include "host/render/MeshRenderer.h"
#include "host/render/SkinnedMeshRenderer.h"
#include "modelimport/AssimpManager.h"
#include "modelimport/ModelImportError.h"

#include <algorithm>
#include <limits>

namespace AtomRoom {

namespace {
constexpr float MODEL_SIZE = 0.2f; // metres, its largest side

Host::Bounds WorldBoxOf(const Halcyra::AssimpModel& model) {
    // Starts inside out, so the first renderer's box replaces both corners. If there are no
    // renderers, lo stays above hi and an empty box is returned.
    Host::Vector3 lo(std::numeric_limits<float>::max()), hi(-std::numeric_limits<float>::max());
    for (auto* r : model.MeshRoot->GetComponentsInChildren<Host::MeshRenderer>()) {
        // Skinned vertices are brought up to date first, so the bounds read next match the current
        // pose.
        if (auto* skinned = dynamic_cast<Host::SkinnedMeshRenderer*>(r)) skinned->UpdateSkin();
        Host::Bounds b = r->bounds();
        lo = glm::min(lo, b.min());
        hi = glm::max(hi, b.max());
    }
    if (lo.x > hi.x) return {};
    return {(lo + hi) * 0.5f, (hi - lo) * 0.5f};
}
} // namespace

bool StandModel(const std::string& file) {
    std::shared_ptr<Halcyra::AssimpModel> model;
    try {
        model = Halcyra::AssimpManager::LoadModel(file, {.skeleton = true});
    } catch (const Halcyra::ModelImportError& e) {
        Host::Log::Error(std::string("atomroom: --model: ") + e.what());
        return false;
    }
    model->SetSkeletonVisible(false);
    Host::Transform* root = model->SceneRoot->transform();
    root->setLocalEulerAngles({0, 150, 0}); // turned towards the atoms and the viewer
    Host::Bounds box = WorldBoxOf(*model);
    float largest = std::max({box.size().x, box.size().y, box.size().z});
    // A largest side of 4 units gives 0.2 / 4 = 0.05. A box without size keeps scale 1 and avoids
    // dividing by zero.
    float scale = largest > 0 ? MODEL_SIZE / largest : 1.0f;

    Host::Vector3 spot(0.06f, -0.42f, 0.9f);
    if (Host::Camera* camera = Host::Camera::main()) {
        Host::Transform* cam = camera->transform();
        // The forward direction is flattened so that a tilted camera changes neither the model's
        // height nor its distance.
        Host::Vector3 level = glm::normalize(Host::Vector3(cam->forward().x, 0, cam->forward().z));
        spot = cam->position() + cam->right() * 0.06f + Host::Vector3(0, -0.42f, 0) + level * 0.9f;
    }
    // Its base on the spot.
    Host::Vector3 base(box.center.x, box.min().y, box.center.z);
    root->setLocalScale(Host::Vector3(scale));
    // The base was measured before scaling, so its offset shrinks with the model. With the root at
    // the origin, a base at y = -2 and scale 0.05 lifts the root 0.1 above the spot, which puts
    // the lowest point on it.
    root->setPosition(spot - base * scale);
    Host::Log::Info("atomroom: model " + model->AssetName + " stands in the room (" +
                    std::to_string(model->MeshList.size()) + " meshes, " +
                    std::to_string(model->BoneList.size()) + " bones, " +
                    std::to_string(model->AnimationClips.size()) + " clips)");
    return true;
}

} // namespace AtomRoom
