#include "tools/content/MainScene.h"

#include "app/scene/AppManager.h"
#include "app/scene/AtomComputer.h"
#include "app/scene/AtomManager.h"
#include "app/scene/TrackedPoseDriver.h"
#include "framework/core/HalcyraEngineCore.h"
#include "framework/core/HalcyraLifecycle.h"
#include "host/Scene.h"
#include "host/SceneFile.h"
#include "host/SceneObject.h"
#include "host/physics/Physics.h"
#include "host/render/Camera.h"
#include "host/render/MeshRenderer.h"
#include "host/render/RenderJson.h"
#include "host/render/Texture.h"
#include "host/ui/Canvas.h"
#include "host/ui/EventSystem.h"
#include "host/ui/Graphic.h"
#include "host/ui/RectTransform.h"
#include "services/ar/ARCameraBackground.h"
#include "services/ar/ARCameraManager.h"
#include "services/ar/ARSession.h"
#include "tools/content/HudSprites.h"
#include "ui/core/UIElement.h"
#include "ui/core/VidaCanvas.h"

namespace AtomRoomContent {

namespace {
using Host::SceneObject;
using Host::Vector2;

constexpr int kUiLayer = 5;
constexpr Vector2 kReference{1080, 1920};

// A root that gets no lifecycle calls while it is built (its "active" flag is dropped when written).
SceneObject* Root(const char* name) {
    SceneObject* root = SceneObject::Create(name);
    root->SetActive(false);
    return root;
}

Host::RectTransform* Rect(SceneObject* object) {
    return static_cast<Host::RectTransform*>(object->transform());
}

// A canvas child at `anchor` (fraction of the parent), centred on it at `position`, of `size`.
SceneObject* Place(const char* name, SceneObject* parent, Vector2 anchor, Vector2 position, Vector2 size) {
    SceneObject* object = SceneObject::Create(name, parent, true);
    object->layer = kUiLayer;
    Host::RectTransform* rect = Rect(object);
    rect->setAnchorMin(anchor);
    rect->setAnchorMax(anchor);
    rect->setPivot({0.5f, 0.5f});
    rect->setAnchoredPosition(position);
    rect->setSizeDelta(size);
    return object;
}

// Stretched over its parent.
SceneObject* Fill(const char* name, SceneObject* parent) {
    SceneObject* object = Place(name, parent, {0, 0}, {0, 0}, {0, 0});
    Rect(object)->setAnchorMax({1, 1});
    return object;
}

std::shared_ptr<Host::Sprite> HudSprite(const std::string& name, float border = 0) {
    auto sprite =
        Host::Sprite::Create(Host::Texture2D::Load("hud/" + name), {}, {border, border, border, border});
    sprite->name = "hud/" + name;
    return sprite;
}

Host::Image* AddImage(SceneObject* object, const std::string& sprite, bool raycastTarget, float border = 0) {
    auto* image = object->AddComponent<Host::Image>();
    image->sprite = HudSprite(sprite, border);
    image->type = border > 0 ? Host::Image::Type::Sliced : Host::Image::Type::Simple;
    image->raycastTarget = raycastTarget;
    return image;
}

// A round HUD button: its face (the hit area) with the icon inside.
SceneObject* RoundButton(const char* name, SceneObject* parent, Vector2 anchor, Vector2 position, float size,
                         const std::string& icon) {
    SceneObject* button = Place(name, parent, anchor, position, {size, size});
    button->AddComponent<Halcyra::UI::UIElement>();
    AddImage(button, "button", true);
    SceneObject* iconObject = Fill("Icon", button);
    AddImage(iconObject, icon, false);
    return button;
}

void BuildEngine() {
    SceneObject* engine = Root("Engine");
    auto* core = engine->AddComponent<Halcyra::HalcyraEngineCore>();
    core->LogToFile = Halcyra::Log::LogVerbosity::Info;
    core->LogToSystemConsole = Halcyra::Log::LogVerbosity::Info;
    engine->AddComponent<Halcyra::HalcyraUpdate>();
}

void BuildAr() {
    Root("AR Session")->AddComponent<Services::Ar::ARSession>();
    SceneObject* origin = Root("AR Session Origin");
    SceneObject* camera = SceneObject::Create("AR Camera", origin);
    camera->tag = "MainCamera";
    camera->transform()->setLocalRotation({0.9914f, 0.1305f, 0, 0});
    auto* cam = camera->AddComponent<Host::Camera>();
    cam->fieldOfView = 60;
    cam->nearClipPlane = 0.01f;
    cam->farClipPlane = 30;
    cam->cullingMask = ~(1u << kUiLayer); // the HUD has its own camera
    camera->AddComponent<Services::Ar::ARCameraManager>();
    camera->AddComponent<Services::Ar::ARCameraBackground>();
    camera->AddComponent<TrackedPoseDriver>();
}

// The HUD: add (bottom centre), remove-all (bottom left), the model toggle (bottom right), the time
// meter (right edge), tutorial (top left) and about (top right). Sizes in canvas units of the upright
// phone; thumbs reach every control.
void BuildHud(SceneObject* canvas) {
    SceneObject* hud = Fill("HUD", canvas);
    hud->AddComponent<Halcyra::UI::UIElement>();

    RoundButton("AddButton", hud, {0.5f, 0}, {0, 190}, 240, "add");
    RoundButton("RemoveAllButton", hud, {0, 0}, {170, 190}, 180, "remove_all");
    RoundButton("TutorialButton", hud, {0, 1}, {120, -150}, 150, "tutorial");
    RoundButton("AboutButton", hud, {1, 1}, {-120, -150}, 150, "about");

    // Model toggle: Bohr above, quantum below, the lit half showing the current mode.
    SceneObject* toggle = Place("AtomicModelToggle", hud, {1, 0}, {-170, 250}, {180, 336});
    toggle->AddComponent<Halcyra::UI::UIElement>();
    AddImage(toggle, "toggle_top", true);
    AddImage(Place("BohrIcon", toggle, {0.5f, 1}, {0, -90}, {130, 130}), "bohr", false);
    AddImage(Place("QuantumIcon", toggle, {0.5f, 0}, {0, 90}, {130, 130}), "quantum", false);

    // Time meter: the track, the fill whose height shows the factor, the thumb at the fill's top.
    SceneObject* track = Place("TimeSlider", hud, {1, 0.5f}, {-100, 60}, {110, 620});
    track->AddComponent<Halcyra::UI::UIElement>();
    AddImage(track, "meter_track", true, kMeterBorder);
    SceneObject* meter = Place("Meter", track, {0, 0}, {0, 0}, {0, 110});
    Host::RectTransform* meterRect = Rect(meter);
    meterRect->setAnchorMax({1, 0});
    meterRect->setPivot({0.5f, 0});
    AddImage(meter, "meter_fill", false, kMeterBorder);
    SceneObject* thumb = Place("Slider", meter, {0.5f, 1}, {0, -55}, {110, 110});
    thumb->AddComponent<Halcyra::UI::UIElement>();
    AddImage(thumb, "meter_thumb", true);
}

void BuildUi() {
    SceneObject* uiCameraObject = Root("UI Camera");
    uiCameraObject->layer = kUiLayer;
    auto* uiCamera = uiCameraObject->AddComponent<Host::Camera>();
    uiCamera->depth = 1;
    uiCamera->clearDepthOnly = true;
    uiCamera->cullingMask = 1u << kUiLayer;
    uiCamera->nearClipPlane = 0.1f;
    uiCamera->farClipPlane = 200;

    SceneObject* canvasObject = SceneObject::Create("Canvas", nullptr, true);
    canvasObject->SetActive(false);
    canvasObject->layer = kUiLayer;
    auto* canvas = canvasObject->AddComponent<Host::Canvas>();
    canvas->renderMode = Host::RenderMode::ScreenSpaceCamera;
    canvas->worldCamera = uiCamera;
    canvas->planeDistance = 100;
    auto* scaler = canvasObject->AddComponent<Host::CanvasScaler>();
    scaler->uiScaleMode = Host::CanvasScaler::ScaleMode::ScaleWithScreenSize;
    scaler->referenceResolution = kReference;
    scaler->matchWidthOrHeight = 0.5f;
    auto* vida = canvasObject->AddComponent<Halcyra::UI::VidaCanvas>();
    vida->uiCamera = uiCamera;
    vida->canvas = canvas;
    BuildHud(canvasObject);

    SceneObject* events = Root("EventSystem");
    events->AddComponent<Host::EventSystem>();
    events->AddComponent<Host::StandaloneInputModule>();
}

void BuildApp() {
    Root("App")->AddComponent<AppManager>();
}

std::shared_ptr<Host::Material> MaterialOf(const nlohmann::json& description) {
    return description.get<std::shared_ptr<Host::Material>>();
}

// A nucleus sphere: the tuned body of the nucleus physics, drawn lit in its particle's colour.
SceneObject* ParticleTemplate(const char* name, Host::Color colour) {
    SceneObject* particle = SceneObject::CreateDetached(name);
    particle->layer = 8; // "Atom"
    particle->AddComponent<Host::SphereCollider>()->radius = 0.0137f;
    auto* body = particle->AddComponent<Host::Rigidbody>();
    body->mass = 0.1f;
    body->drag = 30;
    body->useGravity = false;
    auto* renderer = particle->AddComponent<Host::MeshRenderer>();
    renderer->mesh = Host::PrimitiveMesh({{"primitive", "Sphere"}, {"segments", 12}, {"radius", 0.0137f}});
    renderer->setSharedMaterial(MaterialOf(
        {{"name", name},
         {"shader", "Standard"},
         {"properties", {{"_Color", {colour.r, colour.g, colour.b, 1.0f}}, {"_Glossiness", 0.6f}}}}));
    return particle;
}

// The atom registry with its particle pools, and the electron computer beside it.
void BuildAtoms() {
    SceneObject* atoms = Root("Atoms");
    auto* manager = atoms->AddComponent<AtomManager>();
    // New atoms hang from the AR camera while they are placed.
    if (SceneObject* camera = Host::Scene::Active().Find("AR Session Origin/AR Camera"))
        manager->arTransform = camera->transform();
    manager->protonTemplate = ParticleTemplate("Proton", {0.86f, 0.24f, 0.22f, 1});
    manager->neutronTemplate = ParticleTemplate("Neutron", {0.55f, 0.60f, 0.68f, 1});
    auto* computer = atoms->AddComponent<AtomComputer>();
    computer->particleMesh =
        Host::PrimitiveMesh({{"primitive", "Sphere"}, {"segments", 8}, {"radius", 0.5f}});
    computer->electronMaterial = MaterialOf({{"name", "Electron"}, {"shader", "Electron"}});
}
} // namespace

std::string BuildMainScene() {
    Host::Scene::Clear("Main");
    BuildEngine();
    BuildAr();
    BuildUi();
    BuildApp();
    BuildAtoms();
    nlohmann::json scene = Host::SceneFile::ToJson();
    for (auto& object : scene["objects"])
        object.erase("active");
    Host::Scene::Clear();
    return scene.dump(2) + "\n";
}

} // namespace AtomRoomContent
