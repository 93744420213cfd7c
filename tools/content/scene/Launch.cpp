// The launch screens over everything else: the camera permission (asking, or already granted), the
// dialog that leads to the system settings, and the splash that follows.
#include "tools/content/scene/Authoring.h"
#include "tools/content/scene/Parts.h"

#include "app/screens/AnimatedButton.h"
#include "app/screens/PermissionsLayer.h"
#include "app/screens/SplashLayer.h"
#include "host/Scene.h"
#include "tools/content/HudSprites.h"

namespace AtomRoomContent {

namespace {
using Host::SceneObject;
using Host::Vector2;
using State = Halcyra::UI::UILayer::State;
using Wrap = Services::Text::HorizontalWrapMode;

// Opaque, so nothing beneath shows through, and shared by the splash and the permission screen so
// that the background stays the same from one to the other.
constexpr Host::Color kScreen{0.03f, 0.04f, 0.08f, 1};

// Positions count from the parent's centre, so {0, 330} lies 330 units above it. The text is
// returned so that callers can still change its overflow or line spacing.
Halcyra::UI::VidaText* Label(const char* name, SceneObject* parent, Vector2 position, Vector2 size,
                             float fontSize, const std::string& term) {
    SceneObject* object = Place(name, parent, {0.5f, 0.5f}, position, size);
    auto* text = AddText(object, fontSize);
    Localize(object, term);
    return text;
}

// A wide button with a label; the permission layer sizes it to the label.
Halcyra::UI::VidaButton* PillButton(const char* name, SceneObject* parent, Vector2 position,
                                    const std::string& term, Halcyra::UI::VidaText*& label) {
    // The caller gets two results: the button as the return value and its text through label,
    // which is overwritten whatever it held before. Both are needed, since the permission layer
    // keeps a reference to each.
    SceneObject* object = Place(name, parent, {0.5f, 0.5f}, position, {560, 160});
    AddImage(object, "pill", true, kPillBorder);
    auto* button = object->AddComponent<AnimatedButton>();
    button->normalSprite = HudSprite("pill", kPillBorder);
    button->pressedSprite = HudSprite("pill_pressed", kPillBorder);
    SceneObject* labelObject = Fill("Label", object);
    label = AddText(labelObject, 50);
    // Without wrapping, the text's width does not depend on the button's, so the button can be
    // sized from it.
    label->horizontalOverflow = Wrap::Overflow;
    button->child = Host::Ref<Host::Graphic>(label);
    Localize(labelObject, term);
    return button;
}

SplashLayer* BuildSplash(SceneObject* canvas) {
    SceneObject* object = Fill("SplashLayer", canvas);
    AddColour(object, kScreen);
    // Starts popped, so the splash stays hidden until the permission layer, which receives a
    // reference to it, brings it up.
    auto* splash = AddLayer<SplashLayer>(object, State::Popped, Look::FadeSingle, 0.4f);
    auto logo = std::make_shared<SplashLayer::Splash>();
    logo->name = "Logo";
    logo->sprite = HudSprite("splash");
    splash->splashes.push_back(std::move(logo));
    return splash;
}

// Two nested layers: the outer one dims the screen and fades, the inner one holds the panel. Every
// part the permission layer has to reach is handed over through its appSettingsDialog fields, so
// permissions must already exist.
Halcyra::UI::UILayer* BuildSettingsDialog(SceneObject* canvas, PermissionsLayer& permissions) {
    SceneObject* object = Fill("SettingsDialog", canvas);
    AddColour(object, {0, 0, 0, 0.7f});
    auto* dialog = AddLayer<Halcyra::UI::UILayer>(object, State::Popped, Look::Fade, 0.25f);

    // Measured from the centre, the panel reaches from -410 to 410. The title takes 245 to 335,
    // the body -125 to 205 and the button -360 to -200, which leaves gaps of 40 and 75 between
    // them; a taller body needs the others moved.
    SceneObject* contentObject = Place("Content", object, {0.5f, 0.5f}, {0, 0}, {920, 820});
    AddImage(contentObject, "panel", true, kPanelBorder);
    // Already pushed and matching its parent, so the panel comes and goes with the dimmed layer
    // instead of running a fade of its own.
    auto* content = AddLayer<Halcyra::UI::UILayer>(contentObject, State::Pushed, Look::MatchParent, 0.25f);
    // The panel is as wide as its widest text: the body's lines break in its term.
    auto* title = Label("Title", contentObject, {0, 290}, {860, 90}, 56, "permission_settings_title");
    auto* body = Label("Body", contentObject, {0, 40}, {860, 330}, 42, "permission_settings_body");
    title->horizontalOverflow = Wrap::Overflow;
    body->horizontalOverflow = Wrap::Overflow;
    Halcyra::UI::VidaText* label = nullptr;
    auto* button =
        PillButton("SettingsButton", contentObject, {0, -280}, "permission_settings_button", label);

    permissions.appSettingsDialogLayer = Host::Ref<Halcyra::UI::UILayer>(dialog);
    permissions.appSettingsDialogContentLayer = Host::Ref<Halcyra::UI::UILayer>(content);
    permissions.appSettingsDialogTitleText = Host::Ref<Services::Text::TextGraphic>(title);
    permissions.appSettingsDialogContentText = Host::Ref<Services::Text::TextGraphic>(body);
    permissions.appSettingsDialogButton = Host::Ref<Halcyra::UI::VidaButton>(button);
    permissions.appSettingsDialogButtonText = Host::Ref<Services::Text::TextGraphic>(label);
    return dialog;
}
} // namespace

// Canvas children are drawn in the order they are made, so the splash lies under the permission
// screen and the settings dialog covers both. The splash also has to exist before the permission
// layer can refer to it.
void BuildLaunchScreens(SceneObject* canvas) {
    SplashLayer* splash = BuildSplash(canvas);
    SceneObject* object = Fill("PermissionsLayer", canvas);
    AddColour(object, kScreen);
    auto* permissions = AddLayer<PermissionsLayer>(object, State::Pushed, Look::Fade, 0.3f);
    permissions->splashLayer = Host::Ref<SplashLayer>(splash);
    // When no object of that name is found, arSession is left unset and the build carries on
    // without an error.
    if (SceneObject* session = Host::Scene::Active().Find("AR Session"))
        permissions->arSession =
            Host::Ref<Services::Ar::ARSession>(session->GetComponent<Services::Ar::ARSession>());

    // Request and Granted both fill the same layer and are both left active here; the permission
    // layer gets a reference to each so that it can choose between them.
    SceneObject* request = Fill("Request", object);
    Label("Title", request, {0, 330}, {960, 110}, 66, "permission_camera_title");
    auto* body = Label("Body", request, {0, 90}, {900, 320}, 46, "permission_camera_body");
    body->lineSpacing = 1.1f;
    Halcyra::UI::VidaText* label = nullptr;
    auto* button = PillButton("RequestButton", request, {0, -200}, "permission_camera_button", label);
    permissions->button = Host::Ref<Halcyra::UI::VidaButton>(button);
    permissions->buttonText = Host::Ref<Services::Text::TextGraphic>(label);

    SceneObject* granted = Fill("Granted", object);
    AddImage(Place("Logo", granted, {0.5f, 0.5f}, {0, 120}, {360, 360}), "splash", false);
    Label("Text", granted, {0, -160}, {900, 110}, 56, "permission_camera_granted");

    permissions->withPermission = Host::Ref<SceneObject>(request);
    permissions->withoutPermission = Host::Ref<SceneObject>(granted);
    // Comes last so that the dialog is drawn on top; it fills in the remaining fields of the
    // permission layer. The returned dialog is not needed here.
    BuildSettingsDialog(canvas, *permissions);
}

} // namespace AtomRoomContent
