#include "tools/content/MainScene.h"

#include "host/Scene.h"
#include "host/SceneFile.h"
#include "tools/content/scene/Authoring.h"
#include "tools/content/scene/Parts.h"

#include <algorithm>

namespace AtomRoomContent {

std::string BuildMainScene() {
    Host::Scene::Clear("Main");
    ClearInactiveRoots();
    const std::set<std::string> atomTemplates = LoadAtomTemplates();
    BuildEngine();
    BuildAr();
    Host::SceneObject* canvas = BuildCanvas();
    BuildHud(canvas);
    BuildTooltips(canvas);
    BuildPicker(canvas);
    BuildAbout(canvas);
    BuildTutorial(canvas);
    BuildLaunchScreens(canvas);
    BuildApp();
    BuildAtoms();
    WireScene();
    nlohmann::json scene = Host::SceneFile::ToJson();
    for (auto& object : scene["objects"]) {
        if (IsInactiveRoot(object.value("name", "")))
            object["active"] = false;
        else
            object.erase("active");
    }
    auto& templates = scene["templates"];
    templates.erase(
        std::remove_if(templates.begin(), templates.end(),
                       [&](const nlohmann::json& t) { return atomTemplates.count(t.value("name", "")); }),
        templates.end());
    Host::Scene::Clear();
    return scene.dump(2) + "\n";
}

} // namespace AtomRoomContent
