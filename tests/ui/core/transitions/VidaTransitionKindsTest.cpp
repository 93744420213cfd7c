// What each concrete transition shows at the start, half-way and the end of each direction, on
// unscaled time with the animation time scale at 0.
#include "ui/core/transitions/TransitionTestSupport.h"
#include "ui/core/transitions/VidaTransitionDifferentInAndOut.h"
#include "ui/core/transitions/VidaTransitionFade.h"
#include "ui/core/transitions/VidaTransitionFadeSingle.h"
#include "ui/core/transitions/VidaTransitionImmediate.h"
#include "ui/core/transitions/VidaTransitionMatchParent.h"
#include "ui/core/transitions/VidaTransitionScale.h"
#include "ui/core/transitions/VidaTransitionSlide.h"

#include <gtest/gtest.h>

namespace {

using namespace TransitionTest;
using namespace Halcyra::UI;
using Host::Vector2;
using Host::Vector3;

// Shared base of the fixtures for the single kinds: one image panel at (100, 100), 200 wide and
// 100 high, on an activated scene. The tests start a direction, run frames, and read back the
// colour, scale or position the transition wrote to the panel. Derived fixtures call this SetUp
// first and then create their transition, since initialisation records the panel's current values
// as its resting state.
struct TransitionKinds : ::testing::Test {
    Scene scene;
    Host::SceneObject* panel = scene.ui.ImagePanel("Panel", {100, 100, 200, 100});
    void SetUp() override { scene.ui.Activate(); }
    static Host::Image* ImageOf(Host::SceneObject* o) { return o->GetComponent<Host::Image>(); }
    // Also sets three distinct colour channels, so that a fade writing more than the alpha shows
    // up.
    static void SetAlpha(Host::SceneObject* o, float a) { ImageOf(o)->color = {0.2f, 0.4f, 0.6f, a}; }
};

// ---- fades --------------------------------------------------------------------------------------------

struct TransitionFade : TransitionKinds {
    Host::SceneObject* child = scene.ui.ImagePanel("Child", {0, 0, 50, 50}, panel);
    // Two levels below the panel, so collecting only direct children would miss it.
    Host::SceneObject* hidden = scene.ui.ImagePanel("Hidden", {0, 0, 50, 50}, child);
    std::shared_ptr<VidaTransitionFade> t;
    void SetUp() override {
        TransitionKinds::SetUp();
        // The alphas are set before Make because Initialize stores them as the originals that the
        // fade scales.
        SetAlpha(panel, 0.8f);
        SetAlpha(child, 0.5f);
        SetAlpha(hidden, 1.0f);
        // Inactive before initialisation, to show that the collection does not skip it.
        hidden->SetActive(false);
        t = Make<VidaTransitionFade>(panel, scene.manager, 1, 1);
    }
    // Panel, child, hidden: parent before child, the same order in which the transition stores its
    // original alphas.
    std::vector<float> Alphas() const {
        return {ImageOf(panel)->color.a, ImageOf(child)->color.a, ImageOf(hidden)->color.a};
    }
};

TEST_F(TransitionFade, CollectsEveryGraphicBelowTheOwnerInactiveOnesToo) {
    ASSERT_EQ(t->Graphics.size(), 3u);
    EXPECT_EQ(t->OriginalAlphas, (std::vector<float>{0.8f, 0.5f, 1.0f}));
}

TEST_F(TransitionFade, InFromFullOutThenOut) {
    t->SetFullOut();
    t->TransitionIn();
    EXPECT_EQ(Alphas(), (std::vector<float>{0, 0, 0})) << "from fully out every graphic starts transparent";
    // Half-way, each graphic has half of its own original: 0.8 to 0.4, 0.5 to 0.25, 1 to 0.5.
    Scene::Frame(0.5f);
    EXPECT_EQ(Alphas(), (std::vector<float>{0.4f, 0.25f, 0.5f}));
    Scene::Frame(0.5f);
    // The frame before stopped at exactly 1, which does not end the way in; this extra frame does.
    Scene::Frame(0.1f);
    EXPECT_EQ(Alphas(), (std::vector<float>{0.8f, 0.5f, 1.0f}));
    EXPECT_FALSE(t->running());
    EXPECT_EQ(ImageOf(panel)->color.r, 0.2f) << "colour channels untouched";

    t->TransitionOut();
    EXPECT_EQ(Alphas(), (std::vector<float>{0.8f, 0.5f, 1.0f}));
    // The factor is 0.75, giving 0.8 × 0.75 = 0.6 and likewise 0.375 and 0.75.
    Scene::Frame(0.25f);
    EXPECT_EQ(Alphas(), (std::vector<float>{0.6f, 0.375f, 0.75f}));
    Scene::Frame(1.0f);
    EXPECT_EQ(Alphas(), (std::vector<float>{0, 0, 0}));
}

TEST_F(TransitionFade, InterruptedInKeepsTheCurrentAlphaAndOvershootIsClamped) {
    t->SetFullOut();
    t->TransitionIn();
    Scene::Frame(0.5f);
    t->TransitionOut(); // not from fully in: no jump back to the original alpha
    EXPECT_EQ(Alphas(), (std::vector<float>{0.4f, 0.25f, 0.5f}));

    t->inInterpolator = std::make_shared<Halcyra::BounceInterpolator>();
    t->SetFullOut();
    t->TransitionIn(1.0f);
    // Unclamped, the panel would get about 0.8 × 1.15 = 0.92; it must stop at its original 0.8.
    Scene::Frame(0.1f); // bounce(0.1) is about 1.15
    EXPECT_EQ(Alphas(), (std::vector<float>{0.8f, 0.5f, 1.0f}));
}

TEST_F(TransitionFade, FadeSingleFadesOnlyTheOwnersGraphic) {
    SetAlpha(panel, 0.8f);
    SetAlpha(child, 0.5f);
    // The fixture's own fade stays idle, so changes of alpha in this test come from this
    // transition alone.
    auto single = Make<VidaTransitionFadeSingle>(panel, scene.manager, 1, 1);
    EXPECT_EQ(single->graphic.get(), ImageOf(panel));
    EXPECT_EQ(single->originalAlpha, 0.8f);
    single->SetFullOut();
    single->TransitionIn();
    EXPECT_EQ(ImageOf(panel)->color.a, 0);
    Scene::Frame(0.5f);
    EXPECT_FLOAT_EQ(ImageOf(panel)->color.a, 0.4f);
    // 0.5 + 0.75 passes 1, so the fade ends at the original alpha.
    Scene::Frame(0.75f);
    EXPECT_FLOAT_EQ(ImageOf(panel)->color.a, 0.8f);
    single->TransitionOut();
    // The factor drops to 0.25, and 0.25 × 0.8 = 0.2.
    Scene::Frame(0.75f);
    EXPECT_FLOAT_EQ(ImageOf(panel)->color.a, 0.2f);
    Scene::Frame(0.75f);
    EXPECT_EQ(ImageOf(panel)->color.a, 0);
    // The child keeps its alpha, unlike under VidaTransitionFade, which reaches the graphics below
    // the owner as well.
    EXPECT_EQ(ImageOf(child)->color.a, 0.5f);
}

TEST_F(TransitionFade, FadeSingleWithoutGraphicIsReported) {
    // A plain panel without an Image, unlike the fixture's image panels.
    auto* bare = scene.ui.Panel("Bare", {0, 0, 10, 10});
    auto single = Make<VidaTransitionFadeSingle>(bare, scene.manager);
    EXPECT_EQ(scene.Errors(),
              (std::vector<std::string>{
                  "Halcyra: VidaTransitionFadeSingle.Initialize: Canvas/Bare has no graphic to fade"}));
    single->TransitionIn();
    // From factor 1, two seconds pass the end at once: the transition keeps its time and finishes
    // even with nothing to fade.
    Scene::Frame(2.0f); // runs without touching a graphic
    EXPECT_FALSE(single->running());
}

// ---- scale --------------------------------------------------------------------------------------------

struct TransitionScale : TransitionKinds {
    std::shared_ptr<VidaTransitionScale> t;
    void SetUp() override {
        TransitionKinds::SetUp();
        // Set before Initialize, which takes the current scale as normativeScale, the scale at
        // rest.
        panel->transform()->setLocalScale({1, 1, 1});
        // Not made through Make, so that fromScale and toScale are in place before Initialize. The
        // durations keep their defaults; the values below correspond to one second each way.
        auto s = std::make_shared<VidaTransitionScale>();
        s->fromScale = {0.5f, 0.5f, 1};
        s->toScale = {2, 2, 1};
        t = s;
        t->inInterpolator = std::make_shared<Halcyra::LinearInterpolator>();
        t->outInterpolator = std::make_shared<Halcyra::LinearInterpolator>();
        t->owner = static_cast<Host::RectTransform*>(panel->transform());
        t->Initialize(scene.manager);
    }
    Vector3 ScaleNow() const { return panel->transform()->localScale(); }
};

TEST_F(TransitionScale, InAndOutValues) {
    EXPECT_EQ(t->normativeScale, Vector3(1, 1, 1));
    t->TransitionIn(); // from fully in: still starts at fromScale
    EXPECT_EQ(ScaleNow(), Vector3(0.5f, 0.5f, 1));
    t->SetFullOut();
    t->TransitionIn();
    // Half-way from 0.5 to the normative 1 is 0.75.
    Scene::Frame(0.5f);
    EXPECT_EQ(ScaleNow(), Vector3(0.75f, 0.75f, 1));
    // 0.5 + 0.6 goes past 1, which the way in needs in order to end; the scale still stops at
    // exactly 1.
    Scene::Frame(0.6f);
    EXPECT_EQ(ScaleNow(), Vector3(1, 1, 1));

    t->TransitionOut();
    EXPECT_EQ(ScaleNow(), Vector3(1, 1, 1));
    // The way out runs from the normative scale to toScale, so half-way between 1 and 2 is 1.5.
    Scene::Frame(0.5f);
    EXPECT_EQ(ScaleNow(), Vector3(1.5f, 1.5f, 1));
    Scene::Frame(0.5f);
    EXPECT_EQ(ScaleNow(), Vector3(2, 2, 1));
}

// The scale does not continue from where the way out stood: it jumps from 1.5 to fromScale. The
// factor does carry on, from 0.5 to 0.75, so the next frame shows 0.5 + 0.5 × 0.75 = 0.875.
TEST_F(TransitionScale, InBeginsAtFromScaleWhenInterruptingOutHalfWay) {
    t->TransitionOut();
    Scene::Frame(0.5f);
    EXPECT_EQ(ScaleNow(), Vector3(1.5f, 1.5f, 1));
    t->TransitionIn();
    EXPECT_EQ(ScaleNow(), Vector3(0.5f, 0.5f, 1));
    Scene::Frame(0.25f); // factor 0.75
    EXPECT_EQ(ScaleNow(), Vector3(0.875f, 0.875f, 1));
}

TEST_F(TransitionScale, OvershootingInterpolatorOvershootsTheScale) {
    t->inInterpolator = std::make_shared<Halcyra::BounceInterpolator>();
    t->SetFullOut();
    t->TransitionIn();
    Scene::Frame(0.1f);
    // Asking the interpolator itself keeps the expected value in step with it. The assertion below
    // makes sure that the sample really exceeds 1; otherwise the test would not exercise an
    // overshoot.
    float lerp = Halcyra::BounceInterpolator().Interpolate(0.1f);
    ASSERT_GT(lerp, 1);
    // The scale takes the value unclamped, in contrast to the fade: a lerp of 1.15 would give
    // 1.075, beyond the normative scale.
    EXPECT_FLOAT_EQ(ScaleNow().x, 0.5f + 0.5f * lerp);
}

// ---- slide --------------------------------------------------------------------------------------------

struct TransitionSlide : TransitionKinds {
    // The way out comes first in the parameters, the way in second. Both directions are set before
    // Initialize, which works out the end positions, so they can be read without starting the
    // slide.
    std::shared_ptr<VidaTransitionSlide> SlideWith(VidaTransitionSlide::Out out, VidaTransitionSlide::In in) {
        auto s = std::make_shared<VidaTransitionSlide>();
        s->outDestinationDirection = out;
        s->inOriginDirection = in;
        s->inInterpolator = std::make_shared<Halcyra::LinearInterpolator>();
        s->outInterpolator = std::make_shared<Halcyra::LinearInterpolator>();
        s->owner = static_cast<Host::RectTransform*>(panel->transform());
        s->Initialize(scene.manager);
        return s;
    }
    Vector2 Position() const {
        return static_cast<Host::RectTransform*>(panel->transform())->anchoredPosition();
    }
};

TEST_F(TransitionSlide, EdgePositionsForEachDirection) {
    // Screen 800 x 600; the panel covers pixels (100, 100) to (300, 200).
    const struct {
        // The sign picks the edge on each axis, and 0 leaves that axis at the resting position.
        int h, v;
        Vector2 position;
    } cases[] = {
        {1, 0, {800, 100}},   // its left edge on the right screen edge
        {-1, 0, {-200, 100}}, // its right edge on the left screen edge
        {0, 1, {100, 600}},   {0, -1, {100, -100}}, {1, 1, {800, 600}},
        {0, 0, {100, 100}},   {5, -9, {800, -100}}, // clamped to (1, -1)
    };
    // No slide is started in this loop, so the panel stays at (100, 100) and each new transition
    // measures from the same place.
    for (auto& c : cases) {
        auto s = SlideWith({c.h, c.v}, {c.h, c.v});
        EXPECT_EQ(s->inPosition, Vector2(100, 100));
        EXPECT_EQ(s->inOrigin, c.position) << c.h << "," << c.v;
        EXPECT_EQ(s->outDestination, c.position) << c.h << "," << c.v;
    }
    // Not initialised: only the class's default directions are read, and both are to the left.
    VidaTransitionSlide defaults;
    EXPECT_EQ(defaults.inOriginDirection, VidaTransitionSlide::In(-1, 0));
    EXPECT_EQ(defaults.outDestinationDirection, VidaTransitionSlide::Out(-1, 0));
}

TEST_F(TransitionSlide, InFromTheRightThenOutDownwards) {
    // Out is (0, -1), downwards, and in is (1, 0), from the right; using different axes would
    // expose a mix-up of the two.
    auto s = SlideWith({0, -1}, {1, 0});
    s->SetFullOut();
    s->TransitionIn();
    EXPECT_EQ(Position(), Vector2(800, 100)) << "starts just beyond the right screen edge";
    // Half-way from x = 800 to x = 100 is 450, and y does not move.
    Scene::Frame(0.5f);
    EXPECT_EQ(Position(), Vector2(450, 100));
    Scene::Frame(0.6f);
    EXPECT_EQ(Position(), Vector2(100, 100));
    s->TransitionOut();
    EXPECT_EQ(Position(), Vector2(100, 100));
    // A quarter of the way from y = 100 down to y = -100 is 50.
    Scene::Frame(0.25f);
    EXPECT_EQ(Position(), Vector2(100, 50));
    Scene::Frame(1.0f);
    EXPECT_EQ(Position(), Vector2(100, -100));
}

TEST_F(TransitionSlide, OffsetsAreInCanvasUnits) {
    auto* canvas = scene.ui.canvasObject->GetComponent<Host::Canvas>();
    canvas->scaleFactor = 2;
    // The rect is updated before the slide is initialised, so the edges are measured on the canvas
    // of 400 x 300 units. Working in pixels would put the right edge at 800 instead.
    canvas->UpdateCanvasRect(); // canvas 400 x 300 units; the panel covers pixels (200, 200) to (600, 400)
    auto s = SlideWith({-1, 0}, {1, 0});
    EXPECT_EQ(s->inOrigin, Vector2(400, 100)) << "its left edge on the canvas's right edge";
    // Minus the panel's width of 200 units, although it covers 400 pixels.
    EXPECT_EQ(s->outDestination, Vector2(-200, 100));
}

// ---- timing-only transitions --------------------------------------------------------------------------

TEST_F(TransitionKinds, TransitionImmediateEndsEachDirectionOnTheFirstTick) {
    // Make asks for three seconds each way, but initialisation sets both durations to 0, so a
    // single 1/60 second frame completes a direction.
    auto t = Make<VidaTransitionImmediate>(panel, scene.manager, 3, 3);
    EXPECT_EQ(t->inDurationSeconds, 0);
    EXPECT_EQ(t->outDurationSeconds, 0);
    std::vector<LayerEvent> events;
    t->TransitionEvent += Host::Delegate<LayerEvent>([&](LayerEvent e) { events.push_back(e); });
    t->SetFullOut();
    t->TransitionIn();
    Scene::Frame(1.0f / 60);
    t->TransitionOut();
    Scene::Frame(1.0f / 60);
    EXPECT_EQ(events,
              (std::vector<LayerEvent>{LayerEvent::OnBeginTransitionIn, LayerEvent::OnEndTransitionIn,
                                       LayerEvent::OnBeginTransitionOut, LayerEvent::OnEndTransitionOut}));
}

TEST_F(TransitionKinds, TransitionMatchParentAndDifferentInAndOutOnlyKeepTime) {
    Vector2 before = static_cast<Host::RectTransform*>(panel->transform())->anchoredPosition();
    SetAlpha(panel, 0.7f);
    // A fade initialised on the same panel would visibly change its alpha if it were run, which is
    // what makes the check at the end meaningful.
    auto other = Make<VidaTransitionFade>(panel, scene.manager);
    auto different = Make<VidaTransitionDifferentInAndOut>(panel, scene.manager, 0.5f, 0.5f);
    different->inTransition = other;
    different->outTransition = other;
    auto match = Make<VidaTransitionMatchParent>(panel, scene.manager, 0.5f, 0.5f);
    for (VidaTransitionBase* t :
         {static_cast<VidaTransitionBase*>(different.get()), static_cast<VidaTransitionBase*>(match.get())}) {
        t->TransitionOut();
        // 0.25 of the half-second duration takes the factor from 1 to 0.5; the next frame goes
        // below 0 and ends it.
        Scene::Frame(0.25f);
        EXPECT_FLOAT_EQ(t->transitionFactor, 0.5f);
        Scene::Frame(0.5f);
        EXPECT_FALSE(t->running());
    }
    EXPECT_EQ(ImageOf(panel)->color.a, 0.7f) << "the referenced transitions are not run";
    EXPECT_EQ(static_cast<Host::RectTransform*>(panel->transform())->anchoredPosition(), before);
}

} // namespace
