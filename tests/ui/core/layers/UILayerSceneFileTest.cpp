// Layers and their transitions authored in a scene file, and cloned by Instantiate.
#include "host/Scene.h"
#include "host/SceneFile.h"
#include "ui/core/layers/UILayer.h"
#include "ui/core/transitions/TransitionTestSupport.h"
#include "ui/core/transitions/VidaTransitionFade.h"
#include "ui/core/transitions/VidaTransitionSlide.h"

#include <gtest/gtest.h>

namespace {

using Halcyra::UI::UILayer;
using Halcyra::UI::VidaTransitionFade;
using Halcyra::UI::VidaTransitionSlide;

// An engine core (which adds the transition manager), a canvas, a popped layer with a fade and a
// pushed one with a slide.
constexpr const char* kLayersScene = R"({
  "name": "Layers",
  "objects": [
    {"name": "Engine", "components": [{"type": "Halcyra.HalcyraEngineCore", "fields": {"LogToSystemConsole": 0, "LogToScreen": 0}}]},
    {"name": "Canvas", "rect": true,
     "components": [{"type": "Host.Canvas"}, {"type": "Halcyra.UI.VidaCanvas"}],
     "children": [
       {"name": "Dialog", "rect": true, "active": false,
        "transform": {"anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [0, 0]},
        "components": [
          {"type": "Host.Image", "fields": {"color": [1, 1, 1, 0.5]}},
          {"type": "Halcyra.UI.UILayer", "fields": {
            "_state": 1, "popWhenDeselected": true,
            "transition": {"type": "Halcyra.UI.VidaTransitionFade", "fields": {
              "inInterpolator": {"type": "Halcyra.DecelerateInterpolator", "fields": {"curve": 3}},
              "outInterpolator": {"type": "Halcyra.LinearInterpolator"},
              "inDurationSeconds": 0.25, "outDurationSeconds": 0.5, "owner": "Canvas/Dialog"}}}}]},
       {"name": "Panel", "rect": true,
        "components": [
          {"type": "Halcyra.UI.UILayer", "fields": {
            "transition": {"type": "Halcyra.UI.VidaTransitionSlide", "fields": {
              "inInterpolator": {"type": "Halcyra.LinearInterpolator"},
              "outInterpolator": {"type": "Halcyra.LinearInterpolator"},
              "inOriginDirection": {"horizontal": 1, "vertical": 0},
              "outDestinationDirection": {"horizontal": 0, "vertical": -1},
              "owner": "Canvas/Panel"}}}}]}
     ]}
  ]
})";

TEST(UILayerSceneFile, AuthoredLayersLoadStartAndSaveTheirTransitions) {
    // Game time stands still for the whole test, yet the push below completes, so transitions must
    // not depend on scaled time.
    Host::Time::timeScale = 0;
    ASSERT_TRUE(Host::SceneFile::LoadText(kLayersScene, "Layers.json"));
    // Dialog is authored inactive. This frame is enough for it to be activated and to take up its
    // stored state and transition.
    Host::Loop::RunFrame(1.0f / 60);
    auto* dialog = Host::Scene::Active().Find("Canvas/Dialog")->GetComponent<UILayer>();
    auto* panel = Host::Scene::Active().Find("Canvas/Panel")->GetComponent<UILayer>();
    ASSERT_NE(dialog, nullptr);
    ASSERT_NE(panel, nullptr);

    EXPECT_TRUE(dialog->sceneObject()->activeSelf()) << "activated after the scene loaded";
    EXPECT_EQ(dialog->state(), UILayer::State::Popped);
    EXPECT_TRUE(dialog->culledInHierarchy());
    EXPECT_TRUE(dialog->popWhenDeselected);
    auto* fade = dynamic_cast<VidaTransitionFade*>(dialog->transition.get());
    ASSERT_NE(fade, nullptr);
    EXPECT_EQ(fade->layer(), dialog);
    EXPECT_NE(fade->transitionManager(), nullptr) << "initialised by the module the core added";
    EXPECT_EQ(fade->inDurationSeconds, 0.25f);
    auto* decelerate = dynamic_cast<Halcyra::DecelerateInterpolator*>(fade->inInterpolator.get());
    ASSERT_NE(decelerate, nullptr);
    EXPECT_EQ(decelerate->curve, 3);
    // The scene file does not hold this value. The fade reads it from the Image's authored alpha,
    // and needs it to bring the image back to 0.5 instead of full opacity.
    EXPECT_EQ(fade->OriginalAlphas, std::vector<float>{0.5f});

    auto* slide = dynamic_cast<VidaTransitionSlide*>(panel->transition.get());
    ASSERT_NE(slide, nullptr);
    EXPECT_EQ(slide->inOriginDirection, VidaTransitionSlide::In(1, 0));
    // The core woke before the canvas was laid out: the 100 x 100 panel still measures from the middle
    // of the 1280 x 720 screen.
    EXPECT_EQ(slide->inOrigin, Host::Vector2(690, 0));
    // Half the screen plus half the panel, along the authored direction: 640 + 50 = 690 to the
    // right for the way in, 360 + 50 = 410 for the way out, negative because vertical is -1.
    EXPECT_EQ(slide->outDestination, Host::Vector2(0, -410));
    EXPECT_EQ(panel->state(), UILayer::State::Pushed);

    // The fade in lasts 0.25 s, so two frames of 0.125 s bring it fully in and the third reports
    // the end and turns Pushing into Pushed.
    dialog->Push(true, true);
    for (int i = 0; i < 3; ++i)
        Host::Loop::RunFrame(0.125f);
    EXPECT_EQ(dialog->state(), UILayer::State::Pushed);
    EXPECT_FLOAT_EQ(dialog->GetComponent<Host::Image>()->color.a, 0.5f);

    nlohmann::json saved = Host::SceneFile::ToJson();
    // dump() without an indent writes no spaces and the json object sorts its keys, so the strings
    // searched for below must be compact, with horizontal before vertical.
    std::string text = saved.dump();
    EXPECT_NE(text.find(R"("type":"Halcyra.UI.VidaTransitionFade")"), std::string::npos);
    EXPECT_NE(text.find(R"("inOriginDirection":{"horizontal":1,"vertical":0})"), std::string::npos);
    EXPECT_EQ(text.find("OriginalAlphas"), std::string::npos) << "computed fields are not stored";
}

TEST(UILayerSceneFile, BadTransitionIsReportedAndTheLayerSaysSo) {
    std::string text = kLayersScene;
    // 29 is the length of the replaced type name; a wrong count would damage the JSON around it.
    // Just the fade is renamed, so Panel's slide still loads and one error is expected.
    text.replace(text.find("Halcyra.UI.VidaTransitionFade"), 29, "Halcyra.UI.NoSuchTransition");
    Host::SceneFile::Result result = Host::SceneFile::LoadText(text, "Layers.json");
    // The text is still valid JSON. An unknown type counts as an error but does not stop the load,
    // so the layer exists with a null transition.
    EXPECT_TRUE(result.parsed);
    EXPECT_EQ(result.errors, 1);
    Host::Loop::RunFrame(1.0f / 60);
    auto* dialog = Host::Scene::Active().Find("Canvas/Dialog")->GetComponent<UILayer>();
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(dialog->transition, nullptr);
    auto log = std::make_shared<LogTest::RecordingLogger>(); // after the core replaced the loggers
    Halcyra::Log::LogManager::ActiveLogs.push_back(log);
    dialog->Push(true, true);
    // The layer also complains about the missing transition when it wakes, but that was before
    // this logger was added, so Push accounts for the one call.
    ASSERT_EQ(log->calls.size(), 1u);
    EXPECT_EQ(log->calls[0].formatted, "Halcyra: UILayer.Push: layer Canvas/Dialog has no transition");
}

TEST(UILayerSceneFile, ACloneGetsItsOwnTransitionOnItsOwnRect) {
    Host::Time::timeScale = 0;
    ASSERT_TRUE(Host::SceneFile::LoadText(kLayersScene, "Layers.json"));
    Host::Loop::RunFrame(1.0f / 60);
    auto* dialog = Host::Scene::Active().Find("Canvas/Dialog")->GetComponent<UILayer>();
    // Passing the component clones its whole object and returns the matching layer on the copy.
    // Both end up under the same canvas.
    UILayer* clone = Host::Instantiate(dialog, dialog->sceneObject()->parent());
    ASSERT_NE(clone, nullptr);
    ASSERT_NE(clone->transition, nullptr);
    EXPECT_NE(clone->transition, dialog->transition);
    // The file names the owner as Canvas/Dialog. The copy has to point at its own rect instead, or
    // its fade would act on the original dialog.
    EXPECT_EQ(clone->transition->owner.get(), clone->transform());
    EXPECT_EQ(clone->transition->layer(), clone);
    Host::Loop::RunFrame(1.0f / 60);
    // Both layers are pushed in the same frames. With a shared transition they would drive one
    // factor and one set of events; with their own, each reaches Pushed after the three frames
    // that a 0.25 s fade needs.
    clone->Push(true, false);
    dialog->Push(true, false);
    for (int i = 0; i < 3; ++i)
        Host::Loop::RunFrame(0.125f);
    EXPECT_EQ(clone->state(), UILayer::State::Pushed);
    EXPECT_EQ(dialog->state(), UILayer::State::Pushed);
}

} // namespace
