// The authored test scene end to end: a canvas with two layers, buttons wired by filters to the
// dialog layer's Push and Pop, loaded from its scene file and driven by scripted input.
#include "framework/navigation/Backstack.h"
#include "host/Loop.h"
#include "host/Reflect.h"
#include "host/Scene.h"
#include "host/SceneFile.h"
#include "host/Screen.h"
#include "host/Time.h"
#include "host/input/InputScript.h"
#include "ui/controls/VidaButton.h"
#include "ui/controls/VidaImage.h"
#include "ui/controls/VidaText.h"
#include "ui/core/layers/UILayer.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using Halcyra::UI::UILayer;
using Halcyra::UI::VidaButton;

// A layer that writes its hooks, with the state it is in at each, and the notes its own layer
// sequence sends, into one log.
class RecordingLayer : public UILayer {
public:
    std::vector<std::string> log;
    void Note(std::string text) { log.push_back(text + ":" + StateName()); }

protected:
    void OnPush() override { log.push_back("OnPush:" + StateName()); }
    void OnAfterPush() override { log.push_back("OnAfterPush:" + StateName()); }
    void OnPop() override { log.push_back("OnPop:" + StateName()); }
    void OnAfterPop() override { log.push_back("OnAfterPop:" + StateName()); }

private:
    std::string StateName() const {
        static const char* names[] = {"Pushed", "Popped", "Pushing", "Popping"};
        return names[static_cast<int>(state())];
    }
};

const std::string kFixture = std::string(ATOMROOM_TEST_DIR) + "/fixtures/LayerButtons.json";

struct LayerButtonsScene {
    RecordingLayer* home = nullptr;
    RecordingLayer* dialog = nullptr;
    VidaButton* open = nullptr;
    VidaButton* close = nullptr;

    LayerButtonsScene() {
        Host::Screen::width = 800;
        Host::Screen::height = 600;
        Host::Time::timeScale = 0; // layers animate on unscaled time: a paused animation changes nothing
        result = Host::SceneFile::Load(kFixture);
        Host::Loop::RunFrame(1.0f / 60);
        Host::Scene& scene = Host::Scene::Active();
        home = Find<RecordingLayer>(scene, "Canvas/Home");
        dialog = Find<RecordingLayer>(scene, "Canvas/Dialog");
        open = Find<VidaButton>(scene, "Canvas/Home/OpenButton");
        close = Find<VidaButton>(scene, "Canvas/Dialog/CloseButton");
        // The application root switches back-key handling on at start-up.
        Halcyra::Backstack::SetAutoDetectBackButton(true);
    }
    ~LayerButtonsScene() {
        Host::Screen::width = 1280;
        Host::Screen::height = 720;
    }

    template <class T> static T* Find(Host::Scene& scene, const char* path) {
        Host::SceneObject* object = scene.Find(path);
        return object ? object->GetComponent<T>() : nullptr;
    }

    // Plays `script` and half a second more (the fades take 0.25 s), recording the dialog's state at the end
    // of every frame.
    std::vector<UILayer::State> Play(const std::string& script) {
        auto parsed = Host::InputScript::Parse(script, "LayerButtons.input");
        EXPECT_TRUE(parsed);
        std::vector<UILayer::State> states;
        if (!parsed) return states;
        parsed->Play();
        for (int frame = 0; frame <= parsed->lastFrame() + 5; ++frame) {
            Host::Loop::RunFrame(0.1f);
            if (states.empty() || states.back() != dialog->state()) states.push_back(dialog->state());
        }
        return states;
    }

    Host::SceneFile::Result result;
};

TEST(VidaButtonScene, AButtonPushesALayerAndTheBackKeyPopsItThroughTheBackStack) {
    LayerButtonsScene s;
    ASSERT_TRUE(s.result) << "the fixture loads in full";
    ASSERT_TRUE(s.home && s.dialog && s.open && s.close);
    EXPECT_EQ(s.dialog->state(), UILayer::State::Popped);
    EXPECT_TRUE(s.dialog->culledInHierarchy());
    EXPECT_EQ(s.home->state(), UILayer::State::Pushed);

    // Tap the open button: its filter pushes the dialog with a back-stack entry on Ended; the fade
    // takes 0.25 s of unscaled time.
    auto states = s.Play("0 tap 200 150\n");
    EXPECT_EQ(states, (std::vector<UILayer::State>{UILayer::State::Popped, UILayer::State::Pushing,
                                                   UILayer::State::Pushed}));
    EXPECT_EQ(s.dialog->log, (std::vector<std::string>{"begin in:Popped", "OnPush:Pushing", "end in:Pushing",
                                                       "OnAfterPush:Pushed"}));
    EXPECT_FALSE(s.dialog->culledInHierarchy());
    EXPECT_TRUE(s.dialog->selectableInHierarchy());

    // The dialog covers the open button now: a tap there reaches the dialog, not the button.
    s.dialog->log.clear();
    s.Play("0 tap 200 150\n");
    EXPECT_TRUE(s.dialog->log.empty()) << "the open button is covered";

    // The back key pops the dialog through its back-stack entry.
    states = s.Play("0 key escape\n");
    EXPECT_EQ(states, (std::vector<UILayer::State>{UILayer::State::Popping, UILayer::State::Popped}));
    EXPECT_EQ(s.dialog->log, (std::vector<std::string>{"OnPop:Popping", "OnAfterPop:Popping"}));
    EXPECT_TRUE(s.dialog->culledInHierarchy());
    EXPECT_FALSE(s.dialog->selectableInHierarchy());
    EXPECT_EQ(s.home->log, std::vector<std::string>{}) << "the home layer never moved";
}

TEST(VidaButtonScene, TheCloseButtonPopsTheDialogAndRemovesItsBackStackEntry) {
    LayerButtonsScene s;
    ASSERT_TRUE(s.result);
    s.Play("0 tap 200 150\n");
    ASSERT_EQ(s.dialog->state(), UILayer::State::Pushed);
    s.dialog->log.clear();
    auto states = s.Play("0 tap 650 450\n"); // the close button
    EXPECT_EQ(states, (std::vector<UILayer::State>{UILayer::State::Pushed, UILayer::State::Popping,
                                                   UILayer::State::Popped}));
    EXPECT_EQ(s.dialog->log, (std::vector<std::string>{"OnPop:Popping", "OnAfterPop:Popping"}));
    EXPECT_EQ(Halcyra::Backstack::Remove(s.dialog->BackstackIdentifier()), false)
        << "popping removed the entry, so the back key has nothing of the dialog's left";
}

TEST(VidaButtonScene, ASwitchedOffButtonTurnsItsImageAndLabelGreyAndPushesNothing) {
    LayerButtonsScene s;
    ASSERT_TRUE(s.result);
    ASSERT_EQ(s.open->functionalGraphics.size(), 2u);
    auto* image = dynamic_cast<Halcyra::UI::VidaImage*>(s.open->functionalGraphics[0].get());
    auto* label = dynamic_cast<Halcyra::UI::VidaText*>(s.open->functionalGraphics[1].get());
    ASSERT_TRUE(image && label);
    EXPECT_EQ(label->text, "Open");
    EXPECT_EQ(label->color, (Host::Color{0.1f, 0.1f, 0.1f, 1}));

    s.open->SetFunctional(false);
    EXPECT_EQ(image->color, (Host::Color{0.5f, 0.5f, 0.5f, 1}));
    EXPECT_EQ(label->color, (Host::Color{0.5f, 0.5f, 0.5f, 1}));
    EXPECT_EQ(s.Play("0 tap 200 150\n"), std::vector<UILayer::State>{UILayer::State::Popped});
    s.open->SetFunctional(true);
    EXPECT_EQ(label->color, (Host::Color{1, 1, 1, 1}));
    EXPECT_EQ(s.Play("0 tap 200 150\n").back(), UILayer::State::Pushed);
}

} // namespace

HOST_REFLECT(RecordingLayer, "Tests.RecordingLayer", Halcyra::UI::UILayer) {
    c.Method("Note", &RecordingLayer::Note);
}
