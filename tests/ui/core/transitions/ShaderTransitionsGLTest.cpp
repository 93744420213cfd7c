// The shader transitions as the screen shows them: a layer rendered alone into textures, the
// snapshot fade half-way (overlapping images fade as one picture) and the ripple half-way.
#include "host/render/GoldenImage.h"
#include "host/render/RenderFixture.h"

#include "framework/input/HalcyraInputManager.h"
#include "host/Loop.h"
#include "host/Time.h"
#include "host/input/Input.h"
#include "host/ui/Canvas.h"
#include "host/ui/CanvasDraw.h"
#include "host/ui/Graphic.h"
#include "ui/core/VidaCanvas.h"
#include "ui/core/layers/UILayer.h"
#include "ui/core/transitions/TextureUtility.h"
#include "ui/core/transitions/VidaTransitionFadeCombined.h"
#include "ui/core/transitions/VidaTransitionManager.h"
#include "ui/core/transitions/VidaTransitionRipple.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

using Halcyra::UI::UILayer;
using Halcyra::UI::VidaTransitionFadeCombined;
using Halcyra::UI::VidaTransitionRipple;
using Host::Color;

constexpr const char* kGoldens = "ui/core/transitions/ShaderTransitionsGLTestFiles";

// A 128 x 128 screen: an orthographic UI camera drawing a screen-space canvas with one layer of two
// overlapping opaque squares (red under blue) and, beside the layer, a green bar.
class ShaderTransitionsGLTest : public RenderGLFixture {
protected:
    void SetUp() override {
        // The base fixture comes first, as the camera and the drawing below build on what it sets
        // up.
        RenderGLFixture::SetUp();
        Host::CanvasDraw::Install();
        Host::Time::timeScale = 0; // transitions run on unscaled time
        auto* engine = Host::SceneObject::Create("Engine");
        engine->AddComponent<Halcyra::Input::HalcyraInputManager>()->InitializeModule();
        engine->AddComponent<Halcyra::UI::VidaTransitionManager>();
        // The fade and ripple tests repeat this background colour in their expected values, so
        // change them together.
        camera = AddCamera({0, 0, -10}, {0, 0, 0}, {0.1f, 0.12f, 0.16f, 1});
        camera->orthographic = true;
        // Half the screen height of 128, which makes one canvas unit one pixel and lets the tests
        // use the same numbers for layout and sampling.
        camera->orthographicSize = 64;
        canvasObject = Host::SceneObject::Create("Canvas", nullptr, true);
        // Kept inactive while it is being built, so the layer does not wake up before Attach has
        // given it a transition.
        canvasObject->SetActive(false);
        auto* canvas = canvasObject->AddComponent<Host::Canvas>();
        canvas->renderMode = Host::RenderMode::ScreenSpaceCamera;
        canvas->worldCamera = camera;
        canvas->planeDistance = 5;
        auto* vida = canvasObject->AddComponent<Halcyra::UI::VidaCanvas>();
        vida->uiCamera = camera;
        // Lies inside the layer's rectangle but is its sibling, not its child. Rendering the layer
        // alone therefore has to go by the hierarchy and not by the area covered.
        bar = Square("Bar", canvasObject, {100, 10, 20, 108}, {0.2f, 0.8f, 0.3f, 1});
        layerObject = Panel("Layer", canvasObject, {0, 0, 128, 128});
        layer = layerObject->AddComponent<UILayer>();
        // Red covers x 16 to 72 and y 24 to 80, blue x 44 to 92 and y 48 to 104. So (20, 30) is
        // red only, (70, 70) is blue over red, and (5, 5) is empty.
        Square("Red", layerObject, {16, 24, 56, 56}, {0.9f, 0.15f, 0.1f, 1});
        Square("Blue", layerObject, {44, 48, 48, 56}, {0.15f, 0.35f, 0.95f, 1});
    }
    // Each test calls this first, since SetUp leaves the layer without a transition and the canvas
    // inactive. The linear interpolators make progress equal to the share of time passed, so half
    // the time is half the fade.
    template <class T> std::shared_ptr<T> Attach() {
        auto t = std::make_shared<T>();
        t->inInterpolator = std::make_shared<Halcyra::LinearInterpolator>();
        t->outInterpolator = std::make_shared<Halcyra::LinearInterpolator>();
        t->owner = static_cast<Host::RectTransform*>(layerObject->transform());
        layer->transition = t;
        canvasObject->SetActive(true); // the layer's Awake initialises its transition
        Host::Loop::RunFrame(1.0f / 60);
        return t;
    }
    // With anchors and pivot at the bottom-left corner, the rectangle reads as pixels from the
    // parent's bottom-left.
    static Host::SceneObject* Panel(const char* name, Host::SceneObject* parent, Host::Rect pixels) {
        auto* o = Host::SceneObject::Create(name, parent, true);
        auto* rt = static_cast<Host::RectTransform*>(o->transform());
        rt->setAnchorMin({0, 0});
        rt->setAnchorMax({0, 0});
        rt->setPivot({0, 0});
        rt->setAnchoredPosition({pixels.x, pixels.y});
        rt->setSizeDelta({pixels.width, pixels.height});
        return o;
    }
    static Host::SceneObject* Square(const char* name, Host::SceneObject* parent, Host::Rect pixels,
                                     Color c) {
        auto* o = Panel(name, parent, pixels);
        o->AddComponent<Host::Image>()->color = c;
        return o;
    }
    // The pixel at (x, y) counted from the bottom-left.
    static Color At(const Host::Bitmap& frame, int x, int y) {
        // Bitmap rows count from the top, so y is flipped: y 30 in a frame 128 high is row 97.
        return frame.GetPixel(x, frame.height - 1 - y);
    }
    // Compares red, green and blue but not alpha. The default tolerance of 0.03 allows about 7
    // steps of 255 in each channel.
    static ::testing::AssertionResult Near(Color a, Color b, float tolerance = 0.03f) {
        if (std::abs(a.r - b.r) <= tolerance && std::abs(a.g - b.g) <= tolerance &&
            std::abs(a.b - b.b) <= tolerance)
            return ::testing::AssertionSuccess();
        return ::testing::AssertionFailure() << "(" << a.r << ", " << a.g << ", " << a.b << ") is not near ("
                                             << b.r << ", " << b.g << ", " << b.b << ")";
    }

    Host::Camera* camera = nullptr;
    Host::SceneObject* canvasObject = nullptr;
    Host::SceneObject* bar = nullptr;
    Host::SceneObject* layerObject = nullptr;
    UILayer* layer = nullptr;
};

TEST_F(ShaderTransitionsGLTest, TextureUtilityRendersTheLayerAloneAndPutsEverythingBack) {
    Attach<VidaTransitionFadeCombined>();
    auto* hiddenBar = Square("Hidden", canvasObject, {0, 110, 20, 10}, {1, 1, 0, 1});
    // Hidden before the render, so the test can tell restoring the earlier cull flags from simply
    // clearing them all.
    hiddenBar->GetComponent<Host::CanvasRenderer>()->cull = true;
    Host::Color background = camera->backgroundColor;

    // Draws the layer twice, over black and over white. Where nothing is drawn the two pictures
    // differ fully, as at (110, 50); an opaque pixel is the same in both, so transparency can be
    // worked out from the pair.
    auto [black, white] = TextureUtility::RenderLayer(layer);
    ASSERT_TRUE(black && white);
    EXPECT_EQ(black->width(), 128);
    EXPECT_EQ(black->depthBits(), 24);
    EXPECT_EQ(black->filterMode(), Host::FilterMode::Point);
    auto onBlack = renderer().ReadPixels(black.get());
    auto onWhite = renderer().ReadPixels(white.get());
    ASSERT_TRUE(onBlack && onWhite);
    EXPECT_TRUE(Near(At(*onBlack, 20, 30), {0.9f, 0.15f, 0.1f, 1}));   // red
    EXPECT_TRUE(Near(At(*onBlack, 70, 70), {0.15f, 0.35f, 0.95f, 1})); // blue over red
    EXPECT_TRUE(Near(At(*onBlack, 110, 50), {0, 0, 0, 1})) << "the bar beside the layer is not drawn";
    EXPECT_TRUE(Near(At(*onWhite, 110, 50), {1, 1, 1, 1}));
    EXPECT_TRUE(Near(At(*onWhite, 5, 5), {1, 1, 1, 1}));

    EXPECT_FALSE(bar->GetComponent<Host::CanvasRenderer>()->cull);
    EXPECT_TRUE(hiddenBar->GetComponent<Host::CanvasRenderer>()->cull);
    // The render borrows the scene's camera, so its clear mode, background and target must be as
    // before, or the next normal frame would come out wrong.
    EXPECT_FALSE(camera->clearDepthOnly);
    EXPECT_EQ(camera->backgroundColor, background);
    EXPECT_EQ(camera->targetTexture, nullptr);
}

TEST_F(ShaderTransitionsGLTest, TextureUtilityWithAReplacementShader) {
    Attach<VidaTransitionFadeCombined>();
    // Paints every fragment plain yellow whatever the image's colour, so yellow in the result
    // proves that this shader was used.
    auto yellow = Host::Shader::FromSource("Yellow", R"(#version 430 core
#include "Common.glsl"
#include "CommonVertex.glsl"
void main() { gl_Position = ar_MatrixVP * (ar_ObjectToWorld * vec4(ar_Position, 1.0)); })",
                                           R"(#version 430 core
out vec4 fragColor;
void main() { fragColor = vec4(1.0, 1.0, 0.0, 1.0); })");
    // This form of RenderLayer draws into textures the caller supplies, here without a depth
    // buffer.
    auto black = std::make_shared<Host::RenderTexture>(128, 128, 0);
    auto white = std::make_shared<Host::RenderTexture>(128, 128, 0);
    TextureUtility::RenderLayer(black, white, layer, yellow);
    auto onBlack = renderer().ReadPixels(black.get());
    ASSERT_TRUE(onBlack);
    EXPECT_TRUE(Near(At(*onBlack, 70, 70), {1, 1, 0, 1}));
    EXPECT_TRUE(Near(At(*onBlack, 5, 5), {0, 0, 0, 1}));
    // Uses the same textures again without the shader: the blue must return, so neither the
    // replacement nor the old picture may stick.
    TextureUtility::RenderLayer(black, white, layer);
    onBlack = renderer().ReadPixels(black.get());
    EXPECT_TRUE(Near(At(*onBlack, 70, 70), {0.15f, 0.35f, 0.95f, 1})) << "only that render was replaced";
}

TEST_F(ShaderTransitionsGLTest, VidaTransitionFadeCombinedFadesTheLayerAsOnePicture) {
    auto fade = Attach<VidaTransitionFadeCombined>();
    ASSERT_TRUE(fade->shader);
    // The layer is taken out first, so that the push below has a way in to animate.
    layer->Pop(false);
    Host::Loop::RunFrame(0.1f);
    layer->Push(true, false);
    // The transition lasts one second, so this frame stops it half-way.
    Host::Loop::RunFrame(0.5f);
    Host::Bitmap frame = Frame();
    Color bg{0.1f, 0.12f, 0.16f, 1};
    // The expected blend with the background, for blue's red channel (0.15 + 0.1) / 2 = 0.125.
    // Fading the squares one by one would first give red 0.5 and then (0.5 + 0.15) / 2 = 0.325,
    // well outside the tolerance.
    auto half = [&](Color c) { return Color{(c.r + bg.r) / 2, (c.g + bg.g) / 2, (c.b + bg.b) / 2, 1}; };
    EXPECT_TRUE(Near(At(frame, 70, 70), half({0.15f, 0.35f, 0.95f, 1}))) << "no red shows through the blue";
    EXPECT_TRUE(Near(At(frame, 20, 30), half({0.9f, 0.15f, 0.1f, 1})));
    EXPECT_TRUE(Near(At(frame, 110, 50), {0.2f, 0.8f, 0.3f, 1})) << "the bar beside the layer stays as it is";
    EXPECT_TRUE(MatchesGoldenIn(kGoldens, frame, "FadeCombinedHalfIn"));

    Host::Loop::RunFrame(0.6f); // ended: the layer's own renderers draw again
    frame = Frame();
    EXPECT_TRUE(Near(At(frame, 70, 70), {0.15f, 0.35f, 0.95f, 1}));
    // Child 0 is the red square. Its own renderer must be visible again once the snapshot is no
    // longer shown.
    EXPECT_FALSE(
        layerObject->transform()->GetChild(0)->sceneObject()->GetComponent<Host::CanvasRenderer>()->cull);
}

TEST_F(ShaderTransitionsGLTest, VidaTransitionFadeCombinedWithOnceKeepsTheFirstPicture) {
    auto fade = Attach<VidaTransitionFadeCombined>();
    // Set before the first push, because that push takes the picture which is to be kept.
    fade->renderBehavior = VidaTransitionFadeCombined::RenderBehavior::Once;
    layer->Push(true, false);
    Host::Loop::RunFrame(1.1f);
    layer->Pop(true);
    Host::Loop::RunFrame(1.1f);
    // Child 1 is the blue square. Turning it yellow after the first picture makes a new snapshot
    // easy to tell from the kept one.
    layerObject->transform()->GetChild(1)->sceneObject()->GetComponent<Host::Image>()->color = {1, 1, 0, 1};
    layer->Push(true, false);
    // Must stop short of the full second: once the transition ends the layer draws itself, and the
    // pixel would be yellow.
    Host::Loop::RunFrame(0.999f); // nearly in: the snapshot shows at almost full alpha
    Host::Bitmap frame = Frame();
    EXPECT_TRUE(Near(At(frame, 70, 70), {0.15f, 0.35f, 0.95f, 1}, 0.05f)) << "the picture of the first push";
}

TEST_F(ShaderTransitionsGLTest, VidaTransitionRippleHalfWayIn) {
    auto ripple = Attach<VidaTransitionRipple>();
    ASSERT_TRUE(ripple->material);
    Host::Input::QueueTouch(0, Host::TouchPhase::Began, {40, 40}); // the ripple starts where it was
    // Each queued touch phase gets a frame of its own, so the press is processed before the
    // release.
    Host::Loop::RunFrame(1.0f / 60);
    Host::Input::QueueTouch(0, Host::TouchPhase::Ended, {40, 40});
    Host::Loop::RunFrame(1.0f / 60);
    layer->Pop(false);
    Host::Loop::RunFrame(0.1f);
    layer->Push(true, false);
    Host::Loop::RunFrame(0.5f);
    // Half of the one second has passed and the interpolator is linear, so the value given to the
    // shader is 0.5.
    EXPECT_FLOAT_EQ(ripple->material->GetFloat("_Lerp"), 0.5f);
    // The centre is the last touch position in screen pixels, still known after the finger was
    // lifted.
    EXPECT_EQ(ripple->material->GetVector("_Ripple"), Host::Vector4(40, 40, 0, 0));
    Host::Bitmap frame = Frame();
    // At (40, 40) only the red square lies under the centre, because blue starts at x 44.
    EXPECT_TRUE(Near(At(frame, 40, 40), {0.9f, 0.15f, 0.1f, 1}, 0.08f)) << "shown near the centre";
    // This point is just inside blue's corner at (92, 104) and about 80 pixels from the centre (50
    // across, 62 up), so plain background means the ripple has not come that far.
    EXPECT_TRUE(Near(At(frame, 90, 102), {0.1f, 0.12f, 0.16f, 1}))
        << "the front has not reached the far corner of the blue";
    // The samples check only two points; the stored picture also covers the shape of the ripple's
    // edge.
    EXPECT_TRUE(MatchesGoldenIn(kGoldens, frame, "RippleHalfIn"));
}

} // namespace
