// The splash screen: a splash's opacity and scale over its time, the sequence, skipping by a tap and
// the layer's end.
#include "app/screens/SplashLayer.h"

#include "app/screens/ScreenTestSupport.h"
#include "host/Resources.h"
#include "host/Scene.h"
#include "host/SceneFile.h"
#include "host/render/Bitmap.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace {

using ScreenTest::kStep;
using State = Halcyra::UI::UILayer::State;

// A test builds its layer with MakeSplashes and activates the canvas only afterwards, so the layer
// comes alive with its splashes and stored state already in place. One frame is 1/16 s, which
// keeps the fade times exact in binary: 36 frames are 2.25 s.
struct SplashLayerTest : ::testing::Test {
    ScreenTest::Screens screens;

    // Adds one default splash per flag, so an empty list makes a layer with none. A test that goes
    // on after the layer has destroyed itself holds the result in a Host::Ref, which then tests
    // false.
    SplashLayer* MakeSplashes(std::vector<bool> canBeSkipped, State stored = State::Pushed) {
        SplashLayer* layer = screens.Layer<SplashLayer>("Splash Layer", stored);
        for (bool skippable : canBeSkipped) {
            auto splash = std::make_shared<SplashLayer::Splash>();
            splash->canBeSkipped = skippable;
            layer->splashes.push_back(splash);
        }
        return layer;
    }
    // Alpha and Scale read the layer's image, so they may be called only while it exists: after
    // activation and before the layer is destroyed. Scale looks at x alone, since these tests
    // scale x and y alike.
    static float Alpha(SplashLayer* layer) { return layer->image()->color.a; }
    static float Scale(SplashLayer* layer) { return layer->image()->transform()->localScale().x; }
};

TEST_F(SplashLayerTest, OneDefaultSplashFadesInHoldsFadesOutAndEndsAfterTwoAndAQuarterSeconds) {
    Host::Ref<SplashLayer> layer(MakeSplashes({true}));
    screens.scene.ui.canvasObject->SetActive(true);
    ASSERT_TRUE(layer->image());
    EXPECT_EQ(layer->image()->sceneObject()->name(), "Splash Image");
    EXPECT_EQ(layer->image()->transform()->parent(), layer->transform());
    EXPECT_FLOAT_EQ(Scale(layer.get()), 0.9f) << "starts at fromScale";
    // The default parts are 0.25 s delay, 1 s fade-in, 0.5 s hold and 0.5 s fade-out.
    EXPECT_FLOAT_EQ(layer->splashes[0]->durationSeconds, 2.25f);

    // (seconds played, opacity, scale)
    const struct {
        int frames;
        float alpha;
        // Grows linearly over the whole 2.25 s, delay and fades included.
        float scale;
    } timeline[] = {
        {2, 0, 0.9f + 0.1f * 0.125f / 2.25f}, // 0.125 s: still transparent
        {4, 0, 0.9f + 0.1f * 0.25f / 2.25f},  // 0.25 s: the fade-in begins
        {12, 0.5f, 0.9f + 0.1f * 0.75f / 2.25f}, {20, 1, 0.9f + 0.1f * 1.25f / 2.25f}, // opaque
        {28, 1, 0.9f + 0.1f * 1.75f / 2.25f},                                          // the fade-out begins
        {32, 0.5f, 0.9f + 0.1f * 2.0f / 2.25f},  {36, 0, 1}, // 2.25 s: gone, not yet over
    };
    int played = 0;
    for (const auto& row : timeline) {
        // The rows count frames from activation, so only the difference is run. Between the rows 4
        // and 12 that is 8 frames, up to 0.75 s, where the opacity is (0.75 - 0.25) / 1 = 0.5.
        screens.Frames(row.frames - played);
        played = row.frames;
        SCOPED_TRACE(played * kStep);
        EXPECT_NEAR(Alpha(layer.get()), row.alpha, 1e-5f);
        EXPECT_NEAR(Scale(layer.get()), row.scale, 1e-5f);
        EXPECT_EQ(layer->state(), State::Pushed);
    }
    screens.Frame(); // past 2.25 s: the sequence is over
    EXPECT_EQ(layer->state(), State::Popping);
    EXPECT_EQ(layer->index(), 1);
    EXPECT_EQ(Alpha(layer.get()), 0);
    screens.Frames(5); // the 0.25 s out-transition, then the layer destroys itself
    EXPECT_FALSE(layer);
    EXPECT_EQ(Host::Scene::Active().Find("Canvas/Splash Layer"), nullptr);
}

TEST_F(SplashLayerTest, SplashesPlayInTurnOnTheOneImage) {
    SplashLayer* layer = MakeSplashes({true, true});
    layer->splashes[1]->fromScale = {0.5f, 0.5f, 0.5f};
    layer->splashes[1]->delaySeconds = 0;
    screens.scene.ui.canvasObject->SetActive(true);
    // 36 frames reach 2.25 s exactly and the 37th goes past it. The second splash then starts from
    // zero; the 0.0625 s of overrun is not carried into it.
    screens.Frames(37);
    EXPECT_EQ(layer->index(), 1);
    EXPECT_EQ(layer->state(), State::Pushed);
    EXPECT_EQ(layer->splashes[1]->image.get(), layer->image());
    EXPECT_FLOAT_EQ(layer->splashes[1]->durationSeconds, 2.0f);
    EXPECT_NEAR(Scale(layer), 0.5f, 1e-6f) << "the second splash starts at its own scale";
    screens.Frame();
    EXPECT_NEAR(Alpha(layer), 0.0625f, 1e-5f) << "no delay: it fades in at once";
    // With the frame above that makes 33 frames, 2.0625 s, just past the second splash's 2 s.
    screens.Frames(32);
    EXPECT_EQ(layer->state(), State::Popping);
}

TEST_F(SplashLayerTest, ASplashThatCannotBeSkippedHoldsShowingNothingUntilATap) {
    Host::Ref<SplashLayer> layer(MakeSplashes({false, true}));
    screens.scene.ui.canvasObject->SetActive(true);
    // 37 frames would carry a skippable splash over; another 40, 2.5 s, show that waiting longer
    // changes nothing.
    screens.Frames(37 + 40);
    EXPECT_EQ(layer->index(), 0) << "its time is over, but it does not advance";
    EXPECT_EQ(layer->state(), State::Pushed);
    EXPECT_EQ(Alpha(layer.get()), 0);
    // With false the call is refused too while the current splash has canBeSkipped off.
    layer->GoToNextSplash(false);
    EXPECT_EQ(layer->index(), 0);

    int ticks = screens.HapticTicks();
    screens.Tap();
    EXPECT_EQ(layer->index(), 2) << "a tap jumps past the last splash";
    EXPECT_EQ(layer->state(), State::Popping);
    EXPECT_EQ(screens.HapticTicks(), ticks + 1);
    screens.Frames(5);
    EXPECT_FALSE(layer);
}

TEST_F(SplashLayerTest, ATapSkipsTheWholeSequenceOnlyWhileTheLayerIsShown) {
    Host::Ref<SplashLayer> layer(MakeSplashes({true, true, true}, State::Popped));
    screens.scene.ui.canvasObject->SetActive(true);
    screens.Frame();
    screens.Tap();
    EXPECT_EQ(layer->state(), State::Popped) << "a popped layer ignores taps";
    EXPECT_EQ(layer->index(), 0);
    // 40 frames are 2.5 s, longer than a default splash, so a layer that played while popped would
    // have reached index 1.
    screens.Frames(40);
    EXPECT_EQ(layer->index(), 0) << "and does not play";

    layer->Push(true, false);
    EXPECT_EQ(Alpha(layer.get()), 0) << "pushing starts from a transparent image";
    screens.Frames(10);
    int ticks = screens.HapticTicks();
    // Two fingers in the same frame: one skip, one tick.
    Host::Input::QueueTouch(0, Host::TouchPhase::Began, {100, 100});
    Host::Input::QueueTouch(1, Host::TouchPhase::Began, {700, 500});
    screens.Frame();
    EXPECT_EQ(layer->state(), State::Popping);
    EXPECT_EQ(layer->index(), 3);
    EXPECT_EQ(screens.HapticTicks(), ticks + 1);
}

TEST_F(SplashLayerTest, PushingAgainRestartsFromTheFirstSplash) {
    SplashLayer* layer = MakeSplashes({true, true});
    screens.scene.ui.canvasObject->SetActive(true);
    // 37 frames end the first splash, the other 13 put the second at 0.8125 s.
    screens.Frames(50); // into the second splash
    ASSERT_EQ(layer->index(), 1);
    layer->Push(true, false);
    EXPECT_EQ(layer->index(), 0);
    EXPECT_EQ(layer->splashes[0]->elapsedSeconds, 0);
    // After 4 frames, 0.25 s, the first splash is just leaving its delay; had the second one
    // played on, its opacity would be 1.0625 - 0.25 = 0.8125.
    screens.Frames(4);
    EXPECT_EQ(Alpha(layer), 0) << "the first splash plays from its start";
}

TEST_F(SplashLayerTest, ALayerWithoutSplashesPopsAtOnceWithOneWarning) {
    // Has to exist before Activate, because the warning is logged in there.
    AppTest::LogCapture log;
    Host::Ref<SplashLayer> layer(MakeSplashes({}));
    screens.Activate();
    EXPECT_EQ(layer->state(), State::Popping);
    ASSERT_EQ(log.Warnings().size(), 1u);
    EXPECT_EQ(log.Warnings()[0], "SplashLayer: Canvas/Splash Layer has no splashes; it pops at once");
    screens.Frames(5);
    EXPECT_FALSE(layer);
}

TEST(SplashLayerSceneFile, AuthoredSplashesShowTheirSpritesAtNativeSize) {
    AppTest::ScratchPrefs scratch; // its folder serves as the content folder
    std::filesystem::create_directories(scratch.dir / "textures");
    // The picture must be on disk and the content root set before the scene text is loaded, since
    // the sprite is found by its name under that root.
    ASSERT_TRUE(
        Host::Bitmap(40, 20, {1, 1, 1, 1}).WritePng((scratch.dir / "textures" / "logo.png").string()));
    Host::Resources::SetContentRoot(scratch.dir);
    ASSERT_TRUE(Host::SceneFile::LoadText(R"({"name": "Splash", "objects": [
      {"name": "Engine", "components": [{"type": "Halcyra.UI.VidaTransitionManager"}]},
      {"name": "Canvas", "rect": true, "components": [{"type": "Host.Canvas"}, {"type": "Halcyra.UI.VidaCanvas"}],
       "children": [{"name": "Splash Layer", "rect": true, "components": [{"type": "SplashLayer", "fields": {
         "transition": {"type": "Halcyra.UI.VidaTransitionImmediate", "fields": {
           "inInterpolator": {"type": "Halcyra.LinearInterpolator"},
           "outInterpolator": {"type": "Halcyra.LinearInterpolator"}, "owner": "Canvas/Splash Layer"}},
         "splashes": [{"type": "SplashLayer.Splash", "fields": {
           "name": "Logo", "sprite": "logo", "fromScale": [0.5, 0.5, 1], "fadeInSeconds": 0.5,
           "canBeSkipped": false}}]}}]}]}]})",
                                          "Splash.json"));
    auto* layer = Host::Scene::Active().Find("Canvas/Splash Layer")->GetComponent<SplashLayer>();
    ASSERT_NE(layer, nullptr);
    ASSERT_EQ(layer->splashes.size(), 1u);
    const SplashLayer::Splash& splash = *layer->splashes[0];
    EXPECT_EQ(splash.name, "Logo");
    EXPECT_FALSE(splash.canBeSkipped);
    // 0.25 + 0.5 + 0.5 + 0.5: only the fade-in is authored, the other parts keep their defaults.
    EXPECT_FLOAT_EQ(splash.durationSeconds, 1.75f);
    ASSERT_TRUE(splash.sprite);
    EXPECT_EQ(layer->image()->sprite, splash.sprite);
    auto* rect = static_cast<Host::RectTransform*>(layer->image()->transform());
    // The test has run no frame of its own, so size and starting scale are in place right after
    // loading.
    EXPECT_EQ(rect->sizeDelta(), Host::Vector2(40, 20));
    EXPECT_EQ(rect->localScale(), Host::Vector3(0.5f, 0.5f, 1));
}

} // namespace
