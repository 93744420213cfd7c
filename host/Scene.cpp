/*
 * Holds the one active scene and the list of templates, and tears both down. Active creates the
 * scene on first use, and Clear empties that same object rather than replacing it, so references
 * obtained from Active stay valid. Teardown destroys the objects first and empties the component
 * lists afterwards.
 */
#include "host/Scene.h"

#include "host/SceneObject.h"
#include "host/World.h"

#include <algorithm>

namespace Host {

namespace {
std::unique_ptr<Scene>& ActiveScene() {
    static std::unique_ptr<Scene> scene;
    return scene;
}

void DestroyAll(std::vector<std::unique_ptr<SceneObject>>& list) {
    while (!list.empty()) {
        SceneObject* last = list.back().get();
        DestroyImmediate(last);
        // The list is checked again because DestroyImmediate may already have removed the entry.
        // If it is still there, popping it makes sure the loop ends.
        if (!list.empty() && list.back().get() == last) list.pop_back(); // not deletable by the usual path
    }
}
} // namespace

Scene& Scene::Active() {
    auto& scene = ActiveScene();
    if (!scene) {
        scene = std::make_unique<Scene>();
        scene->m_name = "Scene";
    }
    return *scene;
}

void Scene::Clear(std::string name) {
    Scene& scene = Active();
    DestroyAll(scene.m_roots);
    scene.m_components.clear();
    for (auto& list : scene.m_phaseComponents)
        list.clear();
    scene.m_pendingStart.clear();
    scene.m_name = std::move(name);
}

// "House/Door" matches a root named "House" and asks it for "Door". Root names may repeat: if one
// lacks the rest of the path, the next is tried.
SceneObject* Scene::Find(std::string_view path) const {
    size_t slash = path.find('/');
    std::string_view first = path.substr(0, slash);
    for (auto& root : m_roots) {
        if (root->name() != first) continue;
        if (slash == std::string_view::npos) return root.get();
        if (SceneObject* found = root->Find(path.substr(slash + 1))) return found;
    }
    return nullptr;
}

std::vector<Component*> Scene::Components() const {
    std::vector<Component*> out;
    // Entries whose reference no longer yields a component are skipped.
    for (auto& ref : m_components)
        if (auto* c = ref.get()) out.push_back(c);
    return out;
}

std::vector<std::unique_ptr<SceneObject>>& Templates::Store() {
    static std::vector<std::unique_ptr<SceneObject>> store;
    return store;
}

const std::vector<std::unique_ptr<SceneObject>>& Templates::All() {
    return Store();
}

SceneObject* Templates::Find(std::string_view name) {
    for (auto& t : Store())
        if (t->name() == name) return t.get();
    return nullptr;
}

void ResetSceneAndTemplates() {
    Scene::Clear();
    DestroyAll(const_cast<std::vector<std::unique_ptr<SceneObject>>&>(Templates::All()));
    ClearPendingDestroys();
}

} // namespace Host
