/*
 * Drives a label through its life: created inactive, started by a frame, its buttons shown at
 * placement, then hidden or destroyed. The link button depends on two states together, whether the
 * buttons are shown and whether the connectivity plugin reports a network, and most tests here
 * vary the order in which these change. The plugin hangs on the static
 * AppManager::connectivityPlugin and exists once CreateRoot has run, so a test that needs it calls
 * CreateRoot before CreateLabel. The other tests cover panel width, text order, height, facing the
 * camera and removal of the atom.
 */
#include "app/scene/LabelController.h"

#include "AtomSceneFixture.h"
#include "app/AppTestSupport.h"
#include "app/scene/AppManager.h"
#include "host/Loop.h"
#include "host/render/Camera.h"
#include "services/java/DesktopActivity.h"
#include "services/java/plugins/PkConnectivityPlugin.h"
#include "services/localization/LocalizationManager.h"

#include <gtest/gtest.h>

#include <chrono>
#include <thread>

namespace {

using Services::Java::PkConnectivityPlugin;
using Services::Localization::LocalizationManager;

// A main camera at the origin and a label at (1, 0, 2): a world canvas with a name, a remove button and a
// link button, both buttons hidden as the label template has them.
class LabelControllerTest : public ::testing::Test {
protected:
    void SetUp() override {
        PkConnectivityPlugin::SetAvailabilityOverride(true);
        camera = Host::SceneObject::Create("AR Camera")->AddComponent<Host::Camera>();
        camera->sceneObject()->tag = "MainCamera";
    }
    // The application root, which creates the connectivity plugin with the network as given.
    void CreateRoot(bool online) {
        // Set before AppManager is added, so the plugin it creates finds this state from the
        // beginning.
        PkConnectivityPlugin::SetAvailabilityOverride(online);
        Host::SceneObject::Create("App")->AddComponent<AppManager>();
    }
    Kivenar::LabelController* CreateLabel() {
        Host::SceneObject* root = Host::SceneObject::Create("Label");
        // Inactive until canvas, text and buttons are wired, so the controller does not start with
        // empty fields.
        root->SetActive(false);
        root->transform()->setPosition({1, 0, 2});
        Host::SceneObject* canvasObject = Host::SceneObject::Create("Canvas", root, true);
        auto* canvas = canvasObject->AddComponent<Host::Canvas>();
        canvas->renderMode = Host::RenderMode::WorldSpace;
        label = root->AddComponent<Kivenar::LabelController>();
        label->worldCanvas = canvas;
        label->labelText = Host::SceneObject::Create("Name", canvasObject, true)
                               ->AddComponent<Services::Text::TextGraphic>();
        label->removeButton = AddButton<Host::Button>("Remove", canvasObject);
        label->wikiButton = AddButton<URLButton>("Wiki", canvasObject);
        root->SetActive(true);
        // Activation alone is not enough: Start runs within a frame, and the tests expect a label
        // that has started.
        Frame(); // Start
        return label;
    }
    template <class B> static B* AddButton(const char* name, Host::SceneObject* parent) {
        Host::SceneObject* object = Host::SceneObject::Create(name, parent, true);
        object->AddComponent<Host::Image>();
        B* button = object->AddComponent<B>();
        // Hidden like the buttons of the label template, so a button seen later was shown by the
        // controller.
        object->SetActive(false);
        return button;
    }
    static void Frame() { Host::Loop::RunFrame(1.0f / 60.0f); }
    // Switches the network and lets the plugin notice it, as a resume does.
    static void SetNetwork(bool online) {
        // Needs CreateRoot first, as the plugin pointer is null without it. Refresh makes the
        // plugin compare states now instead of at its next poll.
        PkConnectivityPlugin::SetAvailabilityOverride(online);
        AppManager::connectivityPlugin->Refresh();
    }
    bool RemoveShown() const { return label->removeButton->sceneObject()->activeSelf(); }
    bool LinkShown() const { return label->wikiButton->sceneObject()->activeSelf(); }
    float CanvasWidth() const { return label->worldCanvasRectTransform->rect().width; }

    Host::Camera* camera = nullptr;
    Kivenar::LabelController* label = nullptr;
};

TEST_F(LabelControllerTest, ThePanelIsTheNamesWidthPlusFortyAndAtLeastSixtyFour) {
    CreateLabel();
    Services::Text::TextGraphic* text = label->labelText.get();
    label->SetLabelText("");
    EXPECT_FLOAT_EQ(CanvasWidth(), 64);
    label->SetLabelText("H");
    ASSERT_GT(text->preferredWidth(), 0);
    // 24 is the limit because 24 + 40 = 64: below it the smallest panel wins, above it the text
    // decides.
    ASSERT_LT(text->preferredWidth(), 24);
    EXPECT_FLOAT_EQ(CanvasWidth(), 64) << "a narrow name keeps the smallest panel";
    // A name whose preferred width is 100: the font size scaled until it measures so.
    label->SetLabelText("Oganesson");
    // Scales the font by the ratio of wanted to measured width; a text 80 wide would get 1.25
    // times its size. The text is then set again so that the panel is measured with the new font.
    text->fontSize *= 100 / text->preferredWidth();
    label->SetLabelText("Oganesson");
    ASSERT_NEAR(text->preferredWidth(), 100, 0.5f);
    EXPECT_FLOAT_EQ(CanvasWidth(), text->preferredWidth() + 40);
    EXPECT_EQ(text->text, "Oganesson");
    EXPECT_EQ(label->worldCanvasRectTransform->anchorMin(), Host::Vector2(0.5f, 0.5f)) << "anchors kept";
}

TEST_F(LabelControllerTest, ANameInARightToLeftLanguageIsDrawnInTheOrderGiven) {
    LocalizationManager::LoadTermTableText("Key,en,ar\nname_iron,Iron,حديد\n", "terms.csv");
    CreateLabel();
    LocalizationManager::SetCurrentLanguage("ar");
    label->SetLabelText(LocalizationManager::GetTranslation("name_iron"));
    EXPECT_TRUE(label->labelText->visualOrder) << "the name came through the right-to-left fix";
    // Going back to English shows that the flag is decided anew with each text and does not stick.
    LocalizationManager::SetCurrentLanguage("en");
    label->SetLabelText("Iron");
    EXPECT_FALSE(label->labelText->visualOrder);
}

TEST_F(LabelControllerTest, TheHeightMovesOnlyTheCanvasUp) {
    CreateLabel();
    // Three different values, so a change to x or z would show. The 3 is replaced by 0.07, not
    // added to it.
    label->worldCanvasRectTransform->setLocalPosition({0.25f, 3, -0.5f});
    label->SetLabelHeight(0.07f);
    EXPECT_EQ(label->worldCanvasRectTransform->localPosition(), Host::Vector3(0.25f, 0.07f, -0.5f));
}

TEST_F(LabelControllerTest, OfflineAtPlacementShowsOnlyRemoveAndTheLinkReturnsWithTheNetwork) {
    CreateRoot(false);
    CreateLabel();
    // The buttons were hidden until here; this call reads the network state once, and later
    // changes arrive through the plugin.
    label->ShowButtons();
    EXPECT_TRUE(label->showButtons);
    EXPECT_TRUE(RemoveShown());
    EXPECT_FALSE(LinkShown());
    SetNetwork(true);
    EXPECT_TRUE(LinkShown());
    SetNetwork(false);
    EXPECT_FALSE(LinkShown());
    EXPECT_TRUE(RemoveShown());
}

TEST_F(LabelControllerTest, ChangesBeforePlacementAreIgnoredAndShowButtonsReadsTheStateThen) {
    CreateRoot(false);
    CreateLabel();
    // The network returns while showButtons is still false, so the label must not react yet, but
    // ShowButtons has to pick up the new state.
    SetNetwork(true);
    EXPECT_FALSE(LinkShown()) << "the buttons keep the template's state while the atom is placed";
    EXPECT_FALSE(RemoveShown());
    label->ShowButtons();
    EXPECT_TRUE(LinkShown());
}

TEST_F(LabelControllerTest, HiddenButtonsStayHiddenWhenTheNetworkChanges) {
    CreateRoot(true);
    CreateLabel();
    label->ShowButtons();
    EXPECT_TRUE(LinkShown());
    label->HideButtons();
    EXPECT_FALSE(label->showButtons);
    EXPECT_FALSE(RemoveShown());
    EXPECT_FALSE(LinkShown());
    // Off and then on again, because the network is already up: a single switch to true would
    // bring no change to react to.
    SetNetwork(false);
    SetNetwork(true);
    EXPECT_FALSE(LinkShown());
}

TEST_F(LabelControllerTest, WithoutAConnectivityPluginTheLinkNeverShows) {
    CreateLabel();
    // Guards the premise: a plugin left in the static pointer would make this test check something
    // else.
    ASSERT_EQ(AppManager::connectivityPlugin, nullptr);
    label->ShowButtons();
    EXPECT_TRUE(RemoveShown());
    EXPECT_FALSE(LinkShown());
    label->OnNetworkAvailableChanged(false); // nothing to follow; still hidden
    EXPECT_FALSE(LinkShown());
}

TEST_F(LabelControllerTest, TheLinkFollowsThePluginsOwnCallbackOnTheMainThread) {
    AppTest::AddDispatcher();
    // A short interval, set before the root creates the plugin, so the watcher notices the switch
    // within milliseconds.
    PkConnectivityPlugin::SetPollInterval(std::chrono::milliseconds(5));
    CreateRoot(true);
    CreateLabel();
    label->ShowButtons();
    PkConnectivityPlugin::SetAvailabilityOverride(false); // the watcher thread notices and calls back
    // Waits for another thread, so it polls: at most 400 rounds of 5 ms, about two seconds, ending
    // as soon as the link hides. Frames must run meanwhile, as the change reaches the label on the
    // main thread.
    for (int i = 0; i < 400 && LinkShown(); ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
        Frame();
    }
    EXPECT_FALSE(LinkShown());
}

TEST_F(LabelControllerTest, DestructionStopsFollowingThePlugin) {
    CreateRoot(true);
    CreateLabel();
    // Shows that the label had subscribed; without this, an empty list after the destruction would
    // prove nothing.
    EXPECT_EQ(AppManager::connectivityPlugin->OnNetworkAvailableChanged.Count(), 1u);
    Host::DestroyImmediate(label->sceneObject());
    EXPECT_TRUE(AppManager::connectivityPlugin->OnNetworkAvailableChanged.Empty());
    // A callback left behind would now run on a destroyed label.
    SetNetwork(false); // nobody left to call
}

TEST_F(LabelControllerTest, TheLabelFacesAwayFromTheCameraAfterEveryFrame) {
    CreateLabel();
    Frame();
    Host::Vector3 forward = label->transform()->forward();
    // The direction from the camera at the origin to the label at (1, 0, 2). Both vectors have
    // length one, so a dot product of 1 means they point the same way.
    Host::Vector3 away = glm::normalize(Host::Vector3(1, 0, 2));
    EXPECT_NEAR(glm::dot(forward, away), 1, 1e-5f);
    camera->transform()->setPosition({1, 2, 0});
    Frame();
    // The label less the moved camera: (1, 0, 2) - (1, 2, 0) = (0, -2, 2).
    EXPECT_NEAR(glm::dot(label->transform()->forward(), glm::normalize(Host::Vector3(0, -2, 2))), 1, 1e-5f);
    EXPECT_NEAR(label->transform()->right().y, 0, 1e-5f) << "world up stays up";
}

TEST_F(LabelControllerTest, TheRemoveButtonRemovesItsAtomWithAHapticTick) {
    CreateRoot(true);
    AtomTest::AtomScene scene;
    AtomController* atom = scene.Place(6, {2, 4});
    // A second atom, so the test can tell removal of the right atom from clearing the whole list.
    AtomController* other = scene.Place(1, {1}, {0.5f, 0, 1});
    // A raw pointer cannot tell that its object is gone; this reference turns false once the atom
    // is destroyed.
    Host::Ref<AtomController> atomRef(atom);
    Kivenar::LabelController* atomLabel = atom->label.get();
    ASSERT_NE(atomLabel, nullptr);
    ASSERT_TRUE(atomLabel->removeButton);
    // The count is compared with this starting value, since the view may have counted ticks
    // before.
    int ticks = Services::Java::DesktopActivity::Current()->contentView()->hapticFeedbackCount();
    int changes = 0;
    Host::Delegate<> counter([&] { ++changes; });
    AtomManager::OnNumAtomsChanged += counter;
    atomLabel->removeButton->onClick.Invoke();
    // The list shrinks at once, inside the click, while the object itself lives on until the frame
    // below ends.
    EXPECT_EQ(AtomManager::atoms.size(), 1u);
    EXPECT_EQ(AtomManager::atoms[0], other);
    EXPECT_EQ(changes, 1);
    EXPECT_EQ(Services::Java::DesktopActivity::Current()->contentView()->hapticFeedbackCount(), ticks + 1);
    Frame();
    EXPECT_FALSE(atomRef) << "destroyed at the end of the frame";
}

} // namespace
