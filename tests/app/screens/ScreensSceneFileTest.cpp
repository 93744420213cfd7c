// The launch screens and the tutorial authored in a scene file, wired through event sequences, and
// played with taps: what the main scene relies on.
#include "app/screens/PermissionsLayer.h"
#include "app/screens/TutorialManager.h"

#include "app/screens/ScenePieces.h"
#include "app/screens/ScreenTestSupport.h"
#include "host/Scene.h"
#include "host/SceneFile.h"
#include "services/java/plugins/FhPermissionsPlugin.h"
#include "services/localization/LocalizationManager.h"
#include "ui/core/sequences/StoredValues.h"

#include <gtest/gtest.h>

namespace {

using nlohmann::json;
using ScenePieces::Object;
using ScenePieces::OnRelease;
using ScenePieces::Transition;
using State = Halcyra::UI::UILayer::State;

// ---- scene pieces -------------------------------------------------------------------------------------

json Button(const std::string& name, Host::Vector2 at, json filter, json children = json::array()) {
    // The image gives the button its 200 x 80 rect to draw. The braces round the filter make a
    // one-element array, so the button's sequence holds exactly this filter.
    return Object(name, at, {200, 80},
                  {{{"type", "Host.Image"}},
                   {{"type", "Halcyra.UI.VidaButton"}, {"fields", {{"sequence", {{"filters", {filter}}}}}}}},
                  std::move(children));
}

json Text(const std::string& name) {
    // The text starts out as the object's own name, so a label that no code has written to still
    // shows which object it is.
    return Object(name, {0, 0}, {200, 40}, {{{"type", "Halcyra.UI.VidaText"}, {"fields", {{"text", name}}}}});
}

// Wraps the caller's screens in the objects both tests share. The canvas children keep the order
// they are passed in, and every path in the stored fields starts at the root name "Canvas".
json ScreensScene(json canvasChildren) {
    json engine = {{"name", "Engine"},
                   {"components",
                    {{{"type", "Halcyra.HalcyraEngineCore"},
                      {"fields", {{"LogToSystemConsole", 0}, {"LogToScreen", 0}}}},
                     {{"type", "AppManager"}}}}};
    // The session starts inactive, so finding it active later shows that granting the permission
    // switched it on.
    json session = {
        {"name", "AR Session"}, {"active", false}, {"components", {{{"type", "Services.Ar.ARSession"}}}}};
    json canvas = {{"name", "Canvas"},
                   {"rect", true},
                   {"components", {{{"type", "Host.Canvas"}}, {{"type", "Halcyra.UI.VidaCanvas"}}}},
                   {"children", std::move(canvasChildren)}};
    return {{"name", "Screens"}, {"objects", {engine, session, canvas}}};
}

// Shared by the launch and tutorial tests, each through its own alias so that the suite carries
// the name of the class under test.
struct ScreensSceneFile : ::testing::Test {
    AppTest::ScratchPrefs prefs;
    void SetUp() override { Services::Java::PkConnectivityPlugin::SetAvailabilityOverride(true); }
    // The scene is dumped to text and parsed again, as a real file would be. The log capture is
    // created first so that it covers the whole load, and a single warning fails the test. A
    // failed ASSERT returns from this function only; the calling test carries on.
    static void Load(const json& scene) {
        AppTest::LogCapture log;
        ASSERT_TRUE(Host::SceneFile::LoadText(scene.dump(), "Screens.json"));
        // The message is evaluated only when the expectation fails, so index 0 is never read from
        // an empty list.
        EXPECT_TRUE(log.Errors().empty()) << log.Errors()[0];
        EXPECT_TRUE(log.Warnings().empty()) << log.Warnings()[0];
    }
    // Gives null when no object has this path, so callers check the result before using it.
    template <class T> static T* Find(const std::string& path) {
        Host::SceneObject* object = Host::Scene::Active().Find(path);
        return object ? object->GetComponent<T>() : nullptr;
    }
    // The screen is 1280 x 720: the canvas centre is (640, 360).
    static void Tap(Host::Vector2 offset) { ScreenTest::Screens::Tap(Host::Vector2(640, 360) + offset); }
};

// ---- the launch ---------------------------------------------------------------------------------------

using PermissionsLayerSceneFile = ScreensSceneFile;

// Plays the whole launch in one run, each stage starting from the state the previous tap left. The
// permission answers are set before the scene loads, so no component can ask before they are in
// place.
TEST_F(PermissionsLayerSceneFile, RequestDeniedForGoodSettingsPageGrantedCountdownSplashAndATapThatSkipsIt) {
    Services::Ar::ARPermissions::SetAnswer(Services::Ar::PermissionAnswer::DeniedForGood);
    Services::Java::FhPermissionsPlugin::SetSettingsPageAnswer(Services::Ar::PermissionAnswer::Granted);
    // Half a second is eight frames of 1/16 s, so the ten frames run after the settings tap
    // outlast the stay.
    Services::Java::FhPermissionsPlugin::SetSettingsPageStay(0.5f);
    const std::string layer = "Canvas/Permissions Layer";
    json splash =
        Object("Splash Layer", {0, 0}, {1280, 720},
               {{{"type", "SplashLayer"},
                 {"fields",
                  {{"_state", 1},
                   {"transition", Transition("Canvas/Splash Layer")},
                   {"splashes", {{{"type", "SplashLayer.Splash"}, {"fields", {{"name", "Logo"}}}}}}}}}});
    // The content is a layer of its own inside the dialog, with a transition whose owner is its
    // own path. The button calls back into the permissions layer, not the dialog. Dialog and
    // content are both centred, so the button's offset of (0, -100) is also its offset from the
    // canvas centre, where the test taps.
    json dialog =
        Object("Settings Dialog", {0, 0}, {1280, 720},
               {{{"type", "Halcyra.UI.UILayer"},
                 {"fields", {{"_state", 1}, {"transition", Transition("Canvas/Settings Dialog")}}}}},
               {Object("Content", {0, 0}, {600, 400},
                       {{{"type", "Halcyra.UI.UILayer"},
                         {"fields", {{"transition", Transition("Canvas/Settings Dialog/Content")}}}}},
                       {Text("Title"), Text("Body"),
                        Button("Settings Button", {0, -100},
                               OnRelease<PermissionsLayer>(layer, "OpenAppSettings"), {Text("Label")})})});
    // References are stored as hierarchy paths and must match the object names exactly, so
    // renaming an object means changing its paths here too. Note which panel goes where:
    // withPermission is the panel holding the request button, shown before the grant, and
    // withoutPermission is the empty "Granted" panel.
    json permissions = Object(
        "Permissions Layer", {0, 0}, {1280, 720},
        {{{"type", "PermissionsLayer"},
          {"fields",
           {{"transition", Transition(layer)},
            {"arSession", "AR Session"},
            {"splashLayer", "Canvas/Splash Layer"},
            {"button", layer + "/Request/Request Button"},
            {"buttonText", layer + "/Request/Request Button/Label"},
            {"appSettingsDialogLayer", "Canvas/Settings Dialog"},
            {"appSettingsDialogContentLayer", "Canvas/Settings Dialog/Content"},
            {"appSettingsDialogTitleText", "Canvas/Settings Dialog/Content/Title"},
            {"appSettingsDialogContentText", "Canvas/Settings Dialog/Content/Body"},
            {"appSettingsDialogButton", "Canvas/Settings Dialog/Content/Settings Button"},
            {"appSettingsDialogButtonText", "Canvas/Settings Dialog/Content/Settings Button/Label"},
            {"withPermission", layer + "/Request"},
            {"withoutPermission", layer + "/Granted"}}}}},
        {Object("Request", {0, 0}, {1280, 720}, json::array(),
                {Button("Request Button", {0, 0},
                        OnRelease<PermissionsLayer>(layer, "RequestCameraPermission"), {Text("Label")})}),
         Object("Granted", {0, 0}, {1280, 720}, json::array())});
    Load(ScreensScene({splash, dialog, permissions}));
    ScreenTest::Screens::Frame();

    // These two layers are destroyed during the test. A Ref turns false when that happens, which
    // the later checks rely on; a raw pointer would dangle. The dialog is last read while it still
    // exists.
    Host::Ref<PermissionsLayer> permission(Find<PermissionsLayer>(layer));
    Host::Ref<SplashLayer> splashLayer(Find<SplashLayer>("Canvas/Splash Layer"));
    auto* settings = Find<Halcyra::UI::UILayer>("Canvas/Settings Dialog");
    ASSERT_TRUE(permission && splashLayer && settings);
    EXPECT_TRUE(permission->permissionsPlugin);
    EXPECT_TRUE(permission->withPermission->activeSelf());

    Tap({0, 0}); // the request button: asked, refused for good
    // Six frames are 0.375 s, enough for the 0.25 s transition to finish.
    ScreenTest::Screens::Frames(6);
    ASSERT_EQ(settings->state(), State::Pushed) << "the settings dialog";

    Tap({0, -100}); // the dialog's button: off to the settings page, granted there, back after 0.5 s
    EXPECT_EQ(Services::Java::FhPermissionsPlugin::openAppSettingsCount(), 1);
    ScreenTest::Screens::Frames(10);
    EXPECT_FALSE(Host::Loop::paused());
    EXPECT_EQ(settings->state(), State::Popped);
    EXPECT_TRUE(permission->permissionGranted);
    EXPECT_TRUE(Host::Scene::Active().Find("AR Session")->activeSelf());

    // Forty frames are 2.5 s, which leaves half a second after the 2 s wait for the 0.25 s
    // transitions.
    ScreenTest::Screens::Frames(40); // 2 s later: the splash
    EXPECT_FALSE(permission) << "popped and destroyed";
    ASSERT_TRUE(splashLayer);
    EXPECT_EQ(splashLayer->state(), State::Pushed);
    // Read just before the tap, so the difference counts this tap alone. The tap lands at (940,
    // 560) on the screen, well away from the buttons used earlier.
    int ticks = ScreenTest::Screens::HapticTicks();
    Tap({300, 200});
    EXPECT_EQ(ScreenTest::Screens::HapticTicks(), ticks + 1);
    ScreenTest::Screens::Frames(6);
    EXPECT_FALSE(splashLayer) << "skipped and destroyed: the main screens are in view";
}

// ---- the tutorial -------------------------------------------------------------------------------------

using TutorialManagerSceneFile = ScreensSceneFile;

// Covers both ways forward: first a step runs out by itself, then the advance button is tapped
// through the remaining ones.
TEST_F(TutorialManagerSceneFile, TheTutorialButtonStartsItAndTheAdvanceButtonWalksItToTheEnd) {
    Services::Localization::LocalizationManager::SetCurrentLanguage("fr");
    const std::string tutorial = "Canvas/Tutorial";
    json steps = json::array();
    const char* controls[] = {"Add", "Speed", "Model", "Remove All"};
    // Each control is both the target and the anchor target of its step. Odd steps store anchor 5,
    // which the check on item 1 below expects to read back as MiddleRight.
    for (int i = 0; i < 4; ++i)
        steps.push_back({{"type", "TutorialManager.TutorialItems"},
                         {"fields",
                          {{"target", std::string("Canvas/") + controls[i]},
                           {"anchorTarget", std::string("Canvas/") + controls[i]},
                           {"anchor", i % 2 ? 5 : 3}}}});
    json canvas = json::array();
    // The centres are at x = -450, -150, 150 and 450. The last control ends at x = 490 and
    // overlaps the tutorial button, which spans 400 to 600, so the tap at x = 500 hits the button
    // alone.
    for (int i = 0; i < 4; ++i)
        canvas.push_back(Object(controls[i], {-450.0f + 300 * i, 300}, {80, 80}, {{{"type", "Host.Image"}}}));
    canvas.push_back(
        Button("Tutorial Button", {500, 300}, OnRelease<TutorialManager>(tutorial, "StartTutorial")));
    // The display time is set to 3 s here, which is 48 frames; the frame count used below depends
    // on it.
    canvas.push_back(
        Object("Tutorial", {0, 0}, {1280, 720},
               {{{"type", "TutorialManager"},
                 {"fields",
                  {{"_state", 1},
                   {"transition", Transition(tutorial)},
                   {"mainCanvas", "Canvas"},
                   {"focusLayer", "Canvas/Focus"},
                   {"advanceTutorialButton", "Canvas/Focus/Advance"},
                   {"tutorialReadout", tutorial + "/Readout"},
                   {"tutorialText", tutorial + "/Readout/Text"},
                   {"tutorialItems", steps},
                   {"displayTimeSeconds", 3}}}}},
               {Object("Readout", {0, 0}, {300, 80}, {{{"type", "Host.Image"}}}, {Text("Text")})}));
    // The one stored argument also selects the method, since the descriptor is looked up by name
    // and argument count: this is the Next that takes one parameter.
    canvas.push_back(
        Object("Focus", {0, 0}, {1280, 720},
               {{{"type", "Host.Image"}, {"fields", {{"color", {0, 0, 0, 0.6}}}}},
                {{"type", "Halcyra.UI.UILayer"},
                 {"fields", {{"_state", 1}, {"transition", Transition("Canvas/Focus")}}}}},
               {Button("Advance", {500, -300},
                       OnRelease<TutorialManager>(tutorial, "Next", {Host::Reflect::Value(true)}))}));
    Load(ScreensScene(canvas));
    ScreenTest::Screens::Frame();
    auto* manager = Find<TutorialManager>(tutorial);
    ASSERT_EQ(TutorialManager::instance, manager);
    // Must stop the test on failure, because the next line indexes into the list.
    ASSERT_EQ(manager->tutorialItems.size(), 4u);
    EXPECT_EQ(manager->tutorialItems[1]->anchor, Services::Text::TextAnchor::MiddleRight);

    Tap({500, 300});
    ASSERT_TRUE(manager->ready) << "started by its button";
    // The expected text is looked up by its key, so the test does not depend on the wording of the
    // translation.
    EXPECT_EQ(manager->tutorialText->text,
              Services::Localization::LocalizationManager::GetTranslation("tut_1_add_atoms"));
    // Fifty frames are 3.125 s: past the first step's 3 s but far short of a second one, so
    // exactly one step has gone by.
    ScreenTest::Screens::Frames(50); // 3 s a step here
    EXPECT_EQ(manager->currentTutorialItem, 1);
    // A tap takes two frames, so three taps last 0.375 s. That is too short for a step to run out,
    // and the moves from 1 to 3 come from the taps.
    int ticks = ScreenTest::Screens::HapticTicks();
    Tap({500, -300});
    Tap({500, -300});
    EXPECT_EQ(manager->currentTutorialItem, 3);
    // Index 3 is the last of the four steps, so one more advance ends the tutorial instead of
    // moving on.
    Tap({500, -300});
    EXPECT_FALSE(manager->ready);
    EXPECT_EQ(ScreenTest::Screens::HapticTicks(), ticks + 3);
    // Once the tutorial is over, each control must be a direct child of the canvas, with none left
    // under another parent.
    for (const char* control : controls)
        EXPECT_EQ(Host::Scene::Active()
                      .Find(std::string("Canvas/") + control)
                      ->transform()
                      ->parent()
                      ->sceneObject()
                      ->name(),
                  "Canvas");
}

} // namespace
