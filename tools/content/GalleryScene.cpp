#include "tools/content/GalleryScene.h"

#include "app/screens/gallery/GalleryManager.h"
#include "host/Scene.h"
#include "host/render/Camera.h"
#include "tools/content/MainScene.h"
#include "tools/content/gallery/GalleryParts.h"
#include "tools/content/scene/Authoring.h"
#include "tools/content/scene/Parts.h"

namespace AtomRoomContent {

std::string BuildGalleryScene() {
    // Templates other files hold (the atoms, the banner) stay out of this one.
    std::set<std::string> elsewhere;
    for (const auto& t : Host::Templates::All())
        elsewhere.insert(t->name());
    elsewhere.insert("Notification Banner");

    Host::Scene::Clear("Gallery");
    ClearInactiveRoots();
    BuildEngine();
    Host::SceneObject* canvas = BuildCanvas();
    // An orthographic UI camera: a canvas unit is then a small, fixed piece of the world, which is
    // what the scrubbing layer pans the table camera by.
    auto* uiCamera = Host::Scene::Active().Find("UI Camera")->GetComponent<Host::Camera>();
    uiCamera->orthographic = true;
    uiCamera->orthographicSize = 5;
    auto* gallery = Root("Gallery Root")->AddComponent<GalleryManager>();
    // Drawn in this order: the home first, the pages over it as they are pushed.
    Gallery::BuildHome(canvas, gallery);
    Gallery::BuildButtons(canvas, gallery);
    Gallery::BuildList(canvas, gallery);
    Gallery::BuildDropdown(canvas, gallery);
    Gallery::BuildQuadSlider(canvas, gallery);
    Gallery::BuildMarquee(canvas, gallery);
    Gallery::BuildScrub(canvas, gallery);
    Gallery::BuildNotifications(canvas, gallery);
    Gallery::BuildTransitions(canvas, gallery);
    std::string text = ActiveSceneText(elsewhere);
    Host::Scene::Clear();
    return text;
}

} // namespace AtomRoomContent
