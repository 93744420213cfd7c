/*
 * Checks the application root against a simulated Java side and a small scene. The first fixture
 * creates bare roots and looks at what creation leaves in AppManager's statics: the connectivity
 * plugin, the haptic view and the localize event. The second builds a UI with a prompt and a list,
 * a camera and two atoms, then feeds contacts straight to OnInteraction or as queued touches
 * through the frame loop, and pauses and resumes that loop. Because the state under test is
 * static, results depend on which roots exist and on the order of overrides, root creation and
 * frames.
 */
#include "app/scene/AppManager.h"

#include "app/AppTestSupport.h"
#include "host/World.h"
#include "services/java/DesktopActivity.h"
#include "services/java/JavaRegistry.h"
#include "services/java/plugins/PkConnectivityPlugin.h"

#include <gtest/gtest.h>

#include <stdexcept>

namespace {

using namespace Services::Java;

class AppManagerTest : public ::testing::Test {
protected:
    // Set before a root exists, because the plugin already holds its network state when CreateRoot
    // returns.
    void SetUp() override { PkConnectivityPlugin::SetAvailabilityOverride(true); }
    // The object is active when the component is added, so the root's set-up has run by the time
    // this returns; the tests read the statics straight away, without running a frame.
    AppManager* CreateRoot() { return Host::SceneObject::Create("App")->AddComponent<AppManager>(); }
};

TEST_F(AppManagerTest, BeforeAnyRootThereIsNoPluginAndNoHapticTick) {
    EXPECT_EQ(AppManager::connectivityPlugin, nullptr);
    AppManager::VibrateSubtle(); // no root view: nothing happens
    EXPECT_EQ(DesktopActivity::Current()->contentView()->hapticFeedbackCount(), 0);
}

TEST_F(AppManagerTest, CreationSetsUpThePluginAndTheHapticHandles) {
    for (bool online : {true, false}) {
        SCOPED_TRACE(online);
        // Starts the second pass without the first pass's root. The override follows the reset and
        // precedes the new root, so that root sees this pass's value.
        Host::World::Reset();
        PkConnectivityPlugin::SetAvailabilityOverride(online);
        CreateRoot();
        ASSERT_NE(AppManager::connectivityPlugin, nullptr);
        EXPECT_EQ(AppManager::connectivityPlugin->networkIsAvailable, online);
        auto view = DesktopActivity::Current()->contentView();
        EXPECT_EQ(AppManager::javaRootView.instance(), view);
        EXPECT_EQ(AppManager::javaKeyboardTap, 3);
        AppManager::VibrateSubtle();
        AppManager::VibrateSubtle();
        // Two calls give exactly two ticks, so creating the root adds none of its own.
        EXPECT_EQ(view->hapticFeedbackCount(), 2);
    }
}

TEST_F(AppManagerTest, ALocalizeListenerIsHeldOnce) {
    int calls = 0;
    // The same delegate is passed to each call below, and the event recognises it as equal; that
    // is how the second registration is ignored and how the removal finds its entry.
    Host::Delegate<> listener([&] { ++calls; });
    AppManager::RegisterOnLocalizeListener(listener);
    AppManager::RegisterOnLocalizeListener(listener);
    EXPECT_EQ(AppManager::OnLocalize.Count(), 1u);
    AppManager::OnLocalize.Invoke();
    EXPECT_EQ(calls, 1);
    AppManager::UnregisterOnLocalizeListener(listener);
    EXPECT_TRUE(AppManager::OnLocalize.Empty());
    AppManager::UnregisterOnLocalizeListener(listener); // not held: nothing happens
}

TEST_F(AppManagerTest, NoFocusedViewLogsAndLeavesThePluginInPlace) {
    // An activity without a focused window: getCurrentFocus gives null.
    struct NoFocusActivity : JavaInstance {
        NoFocusActivity() : JavaInstance("test.NoFocusActivity") {}
        JavaRef getCurrentFocus() { return nullptr; }
    };
    auto activity = std::make_shared<NoFocusActivity>();
    auto activityClass = JavaClassBuilder<NoFocusActivity>("test.NoFocusActivity")
                             .Method("getCurrentFocus", &NoFocusActivity::getCurrentFocus)
                             .Register();
    // Puts a player class in place whose currentActivity is the activity above, so the root's
    // search for a focused view ends in null. The lambda holds its own shared reference to that
    // activity.
    auto player = JavaClassBuilder<JavaInstance>(PlayerClassName)
                      .StaticField("currentActivity", [activity] { return activity; })
                      .Register();
    // Must exist before the root, since the error is logged during creation.
    AppTest::LogCapture log;
    CreateRoot();
    // The plugin and the haptic view are set up independently: failing to get the view costs the
    // haptics and one logged error, not the plugin.
    EXPECT_NE(AppManager::connectivityPlugin, nullptr);
    EXPECT_FALSE(AppManager::javaRootView);
    // An assertion rather than an expectation, because the next line indexes the first entry.
    ASSERT_EQ(log.Errors().size(), 1u);
    EXPECT_NE(log.Errors()[0].find("java.lang.NullPointerException"), std::string::npos) << log.Errors()[0];
    AppManager::VibrateSubtle(); // does nothing
}

TEST_F(AppManagerTest, APluginThatCannotBeCreatedLeavesNoneAndTheHapticsStillWork) {
    // Takes the place of the real plugin class and throws from its constructor. The exception must
    // not escape root creation; its text has to turn up in the log instead.
    struct BrokenPlugin : JavaInstance {
        explicit BrokenPlugin(JavaRef) : JavaInstance(ConnectivityPluginClassName) {
            throw std::runtime_error("no network service");
        }
    };
    auto broken =
        JavaClassBuilder<BrokenPlugin>(ConnectivityPluginClassName).Constructor<JavaRef>().Register();
    AppTest::LogCapture log;
    CreateRoot();
    EXPECT_EQ(AppManager::connectivityPlugin, nullptr);
    ASSERT_EQ(log.Errors().size(), 1u);
    EXPECT_NE(log.Errors()[0].find("no network service"), std::string::npos) << log.Errors()[0];
    EXPECT_TRUE(AppManager::javaRootView);
}

TEST_F(AppManagerTest, ASecondRootReplacesThePluginAndStopsTheOld) {
    CreateRoot();
    // Keeps a handle on the first plugin, because the static points at the new one after the
    // second root and the old plugin could no longer be reached through it.
    auto first = AppManager::connectivityPlugin;
    CreateRoot();
    ASSERT_NE(AppManager::connectivityPlugin, first);
    // Goes from the Java handle to the C++ object behind it, since the watching flag belongs to
    // the concrete plugin type.
    auto* old = dynamic_cast<PkConnectivityPlugin*>(first->javaObject().instance().get());
    ASSERT_NE(old, nullptr);
    EXPECT_FALSE(old->watching());
}

} // namespace

// ---- the root's own behaviour: back key, taps on atoms, return to the foreground ------------------------

#include "AtomSceneFixture.h"
#include "app/screens/AtomPlacementLayer.h"
#include "framework/navigation/Backstack.h"
#include "host/Loop.h"
#include "host/Time.h"
#include "host/input/Input.h"
#include "services/browser/Browser.h"
#include "services/localization/LocalizationManager.h"
#include "ui/controls/list/VidaList.h"
#include "ui/core/layers/StoredStateLayer.h"
#include "ui/core/transitions/TransitionTestSupport.h"
#include "ui/core/transitions/VidaTransitionMatchParent.h"

namespace {

using Halcyra::Input::Interaction;
using Halcyra::Input::InteractionPtr;
using Services::Browser::InAppBrowser;
using Services::Localization::LocalizationManager;
using State = Halcyra::UI::UILayer::State;

using StoredPrompt = StoredStateLayer<AtomPlacementLayer>;

// A UI scene with a popped placement prompt and a picker list, an AR camera at the origin looking
// along +z, two carbon atoms standing 1 in front of it, and the root holding all three.
class AppManagerRootTest : public ::testing::Test {
protected:
    void SetUp() override {
        PkConnectivityPlugin::SetAvailabilityOverride(true);
        LocalizationManager::SetDeviceLanguageOverride("en");
        // Carbon's label and link are looked up under these keys, by language column. The two
        // columns differ in both rows, so a test can tell from either text which language is in
        // force.
        LocalizationManager::LoadTermTableText("Key,en,de\n"
                                               "name_carbon,Carbon,Kohlenstoff\n"
                                               "url_carbon,https://en.example/C,https://de.example/C\n",
                                               "terms.csv");
        LocalizationManager::SetCurrentLanguage("en");
        Host::Object* promptObject = ui.ui.Panel("Prompt", {0, 0, 800, 100});
        prompt = static_cast<Host::SceneObject*>(promptObject)->AddComponent<StoredPrompt>();
        // The stored state is set while the UI is not yet activated, so the prompt comes up popped
        // and tap tests start without it in the way.
        prompt->SetStoredState(State::Popped);
        prompt->durationSeconds = -1;
        prompt->transition = TransitionTest::Make<Halcyra::UI::VidaTransitionMatchParent>(
            prompt->sceneObject(), ui.manager, 0.25f, 0.25f);
        list = ui.ui.Panel("Picker", {0, 300, 200, 300})->AddComponent<Halcyra::UI::List::VidaList>();
        ui.ui.Activate();

        camera = atoms.camera->AddComponent<Host::Camera>();
        Host::SceneObject* app = Host::SceneObject::Create("App");
        // Kept inactive while its references are filled in. Activating it afterwards runs the
        // root's set-up with camera, prompt and list already in place.
        app->SetActive(false);
        root = app->AddComponent<AppManager>();
        root->arCamera = camera;
        root->atomPlacementLayer = prompt;
        root->atomList = list;
        app->SetActive(true);

        left = atoms.Place(6, {2, 4}, {-0.3f, 0, 1});
        right = atoms.Place(6, {2, 4}, {0.3f, 0, 1});
        // The frame runs before the clock is set, so tests start at time 10 whatever the frame did
        // to it.
        Host::Loop::RunFrame(0.0625f);
        Host::Time::timeScale = 1;
        Host::Time::time = 10; // past the atoms' refractory period
    }
    // Projects the atom's centre through the AR camera and drops the depth, giving the pixel whose
    // ray passes through that atom.
    Host::Vector2 PixelOf(const AtomController* atom) const {
        Host::Vector3 p = camera->WorldToScreenPoint(atom->transform()->position());
        return {p.x, p.y};
    }
    static InteractionPtr Contact(Host::Vector2 at, Interaction::Phase phase = Interaction::Phase::Began,
                                  Halcyra::Input::IInteractionTarget* selection = nullptr) {
        // The counter lives across calls, so two contacts in one batch never share an id. A null
        // selection stands for a contact that did not begin on a UI element.
        static int id = 100;
        return std::make_shared<Interaction>(id++, at, Host::Vector2{0, 0}, Host::Vector2{0, 0}, phase,
                                             Interaction::Source::Touch, selection);
    }
    // Exact equality works because a pulse stores the current time. It holds only until the clock
    // moves, and a pulse at an unchanged time would be counted again, so callers advance the time
    // between cases.
    static bool Pulsed(const AtomController* atom) { return atom->lastPulseSeconds == Host::Time::time; }

    TransitionTest::Scene ui;
    AtomTest::AtomScene atoms;
    StoredPrompt* prompt = nullptr;
    Halcyra::UI::List::VidaList* list = nullptr;
    Host::Camera* camera = nullptr;
    AppManager* root = nullptr;
    AtomController* left = nullptr;
    AtomController* right = nullptr;
};

TEST_F(AppManagerRootTest, CreationHandsTheBackKeyToTheBackStackAndCastsTapsOnTheAtomLayer) {
    EXPECT_TRUE(Halcyra::Backstack::autoDetectBackButton());
    EXPECT_EQ(AppManager::self, root);
    EXPECT_TRUE(AppManager::allowRaycasting);
    EXPECT_EQ(AppManager::atomLayerInt, 8);
    // Built from the same static function the root subscribes, so it compares equal to the root's
    // entry and can be used to look for it.
    Host::Delegate<const Halcyra::Input::Interactions&> listener(&AppManager::OnInteraction);
    EXPECT_TRUE(Halcyra::Input::HalcyraInputManager::OnInteraction.Contains(listener));
    AppManager::SetAllowRaycasting(true); // unchanged: still held once
    EXPECT_EQ(Halcyra::Input::HalcyraInputManager::OnInteraction.Count(), 1u);
    AppManager::SetAllowRaycasting(false);
    EXPECT_FALSE(Halcyra::Input::HalcyraInputManager::OnInteraction.Contains(listener));
    AppManager::SetAllowRaycasting(true);
    EXPECT_EQ(Halcyra::Input::HalcyraInputManager::OnInteraction.Count(), 1u);
}

// Each row changes one condition of the first, which is the only one that pulses: the phase, a
// selected UI target, or the position.
TEST_F(AppManagerRootTest, OnlyContactsThatBeginAwayFromTheUIPulseTheAtomTheyHit) {
    struct Case {
        const char* name;
        Interaction::Phase phase;
        bool withSelection;
        bool onAtom;
        bool pulses;
    };
    const Case cases[] = {
        {"a tap on the atom", Interaction::Phase::Began, false, true, true},
        {"a drag across it", Interaction::Phase::Moved, false, true, false},
        {"a press held on it", Interaction::Phase::Stationary, false, true, false},
        {"a tap that began on the UI", Interaction::Phase::Began, true, true, false},
        {"a tap beside every atom", Interaction::Phase::Began, false, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Separates the cases. The first pulses at 15; without this step the second would still
        // find that stamp equal to the current time and look like a pulse.
        Host::Time::time += 5;
        // The view's count accumulates over the cases, so the tick is measured against the value
        // just before the contact.
        int ticks = Services::Java::DesktopActivity::Current()->contentView()->hapticFeedbackCount();
        Host::Vector2 at = c.onAtom ? PixelOf(left) : Host::Vector2{5, 5};
        AppManager::OnInteraction({Contact(at, c.phase, c.withSelection ? prompt : nullptr)});
        EXPECT_EQ(Pulsed(left), c.pulses);
        EXPECT_FALSE(Pulsed(right));
        EXPECT_EQ(Services::Java::DesktopActivity::Current()->contentView()->hapticFeedbackCount(),
                  ticks + (c.pulses ? 1 : 0));
    }
}

TEST_F(AppManagerRootTest, OneBatchCanPulseSeveralAtoms) {
    // Both contacts arrive in one call at one time, so handling must not stop at the first atom
    // hit.
    AppManager::OnInteraction({Contact(PixelOf(left)), Contact(PixelOf(right))});
    EXPECT_TRUE(Pulsed(left));
    EXPECT_TRUE(Pulsed(right));
}

// Taps are withheld from atoms once the prompt has fully arrived, not from the moment it starts to
// move; the two halves of the test check either side of that boundary.
TEST_F(AppManagerRootTest, WhileThePromptIsPushedTapsPulseNothingAndDismissIt) {
    prompt->Push(true, false);
    Host::Loop::RunFrame(0.0625f);
    AppManager::OnInteraction({Contact(PixelOf(left))});
    EXPECT_TRUE(Pulsed(left)) << "still pushing: taps go to atoms";
    Host::Time::time = 20;
    prompt->Push(true, false);
    // Six frames of 0.0625 s make 0.375 s, long enough for the push to finish; the assertion below
    // confirms it.
    for (int i = 0; i < 6; ++i)
        Host::Loop::RunFrame(0.0625f);
    ASSERT_EQ(prompt->state(), State::Pushed);
    Host::Time::time = 30;
    // The stamp itself is remembered because a frame runs between the tap and the check, so
    // comparing with the current time would prove nothing.
    float lastPulse = left->lastPulseSeconds;
    Host::Input::QueueTouch(0, Host::TouchPhase::Began, PixelOf(left));
    Host::Loop::RunFrame(0.0625f);
    EXPECT_EQ(prompt->state(), State::Popping) << "the same tap pops the prompt";
    EXPECT_EQ(left->lastPulseSeconds, lastPulse) << "and pulses nothing";
}

TEST_F(AppManagerRootTest, TapsReachTheRootThroughTheInputManager) {
    // A UI element over the right atom takes the contacts that begin on it.
    Host::Vector2 overRight = PixelOf(right);
    // A 40 by 40 panel whose corner lies 20 pixels before the atom's pixel on both axes, which
    // centres it on the atom.
    ui.ui.Panel("Button", {overRight.x - 20, overRight.y - 20, 40, 40})
        ->AddComponent<Halcyra::UI::UIInteractable>();
    Host::Loop::RunFrame(0.0625f);
    for (AtomController* atom : {left, right}) {
        Host::Vector2 at = PixelOf(atom);
        Host::Input::QueueTouch(0, Host::TouchPhase::Began, at);
        Host::Loop::RunFrame(0.0625f);
        // Ends the touch so that finger 0 can begin a new one on the next atom.
        Host::Input::QueueTouch(0, Host::TouchPhase::Ended, at);
        Host::Loop::RunFrame(0.0625f);
        Host::Loop::RunFrame(0.0625f);
    }
    // A stamp starts at 0, so any pulse makes it positive, however far the frames have moved the
    // clock.
    EXPECT_GT(left->lastPulseSeconds, 0) << "pulsed";
    EXPECT_EQ(right->lastPulseSeconds, 0) << "the tap began on the button over it";
}

TEST_F(AppManagerRootTest, OnlyAnAtomsColliderTakesATap) {
    // A plain collider on the atom layer in front of the left atom, and one of another layer in front
    // of the right atom.
    Host::SceneObject* blocker = Host::SceneObject::Create("Atom-layer thing");
    blocker->setLayer(8);
    // Halfway between the camera at the origin and the left atom at (-0.3, 0, 1), hence on the
    // very ray the tap casts and hit before the atom. The wall mirrors this for the right atom but
    // keeps its default layer.
    blocker->transform()->setPosition({-0.15f, 0, 0.5f});
    blocker->AddComponent<Host::SphereCollider>()->radius = 0.05f;
    Host::SceneObject* wall = Host::SceneObject::Create("Wall");
    wall->transform()->setPosition({0.15f, 0, 0.5f});
    wall->AddComponent<Host::SphereCollider>()->radius = 0.05f;
    Host::Physics::Step(0.02f);
    AppManager::OnInteraction({Contact(PixelOf(left)), Contact(PixelOf(right))});
    EXPECT_FALSE(Pulsed(left)) << "the nearest collider on the layer is not an atom";
    EXPECT_TRUE(Pulsed(right)) << "other layers neither block nor take taps";
}

TEST_F(AppManagerRootTest, ResumingWithTheSameLanguageRelabelsAndKeepsTheBrowserOpen) {
    // Reports success without opening anything, so the page counts as opened.
    InAppBrowser::SetLauncher([](const std::string&, const std::string&) { return true; });
    InAppBrowser::SetPagesStayOpen(true); // the phone's in-app browser
    ASSERT_TRUE(InAppBrowser::OpenURL("https://en.example/C"));
    int calls = 0;
    Host::Delegate<> listener([&] { ++calls; });
    AppManager::RegisterOnLocalizeListener(listener);
    // Lets the layout left over from set-up finish; otherwise the pending flag checked after
    // resuming would say nothing about the resume.
    Host::Loop::RunFrame(0.0625f);
    ASSERT_FALSE(list->layoutPending());
    Host::Loop::SetPaused(true);
    EXPECT_EQ(calls, 0) << "nothing on pause";
    Host::Loop::SetPaused(false);
    EXPECT_EQ(calls, 1);
    EXPECT_TRUE(list->layoutPending()) << "laid out after this frame's updates";
    EXPECT_TRUE(InAppBrowser::IsInAppBrowserOpened());
    EXPECT_EQ(LocalizationManager::CurrentLanguage(), "English");
}

TEST_F(AppManagerRootTest, ResumingAfterTheDeviceLanguageChangedClosesTheBrowserAndRelabelsTheAtoms) {
    InAppBrowser::SetLauncher([](const std::string&, const std::string&) { return true; });
    InAppBrowser::SetPagesStayOpen(true); // the phone's in-app browser
    ASSERT_TRUE(InAppBrowser::OpenURL("https://en.example/C"));
    Host::Loop::SetPaused(true);
    // Changed between pause and resume, because the device language is compared with the current
    // one on resuming.
    LocalizationManager::SetDeviceLanguageOverride("de"); // changed in the system settings meanwhile
    Host::Loop::SetPaused(false);
    EXPECT_FALSE(InAppBrowser::IsInAppBrowserOpened());
    EXPECT_EQ(LocalizationManager::CurrentLanguage(), "German");
    // The labels follow without a frame being run: resuming reloads the language and then invokes
    // the localize event, which the atoms listen to.
    EXPECT_EQ(left->label->labelText->text, "Kohlenstoff");
    EXPECT_EQ(right->label->wikiButton->url, "https://de.example/C");
    EXPECT_TRUE(list->layoutPending());
}

TEST_F(AppManagerRootTest, ResumingWithoutListenersLeavesTheListAlone) {
    // The atoms are the remaining localize listeners, so removing both empties the event. With
    // nobody to notify, resuming does not ask the list for a new layout either.
    Host::DestroyImmediate(left->sceneObject());
    Host::DestroyImmediate(right->sceneObject());
    ASSERT_TRUE(AppManager::OnLocalize.Empty());
    Host::Loop::RunFrame(0.0625f);
    Host::Loop::SetPaused(true);
    Host::Loop::SetPaused(false);
    EXPECT_FALSE(list->layoutPending());
}

TEST_F(AppManagerRootTest, ResumingRefreshesTheNetworkState) {
    std::vector<bool> seen;
    Host::Delegate<bool> listener([&](bool available) { seen.push_back(available); });
    // Registered after the root exists, so notifications from creation are not recorded and the
    // resume must account for the single false.
    AppManager::connectivityPlugin->RegisterOnNetworkAvailableChangedListener(listener);
    Host::Loop::SetPaused(true);
    PkConnectivityPlugin::SetAvailabilityOverride(false);
    Host::Loop::SetPaused(false);
    EXPECT_EQ(seen, (std::vector<bool>{false}));
    EXPECT_FALSE(AppManager::connectivityPlugin->networkIsAvailable);
}

TEST_F(AppManagerRootTest, DestroyingTheRootStopsTheTaps) {
    Host::DestroyImmediate(root->sceneObject());
    EXPECT_EQ(AppManager::self, nullptr);
    EXPECT_FALSE(AppManager::allowRaycasting);
    // Calls the static handler directly, as a late batch might; with the root gone it must return
    // without using the camera or prompt.
    AppManager::OnInteraction({Contact(PixelOf(left))});
    EXPECT_FALSE(Pulsed(left));
}

} // namespace
