// The gallery's scrubbed view of the element table, its notification page and its transition page.
#include "tools/content/gallery/GalleryParts.h"
#include "tools/content/scene/Authoring.h"

#include "app/screens/gallery/GalleryManager.h"
#include "host/render/Material.h"
#include "host/render/Mesh.h"
#include "host/render/MeshRenderer.h"
#include "host/render/RenderJson.h"
#include "host/render/Texture.h"
#include "services/localization/ElementTable.h"
#include "ui/core/notifications/NotificationLayer.h"
#include "ui/core/transitions/VidaTransitionFadeCombined.h"
#include "ui/core/transitions/VidaTransitionImmediate.h"
#include "ui/core/transitions/VidaTransitionRipple.h"
#include "ui/core/transitions/VidaTransitionScale.h"
#include "ui/core/transitions/VidaTransitionSlide.h"

#include <string>

namespace AtomRoomContent::Gallery {

using Host::SceneObject;
using State = Halcyra::UI::UILayer::State;

namespace {
// Opaque fill of the page buttons, reused for the two squares on the snapshot card.
constexpr Host::Color kControl{0.2f, 0.36f, 0.62f, 1};
constexpr Host::Color kAmber{0.85f, 0.6f, 0.2f, 1};

// Where element `z` sits in the periodic table: (group 1..18, row 1..7, and 9..10 for the
// lanthanides and actinides drawn below the table).
Host::Vector2 TableCell(int z) {
    if (z == 1) return {1, 1};
    if (z == 2) return {18, 1};
    if (z <= 4) return {float(z - 2), 2};
    if (z <= 10) return {float(z + 8), 2};
    if (z <= 12) return {float(z - 10), 3};
    if (z <= 18) return {float(z), 3};
    if (z <= 36) return {float(z - 18), 4};
    if (z <= 54) return {float(z - 36), 5};
    if (z <= 56) return {float(z - 54), 6};
    if (z <= 71) return {float(z - 57 + 3), 9};
    if (z <= 86) return {float(z - 68), 6};
    if (z <= 88) return {float(z - 86), 7};
    if (z <= 103) return {float(z - 89 + 3), 10};
    return {float(z - 100), 7};
}

// Anchored at the page's centre, so `position` is an offset from there. It returns only the
// coloured rect and its label; the caller adds the VidaButton and wires it.
SceneObject* Button(const char* name, SceneObject* page, Host::Vector2 position, const char* text) {
    SceneObject* object = Place(name, page, {0.5f, 0.5f}, position, {760, 140});
    AddColour(object, kControl);
    AddText(Fill("Label", object), 48)->text = text;
    return object;
}
} // namespace

void BuildScrub(SceneObject* canvas, GalleryManager* gallery) {
    // The camera every frame starts with: it clears the screen, and the canvas draws over it.
    SceneObject* cameraObject = Root("Table Camera");
    auto* camera = cameraObject->AddComponent<Host::Camera>();
    camera->orthographic = true;
    camera->orthographicSize = 8; // most of the table; pinching zooms from 10 out to 2 in
    camera->depth = 0;
    camera->backgroundColor = {0.05f, 0.06f, 0.09f, 1};
    // Every layer except bit 5, which leaves the canvas objects Place puts on kUiLayer out of this
    // camera's view.
    camera->cullingMask = ~(1u << kUiLayer);
    camera->nearClipPlane = 0.1f;
    camera->farClipPlane = 100;
    // Ten units above the table, which lies at height 0, and turned 90 degrees about X to look
    // straight down. That distance has to stay between the near and far planes set above.
    cameraObject->transform()->setPosition({0, 10, 0});
    cameraObject->transform()->setEulerAngles({90, 0, 0});
    gallery->scrubCamera = camera;

    // The 118 atom templates as their icons, laid out as the periodic table, facing up.
    SceneObject* table = Root("Element Table");
    const auto& elements = Services::Localization::ElementTable::Shared();
    for (int z = 1; z <= 118; ++z) {
        const auto* record = elements.ByAtomicNumber(z);
        // A number without a record leaves its cell empty; the others keep their places, since a
        // position depends on z alone.
        if (!record) continue;
        // One string names the cell, its material and its texture under "elements/", so the three
        // stay in step.
        const std::string name = std::to_string(z) + "-" + record->name;
        SceneObject* cell = SceneObject::Create(name, table);
        const Host::Vector2 at = TableCell(z);
        // 9.5 and 5.5 are the middles of columns 1..18 and rows 1..10, so the table is centred on
        // the origin in steps of 0.6. Hydrogen at (1, 1) lands at x = -5.1, z = 2.7; higher rows
        // run towards negative z.
        cell->transform()->setLocalPosition({(at.x - 9.5f) * 0.6f, 0, -(at.y - 5.5f) * 0.6f});
        cell->transform()->setEulerAngles({90, 0, 0});
        // Slightly under the 0.6 step, so neighbouring icons don't touch.
        cell->transform()->setLocalScale({0.55f, 0.55f, 1});
        auto* renderer = cell->AddComponent<Host::MeshRenderer>();
        renderer->mesh = Host::PrimitiveMesh("Quad");
        // A material for each cell, because the texture is set on the material and would otherwise
        // be shared by all.
        auto material = std::make_shared<Host::Material>("Unlit");
        material->name = name;
        material->setMainTexture(Host::Texture2D::Load("elements/" + name));
        renderer->setSharedMaterial(material);
    }

    SceneObject* readout = nullptr;
    // The last argument asks for a scrubbing layer, which the GetComponent call below depends on.
    // `readout` is filled in by this call and used straight after.
    SceneObject* page = Page("Scrubbed view", canvas, gallery, &readout, true);
    gallery->scrubReadout = readout->GetComponent<Halcyra::UI::VidaText>();
    // See-through: the table shows under the canvas, framed by the page's title and readout.
    page->GetComponent<Host::Image>()->color = {0, 0, 0, 0};
    AddText(Place("Hint", page, {0.5f, 1}, {0, -230}, {1000, 80}), 40)->text =
        "One finger pans, two pinch and twist";
    auto* scrub = page->GetComponent<Halcyra::UI::ScrubbingLayer>();
    // The gestures act on the camera and leave the table where it is: its transform is panned, and
    // its Camera component is the target for zooming and rotating.
    scrub->panTarget = cameraObject->transform();
    scrub->zoomTargets = {Host::Ref<Host::Camera>(camera)};
    scrub->rotateTarget = camera;
    gallery->scrubber = scrub;
}

void BuildNotifications(SceneObject* canvas, GalleryManager* gallery) {
    SceneObject* page = Page("Notifications", canvas, gallery);
    // A button sends its index in this array to ShowNotification, so reordering the names changes
    // which number each one sends.
    static const char* const KINDS[] = {"Status", "Tip", "Warning", "Immediate"};
    for (int type = 0; type < 4; ++type) {
        SceneObject* button = Button(KINDS[type], page, {0, 380 - 200.0f * type}, KINDS[type]);
        // Method throws if GalleryManager has no invocable ShowNotification taking one argument,
        // so a rename there stops the scene from being built instead of leaving a dead button.
        OnRelease(button->AddComponent<Halcyra::UI::VidaButton>(), gallery->sceneObject(),
                  Method<GalleryManager>("ShowNotification", 1), {Host::Reflect::Value(type)});
    }
    // The banners' layer: a strip along the page's bottom edge (so the buttons above it take their
    // taps), the banners sliding up into it from below.
    SceneObject* layerObject = Fill("Banners", page);
    // Fill stretched the anchors over the whole page. Pulling the upper one down to the bottom
    // edge keeps the full width but makes the height come from the size delta alone: 600 units,
    // growing upwards from the pivot at the bottom.
    Rect(layerObject)->setAnchorMax({1, 0});
    Rect(layerObject)->setPivot({0.5f, 0});
    Rect(layerObject)->setSizeDelta({0, 600});
    auto* layer = AddLayer<NotificationLayer>(layerObject, State::Pushed, Look::MatchParent);
    layer->SetSelectable(false);
    // 540 is half the 1080 reference width. The shown height, 300, is the middle of the 600 strip,
    // and the hidden one lies below its edge.
    layer->hidePosition = {540, -90};
    layer->showPosition = {540, 300};
    gallery->notifications = layer;
}

void BuildTransitions(SceneObject* canvas, GalleryManager* gallery) {
    SceneObject* page = Page("Transitions", canvas, gallery);
    struct Kind {
        const char* name;
        // A plain function pointer, so the lambdas below can't capture and must return exactly
        // this type. Those that build a derived transition therefore spell the return type out.
        std::shared_ptr<Halcyra::UI::VidaTransitionBase> (*make)(SceneObject* owner);
        // The snapshot fade shows its picture on the card's own object, so the card draws nothing itself.
        bool snapshot = false;
    };
    const Kind kinds[] = {
        {"Fade", [](SceneObject* o) { return MakeTransition(o, Look::Fade, 0.4f); }},
        {"Fade single", [](SceneObject* o) { return MakeTransition(o, Look::FadeSingle, 0.4f); }},
        {"Match parent", [](SceneObject* o) { return MakeTransition(o, Look::MatchParent, 0.4f); }},
        {"Scale",
         [](SceneObject* o) -> std::shared_ptr<Halcyra::UI::VidaTransitionBase> {
             // The kinds from here on have no Look value, so they bypass MakeTransition and must
             // set their own owner; their interpolators are filled in by the loop below.
             auto t = std::make_shared<Halcyra::UI::VidaTransitionScale>();
             t->fromScale = {0.2f, 0.2f, 1};
             t->toScale = {0.2f, 0.2f, 1};
             t->inDurationSeconds = t->outDurationSeconds = 0.4f;
             t->owner = Host::Ref<Host::RectTransform>(Rect(o));
             return t;
         }},
        {"Slide",
         [](SceneObject* o) -> std::shared_ptr<Halcyra::UI::VidaTransitionBase> {
             auto t = std::make_shared<Halcyra::UI::VidaTransitionSlide>();
             // In from the left and out to the right. The card is 800 wide, so centred at -1200 it
             // ends at -800, well outside the reference canvas's left edge at -540.
             t->inOrigin = {-1200, 0};
             t->inPosition = {0, 0};
             t->outDestination = {1200, 0};
             t->inDurationSeconds = t->outDurationSeconds = 0.4f;
             t->owner = Host::Ref<Host::RectTransform>(Rect(o));
             return t;
         }},
        {"Immediate",
         [](SceneObject* o) -> std::shared_ptr<Halcyra::UI::VidaTransitionBase> {
             auto t = std::make_shared<Halcyra::UI::VidaTransitionImmediate>();
             t->owner = Host::Ref<Host::RectTransform>(Rect(o));
             return t;
         }},
        {"Snapshot fade",
         [](SceneObject* o) -> std::shared_ptr<Halcyra::UI::VidaTransitionBase> {
             auto t = std::make_shared<Halcyra::UI::VidaTransitionFadeCombined>();
             t->inDurationSeconds = t->outDurationSeconds = 0.4f;
             t->owner = Host::Ref<Host::RectTransform>(Rect(o));
             return t;
         },
         true},
        {"Ripple",
         [](SceneObject* o) -> std::shared_ptr<Halcyra::UI::VidaTransitionBase> {
             auto t = std::make_shared<Halcyra::UI::VidaTransitionRipple>();
             t->inDurationSeconds = t->outDurationSeconds = 1; // slow enough to follow the ring
             t->owner = Host::Ref<Host::RectTransform>(Rect(o));
             return t;
         }},
    };
    int n = 0;
    for (const Kind& kind : kinds) {
        // Eight buttons, 140 high at a step of 160, run from y = 560 down to -560. A further kind
        // would continue below that.
        SceneObject* button = Button(kind.name, page, {0, 560 - 160.0f * n++}, kind.name);
        // The demo card: pushed by its button, popped by a tap on it.
        SceneObject* card =
            Place((std::string(kind.name) + " card").c_str(), page, {0.5f, 0.5f}, {0, 0}, {800, 500});
        if (!kind.snapshot) {
            AddColour(card, kAmber);
        } else {
            AddColour(Fill("Panel", card), kAmber);
            // Two overlapping squares: faded as one picture, the back one never shows through.
            AddColour(Place("Back square", card, {0.5f, 0.5f}, {-60, -130}, {180, 180}), kControl);
            // The squares share an area of 60 by 150 units, where a fade applied to each graphic
            // separately would let the back one show.
            AddColour(Place("Front square", card, {0.5f, 0.5f}, {60, -160}, {180, 180}),
                      {0.8f, 0.22f, 0.2f, 1});
        }
        AddText(Fill("Label", card), 56)->text = std::string(kind.name) + " (tap it to close)";
        auto* layer = card->AddComponent<Halcyra::UI::UILayer>();
        layer->transition = kind.make(card);
        // Only gaps are filled: transitions from MakeTransition already carry both interpolators,
        // and one that brings its own keeps it.
        if (!layer->transition->inInterpolator)
            layer->transition->inInterpolator = std::make_shared<Halcyra::DecelerateInterpolator>();
        if (!layer->transition->outInterpolator)
            layer->transition->outInterpolator = std::make_shared<Halcyra::AccelerateInterpolator>();
        layer->popWhenDeselected = true;
        // Stored popped, so the cards start closed and wait for their buttons.
        SetStoredState(layer, State::Popped);
        // The target is the card, not the gallery manager. The 2 selects the Push overload and
        // must match the number of values passed.
        OnRelease(button->AddComponent<Halcyra::UI::VidaButton>(), card,
                  Method<Halcyra::UI::UILayer>("Push", 2),
                  {Host::Reflect::Value(true), Host::Reflect::Value(false)});
    }
}

} // namespace AtomRoomContent::Gallery
