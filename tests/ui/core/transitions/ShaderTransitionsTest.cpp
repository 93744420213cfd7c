// The shader transitions' steps without pixels (the null renderer): what the snapshot fade culls and
// shows, what the ripple drives, and TextureUtility on a renderer that draws nothing.
#include "ui/core/transitions/TextureUtility.h"
#include "ui/core/transitions/TransitionTestSupport.h"
#include "ui/core/transitions/VidaTransitionFadeCombined.h"
#include "ui/core/transitions/VidaTransitionImmediate.h"
#include "ui/core/transitions/VidaTransitionRipple.h"

#include "host/input/Input.h"
#include "ui/controls/VidaText.h"
#include "ui/core/layers/UILayer.h"

#include <gtest/gtest.h>

namespace {

using namespace Halcyra::UI;

// Checks the shader transitions through the state they leave on renderers, images and materials
// rather than through pixels. The fixture builds a layer holding a visible, a hidden and an
// inactive panel, with a fourth panel outside it. Attach gives the layer a transition and
// activates the scene; a test then pushes or pops the layer and runs frames of chosen length.
// Members are initialised in declaration order, so the scene must stay first and the layer object
// ahead of its children.
struct ShaderTransitions : ::testing::Test {
    TransitionTest::Scene scene;
    Host::SceneObject* layerObject = scene.ui.Panel("Layer", {0, 0, 400, 300});
    Host::SceneObject* front = scene.ui.ImagePanel("Front", {10, 10, 100, 100}, layerObject);
    Host::SceneObject* hidden = scene.ui.ImagePanel("Hidden", {20, 20, 50, 50}, layerObject);
    Host::SceneObject* off = scene.ui.ImagePanel("Off", {20, 20, 50, 50}, layerObject);
    Host::SceneObject* outside = scene.ui.ImagePanel("Outside", {500, 10, 100, 100});
    UILayer* layer = layerObject->AddComponent<UILayer>();

    template <class T> std::shared_ptr<T> Attach() {
        // The null manager makes Make skip Initialize, so initialisation waits for the activation
        // below, when the layer already knows its transition. Both durations default to one second
        // with linear interpolators, so a 0.25 second frame moves the factor by 0.25.
        auto t = TransitionTest::Make<T>(layerObject, nullptr);
        layer->transition = t;
        auto* nested = hidden->AddComponent<UIElement>();
        // Must come before Activate: the ripple test expects a graphic that is inactive during
        // initialisation to keep its own material.
        off->SetActive(false);
        scene.ui.Activate();
        nested->SetCulled(true); // a nested element the author hid
        return t;
    }
    // Reads the renderer's own flag, whichever of layer, element or transition set it. The object
    // must carry a CanvasRenderer.
    static bool Culled(Host::SceneObject* o) { return o->GetComponent<Host::CanvasRenderer>()->cull; }
};

TEST_F(ShaderTransitions, TextureUtilityOnTheNullRendererWarnsOnceAndTouchesNothing) {
    Attach<VidaTransitionImmediate>();
    auto [black, white] = TextureUtility::RenderLayer(layer);
    // The second overload draws into the two textures it is given. Calling both overloads is what
    // gives the count of one warning its meaning.
    TextureUtility::RenderLayer(black, white, layer);
    // The snapshots have the 800 x 600 size of the screen, not the 400 x 300 of the layer.
    EXPECT_EQ(black->width(), 800);
    EXPECT_EQ(white->height(), 600);
    int warnings = 0;
    // The sink has listened since the scene was built, so a warning raised while attaching would
    // be counted too.
    for (auto& c : scene.log->calls)
        if (c.level == Halcyra::Log::LogVerbosity::Warning) ++warnings;
    EXPECT_EQ(warnings, 1);
    EXPECT_FALSE(Culled(outside));
    EXPECT_TRUE(Culled(hidden));
}

TEST_F(ShaderTransitions, VidaTransitionFadeCombinedShowsOnlyTheSnapshotWhileItRuns) {
    auto fade = Attach<VidaTransitionFadeCombined>();
    ASSERT_TRUE(fade->shader);
    ASSERT_TRUE(fade->image);
    EXPECT_EQ(fade->image->sceneObject(), layerObject);
    // The black snapshot is the image's texture; the white one reaches the shader through the
    // material's _WhiteTex.
    EXPECT_EQ(fade->image->texture, fade->black);
    EXPECT_EQ(fade->black->width(), 800);
    EXPECT_EQ(fade->black->depthBits(), 0);
    EXPECT_EQ(fade->image->color.a, 0) << "nothing shows before the first snapshot";
    EXPECT_EQ(fade->canvasRenderer.get(), layerObject->GetComponent<Host::CanvasRenderer>());

    // Takes the layer fully out first, so that the push below starts from factor 0.
    layer->Pop(false);
    TransitionTest::Scene::Frame(0.1f);
    layer->Push(true, false);
    EXPECT_TRUE(fade->renderedOnce);
    EXPECT_EQ(fade->image->material->GetTexture("_WhiteTex"), fade->white);
    EXPECT_EQ(fade->image->color.a, 0);
    // The real graphics are culled while the snapshot stands in for them; otherwise they would be
    // drawn along with it.
    EXPECT_TRUE(Culled(front));
    EXPECT_FALSE(Culled(layerObject)) << "the snapshot's renderer draws";
    EXPECT_FALSE(Culled(outside));
    TransitionTest::Scene::Frame(0.25f);
    EXPECT_FLOAT_EQ(fade->image->color.a, 0.25f);

    // 0.25 + 1 passes the end of the fade, so this one frame also runs the end step that shows the
    // real graphics again.
    TransitionTest::Scene::Frame(1);
    EXPECT_EQ(fade->image->color.a, 1) << "the snapshot stays beneath at full alpha";
    EXPECT_FALSE(Culled(front));
    EXPECT_TRUE(Culled(hidden)) << "a renderer hidden before the fade stays hidden";

    layer->Pop(true);
    EXPECT_EQ(fade->image->color.a, 1);
    // The swap to the snapshot happens inside Pop, before a frame has run.
    EXPECT_TRUE(Culled(front));
    // The factor falls from 1 to 0.25, and the alpha follows it.
    TransitionTest::Scene::Frame(0.75f);
    EXPECT_FLOAT_EQ(fade->image->color.a, 0.25f);
    TransitionTest::Scene::Frame(0.5f);
    EXPECT_EQ(fade->image->color.a, 0);
    EXPECT_TRUE(layer->culledInHierarchy());
    EXPECT_TRUE(Culled(front)) << "then the layer culls itself";
}

TEST_F(ShaderTransitions, VidaTransitionFadeCombinedReusesItsSnapshotImage) {
    auto fade = Attach<VidaTransitionFadeCombined>();
    // Attach has already led to one initialisation. This second one must find the existing
    // RawImage instead of adding another.
    fade->Initialize(scene.manager);
    EXPECT_EQ(layerObject->GetComponents<Host::RawImage>().size(), 1u);
}

TEST_F(ShaderTransitions, VidaTransitionRippleDrivesOneSharedMaterial) {
    // The label has to exist before Attach, because initialisation hands the material to the
    // graphics it finds then.
    auto* label = scene.ui.Panel("Label", {0, 0, 100, 40}, layerObject);
    label->AddComponent<VidaText>();
    auto ripple = Attach<VidaTransitionRipple>();
    ASSERT_TRUE(ripple->material);
    // The same material object is expected, not an equal copy, so setting _Lerp once reaches the
    // graphics that share it.
    EXPECT_EQ(front->GetComponent<Host::Image>()->material, ripple->material);
    EXPECT_EQ(off->GetComponent<Host::Image>()->material, nullptr) << "inactive graphics keep theirs";
    EXPECT_EQ(label->GetComponent<VidaText>()->material, nullptr) << "text keeps its glyph shader";
    EXPECT_EQ(outside->GetComponent<Host::Image>()->material, nullptr);
    EXPECT_EQ(ripple->material->GetInt("_Count"), 3);
    EXPECT_EQ(ripple->material->GetVector("_Ripple"), Host::Vector4(400, 300, 0, 0));

    layer->Pop(false);
    TransitionTest::Scene::Frame(0.1f);
    // _Lerp runs against the transition factor: 1 when fully out, 0 when fully in. One 0.1 second
    // frame is enough here, although the out-duration is a second, because this pop is not
    // animated.
    EXPECT_FLOAT_EQ(ripple->material->GetFloat("_Lerp"), 1);
    layer->Push(true, false); // before any touch: the centre stays
    EXPECT_EQ(ripple->material->GetVector("_Ripple"), Host::Vector4(400, 300, 0, 0));
    EXPECT_FLOAT_EQ(ripple->material->GetFloat("_Lerp"), 1);
    TransitionTest::Scene::Frame(0.25f);
    EXPECT_FLOAT_EQ(ripple->material->GetFloat("_Lerp"), 0.75f);
    TransitionTest::Scene::Frame(1);
    EXPECT_FLOAT_EQ(ripple->material->GetFloat("_Lerp"), 0);

    // The touch is only queued here; the short frame that follows delivers it before Pop reads the
    // ripple's centre.
    Host::Input::QueueTouch(0, Host::TouchPhase::Began, {120, 80});
    TransitionTest::Scene::Frame(0.01f);
    layer->Pop(true);
    EXPECT_EQ(ripple->material->GetVector("_Ripple"), Host::Vector4(120, 80, 0, 0));
    EXPECT_FLOAT_EQ(ripple->material->GetFloat("_Lerp"), 0);
    // 0.25 of the one-second way out leaves the factor at 0.75, so _Lerp is 1 - 0.75 = 0.25.
    TransitionTest::Scene::Frame(0.25f);
    EXPECT_FLOAT_EQ(ripple->material->GetFloat("_Lerp"), 0.25f);
    TransitionTest::Scene::Frame(1);
    EXPECT_FLOAT_EQ(ripple->material->GetFloat("_Lerp"), 1);
    EXPECT_TRUE(layer->culledInHierarchy());
}

TEST_F(ShaderTransitions, VidaTransitionRippleReachesTheGraphicsOfALayerInactiveAtInitialisation) {
    auto ripple = Attach<VidaTransitionRipple>();
    // Front is now inactive only through its layer, while Off is inactive by its own flag. The
    // test tells these two apart: the first must still get the material, the second must not.
    layerObject->SetActive(false); // a hidden page when the transitions are initialised
    ripple->Initialize(scene.manager);
    ASSERT_TRUE(ripple->material);
    EXPECT_EQ(front->GetComponent<Host::Image>()->material, ripple->material);
    EXPECT_EQ(off->GetComponent<Host::Image>()->material, nullptr)
        << "hidden inside the layer: keeps its own";
}

} // namespace
