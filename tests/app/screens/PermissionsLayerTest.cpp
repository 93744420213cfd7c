// The camera permission screen: the launch with the permission, the request and its two refusals,
// the settings page and the hand-over to the splash screen.
#include "app/screens/PermissionsLayer.h"

#include "app/screens/ScreenTestSupport.h"
#include "framework/navigation/Backstack.h"
#include "services/java/plugins/FhPermissionsPlugin.h"
#include "services/localization/LocalizationManager.h"

#include <gtest/gtest.h>

namespace {

using Services::Ar::ARPermissions;
using Services::Ar::PermissionAnswer;
using Services::Java::FhPermissionsPlugin;
using State = Halcyra::UI::UILayer::State;

// Builds the permission screen with its splash, settings dialog and AR session, then drives it
// frame by frame. The layer is held through a reference because it destroys itself after the
// hand-over, and the tests check for that.
struct PermissionsLayerTest : ::testing::Test {
    ScreenTest::Screens screens;
    Host::Ref<PermissionsLayer> layer;
    Host::Ref<SplashLayer> splash;
    Halcyra::UI::UILayer* dialog = nullptr;
    Host::SceneObject* session = nullptr;

    // The launch screens as the main scene has them, with the camera permission answered `answer`.
    void Launch(PermissionAnswer answer) {
        // The answer must be set before activation, since the layer decides at launch which
        // content to show and whether it needs the plugin.
        ARPermissions::SetAnswer(answer);
        session = Host::SceneObject::Create("AR Session");
        // Starts inactive, so finding it active later proves that the layer switched it on.
        session->SetActive(false);
        auto* arSession = session->AddComponent<Services::Ar::ARSession>();
        splash = Host::Ref<SplashLayer>(screens.Layer<SplashLayer>("Splash Layer", State::Popped));
        splash->splashes.push_back(std::make_shared<SplashLayer::Splash>());
        dialog = screens.Layer<Halcyra::UI::UILayer>("Settings Dialog", State::Popped);
        layer = Host::Ref<PermissionsLayer>(screens.Layer<PermissionsLayer>("Permissions Layer"));
        layer->arSession = Host::Ref<Services::Ar::ARSession>(arSession);
        layer->splashLayer = splash;
        layer->appSettingsDialogLayer = Host::Ref<Halcyra::UI::UILayer>(dialog);
        layer->withPermission = Host::Ref<Host::SceneObject>(screens.Panel("Request", layer->sceneObject()));
        layer->withoutPermission =
            Host::Ref<Host::SceneObject>(screens.Panel("Granted", layer->sceneObject()));
        auto* content = screens.Layer<Halcyra::UI::UILayer>("Content", State::Pushed, dialog->sceneObject());
        layer->appSettingsDialogContentLayer = Host::Ref<Halcyra::UI::UILayer>(content);
        layer->appSettingsDialogTitleText = Text("Title", content->sceneObject());
        layer->appSettingsDialogContentText = Text("Body", content->sceneObject());
        // The button sits under the request content and is hidden along with it when the
        // permission is already granted.
        layer->button = Button("Request Button", layer->withPermission.get());
        layer->buttonText = Text("Label", layer->button->sceneObject());
        layer->appSettingsDialogButton = Button("Settings Button", content->sceneObject());
        layer->appSettingsDialogButtonText = Text("Label", layer->appSettingsDialogButton->sceneObject());
        // Activation comes last because the layer starts working with these references right away;
        // after it, the first frame has already run.
        screens.Activate();
    }

    Host::Ref<Services::Text::TextGraphic> Text(const std::string& name, Host::SceneObject* parent) {
        return Host::Ref<Services::Text::TextGraphic>(screens.scene.ui.Panel(name, {0, 0, 100, 40}, parent)
                                                          ->AddComponent<Services::Text::TextGraphic>());
    }
    Host::Ref<Halcyra::UI::VidaButton> Button(const std::string& name, Host::SceneObject* parent) {
        return Host::Ref<Halcyra::UI::VidaButton>(screens.scene.ui.ImagePanel(name, {0, 0, 100, 40}, parent)
                                                      ->AddComponent<Halcyra::UI::VidaButton>());
    }
    // The cast is unchecked, so pass only components on UI objects, whose transform is a
    // RectTransform.
    static float Width(Host::Component* component) {
        return static_cast<Host::RectTransform*>(component->transform())->rect().width;
    }

    // Runs frames until the splash is pushed (at most `limit`); the number of frames run.
    int FramesUntilSplash(int limit = 100) {
        // Counts from 1 and looks after each frame, so the result includes the frame that pushed
        // the splash; -1 means it stayed popped for the whole limit.
        for (int i = 1; i <= limit; ++i) {
            screens.Frame();
            if (splash->state() != State::Popped) return i;
        }
        return -1;
    }
};

TEST_F(PermissionsLayerTest, GrantedAtLaunchShowsTheGrantedContentAndHandsOverAfterTwoRealSeconds) {
    Host::Time::timeScale = 0; // the countdown runs on real time
    Launch(PermissionAnswer::Granted);
    EXPECT_FALSE(layer->permissionsPlugin) << "no plugin when there is nothing to ask";
    EXPECT_FALSE(layer->withPermission->activeSelf());
    EXPECT_TRUE(layer->withoutPermission->activeSelf());
    EXPECT_TRUE(session->activeSelf()) << "the AR session starts in the first frame";
    EXPECT_TRUE(layer->permissionGranted);
    // With steps of 1/16 s this is 0.0625 + 2 = 2.0625 s of real time.
    EXPECT_FLOAT_EQ(layer->end, ScreenTest::kStep + 2);

    // Started in the first frame (real time 1/16 s): the splash comes in the first frame past 2 1/16 s.
    EXPECT_EQ(FramesUntilSplash(), 33);
    EXPECT_EQ(splash->state(), State::Pushing);
    // The flag means that the countdown is running, not that the permission is held; clearing it
    // keeps the hand-over from happening twice.
    EXPECT_FALSE(layer->permissionGranted);
    // Remove reports whether it found an entry, so false shows that the splash was pushed without
    // one.
    EXPECT_EQ(Halcyra::Backstack::Remove(splash->BackstackIdentifier()), false) << "no back entry";
    // The permission screen stays whole over the splash until the splash is in, then leaves.
    while (splash->state() == State::Pushing) {
        EXPECT_EQ(layer->state(), State::Pushed);
        screens.Frame();
    }
    EXPECT_EQ(splash->state(), State::Pushed);
    EXPECT_EQ(layer->state(), State::Popping);
    screens.Frames(8);
    // The layer must not be dereferenced from here on.
    EXPECT_FALSE(layer) << "the permission layer destroys itself once popped";
    EXPECT_EQ(splash->state(), State::Pushed);
}

TEST_F(PermissionsLayerTest, ADenialAfterWhichAndroidStillAsksChangesNothing) {
    Launch(PermissionAnswer::Denied);
    EXPECT_TRUE(layer->permissionsPlugin);
    EXPECT_TRUE(layer->withPermission->activeSelf());
    EXPECT_FALSE(layer->withoutPermission->activeSelf());
    EXPECT_FALSE(layer->permissionGranted);

    // Capturing starts after the launch, so the first message is the one from the request.
    AppTest::LogCapture log;
    layer->RequestCameraPermission();
    ASSERT_FALSE(log.messages.empty());
    EXPECT_EQ(log.messages[0].text, "requesting permisson");
    EXPECT_EQ(log.messages[0].type, Host::LogType::Log);
    // 40 frames are more than the 33 a countdown takes, so one started by mistake would have
    // pushed the splash by now.
    screens.Frames(40);
    EXPECT_EQ(dialog->state(), State::Popped);
    EXPECT_FALSE(layer->permissionGranted);
    EXPECT_FALSE(session->activeSelf());
    EXPECT_EQ(splash->state(), State::Popped);
}

TEST_F(PermissionsLayerTest, ARequestGrantedStartsTheCountdown) {
    Launch(PermissionAnswer::Denied);
    // Changed after the launch, so the layer has started with a denial and goes through the
    // request path.
    ARPermissions::SetAnswer(PermissionAnswer::Granted); // what the user answers in the system dialog
    layer->RequestCameraPermission();
    EXPECT_FALSE(layer->permissionGranted) << "the answer comes a frame later";
    screens.Frame();
    EXPECT_TRUE(layer->permissionGranted);
    EXPECT_TRUE(session->activeSelf());
    // The countdown starts from the frame that delivered the answer: 32 frames later the time
    // equals the end, and the next frame is past it.
    EXPECT_EQ(FramesUntilSplash(), 33);
}

TEST_F(PermissionsLayerTest, ADenialForGoodPushesTheSettingsDialogOnTheNextFrame) {
    Launch(PermissionAnswer::DeniedForGood);
    layer->RequestCameraPermission();
    EXPECT_EQ(dialog->state(), State::Popped);
    screens.Frame();
    EXPECT_EQ(dialog->state(), State::Pushing);
    // The frame that pushes the dialog also takes the flag back, so one denial pushes it once.
    EXPECT_FALSE(layer->pushAppSettingsLayer);
    // Unlike the splash, the dialog can be closed with back.
    EXPECT_TRUE(Halcyra::Backstack::Remove(dialog->BackstackIdentifier())) << "with a back entry";
}

struct SettingsPageVisit {
    const char* name;
    // An empty value means the user leaves the page without changing the answer given at launch.
    std::optional<PermissionAnswer> setThere;
    bool granted;
};

struct PermissionsLayerSettingsPage : PermissionsLayerTest,
                                      ::testing::WithParamInterface<SettingsPageVisit> {};

TEST_P(PermissionsLayerSettingsPage, ReturningClosesTheDialogAndChecksThePermissionAgain) {
    Launch(PermissionAnswer::DeniedForGood);
    FhPermissionsPlugin::SetSettingsPageAnswer(GetParam().setThere);
    // Half a second is 8 frames of 1/16 s, which the frame counts below depend on.
    FhPermissionsPlugin::SetSettingsPageStay(0.5f);
    layer->RequestCameraPermission();
    // One frame delivers the denial and pushes the dialog; the others let its transition finish.
    screens.Frames(6);
    ASSERT_EQ(dialog->state(), State::Pushed);

    layer->OpenAppSettings();
    EXPECT_EQ(FhPermissionsPlugin::openAppSettingsCount(), 1);
    screens.Frame(); // the page opens at the end of this frame: the app goes away
    EXPECT_TRUE(Host::Loop::paused());
    // These 7 frames make 7/16 s on the page, one short of the stay.
    screens.Frames(7);
    EXPECT_TRUE(Host::Loop::paused());
    EXPECT_EQ(dialog->state(), State::Pushed);
    screens.Frame(); // 0.5 s on the page: back at the end of this frame
    EXPECT_FALSE(Host::Loop::paused());
    EXPECT_EQ(dialog->state(), State::Popping);
    // The permission is checked again on the return itself, before another frame runs.
    EXPECT_EQ(layer->permissionGranted, GetParam().granted);
    screens.Frame();
    EXPECT_EQ(dialog->state(), State::Popped) << "closed without its transition";
    EXPECT_TRUE(layer->withPermission->activeSelf()) << "the request content stays until the hand-over";
    // One frame of the countdown has already passed above, so 32 remain of the usual 33. Without a
    // grant, 40 frames are enough to show that no countdown runs.
    EXPECT_EQ(FramesUntilSplash(40), GetParam().granted ? 32 : -1);
}

// The names become part of the test names, so they must be unique and hold no spaces or
// punctuation.
INSTANTIATE_TEST_SUITE_P(Visits, PermissionsLayerSettingsPage,
                         ::testing::Values(SettingsPageVisit{"GrantedThere", PermissionAnswer::Granted, true},
                                           SettingsPageVisit{"LeftAsItWas", std::nullopt, false}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(PermissionsLayerTest, ALanguageChangeSizesTheButtonsAndTheDialogToTheirTexts) {
    Launch(PermissionAnswer::Denied);
    layer->buttonText->SetText("Allow camera");
    layer->appSettingsDialogTitleText->SetText("Camera access is off");
    layer->appSettingsDialogContentText->SetText("Open the app settings and allow the camera there, please.");
    layer->appSettingsDialogButtonText->SetText("Open settings");
    // The sizes are checked without running a frame, so the layer has to resize inside the event
    // call.
    Services::Localization::LocalizationManager::LocalizeAll();
    // The width follows the text plus a fixed 96: a text 200 wide gives a button 296 wide.
    EXPECT_FLOAT_EQ(Width(layer->button.get()), layer->buttonText->preferredWidth() + 96);
    EXPECT_FLOAT_EQ(Width(layer->appSettingsDialogButton.get()),
                    layer->appSettingsDialogButtonText->preferredWidth() + 96);
    float body = layer->appSettingsDialogContentText->preferredWidth();
    // Makes sure the body really is the wider text; otherwise the next check could pass on the
    // title's width.
    ASSERT_GT(body, layer->appSettingsDialogTitleText->preferredWidth());
    EXPECT_FLOAT_EQ(Width(layer->appSettingsDialogContentLayer.get()), body + 128)
        << "the widest text decides";

    layer->appSettingsDialogTitleText->SetText(
        "A title that is far longer than anything else in this dialog, the body text included");
    // Now the title is the widest, so the dialog must follow it and not stay tied to the body.
    Services::Localization::LocalizationManager::LocalizeAll();
    EXPECT_FLOAT_EQ(Width(layer->appSettingsDialogContentLayer.get()),
                    layer->appSettingsDialogTitleText->preferredWidth() + 128);

    Host::DestroyImmediate(layer->sceneObject());
    EXPECT_TRUE(Services::Localization::LocalizationManager::OnLocalizeEvent.Empty());
}

TEST_F(PermissionsLayerTest, OtherPermissionsAndTheDebugKey) {
    Launch(PermissionAnswer::DeniedForGood);
    layer->OnRequestPermissionResult("android.permission.RECORD_AUDIO", true);
    // A refusal of the camera in this state would raise pushAppSettingsLayer, so the name of the
    // permission has to be checked before the result is used.
    layer->OnRequestPermissionResult("android.permission.RECORD_AUDIO", false);
    EXPECT_FALSE(layer->permissionGranted);
    EXPECT_FALSE(layer->pushAppSettingsLayer);

    // The key is queued and takes effect in the next frame; no permission request is needed for
    // it.
    Host::Input::QueueKey(Host::KeyCode::A, true);
    screens.Frame();
    EXPECT_EQ(dialog->state(), State::Pushing) << "key A shows the settings dialog";
}

} // namespace
