// The toolkit gallery driven as a developer tries it: each page opened from the page list and
// compared with its golden picture, then the dropdown, the quad slider, the marquee and the scrubbed
// view worked with scripted touches, one and two fingers.
#include "E2eApp.h"

#include "app/screens/gallery/GalleryManager.h"
#include "host/Format.h"
#include "host/Scene.h"
#include "host/input/Input.h"
#include "host/render/GoldenImage.h"
#include "services/text/TextGraphic.h"
#include "ui/controls/list/ValueItem.h"
#include "ui/core/notifications/Notification.h"
#include "ui/core/notifications/NotificationLayer.h"
#include "ui/core/transitions/VidaTransitionFadeCombined.h"
#include "ui/core/transitions/VidaTransitionRipple.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

namespace {

using Host::TouchPhase;

// Drives the gallery scene for one test. The constructor loads the scene and finds its
// GalleryManager, Open goes from the page list to a page, and Point, Fingers and Readout turn
// scene objects into touches and read back what the page reports. A test has to Open a page before
// working its controls, and the flow name given to the constructor differs per test.
struct Gallery {
    E2e::App app;
    GalleryManager* gallery = nullptr;

    // The first frames run before the lookup, which leaves gallery null when the scene holds no
    // GalleryManager. A constructor cannot use a fatal gtest assertion, so the pages test checks
    // the pointer itself.
    explicit Gallery(const std::string& flow) : app(flow, Launch()) {
        app.Frames(3);
        gallery = Host::Scene::Active().FindObjectOfType<GalleryManager>();
    }
    static E2e::Launch Launch() {
        E2e::Launch launch;
        launch.scene = "scenes/Gallery.json";
        return launch;
    }
    // Taps the page list's entry of that page and lets its transition finish.
    bool Open(const std::string& page) {
        // Walks the list's item and view pairs, passing over an item that has no view, since there
        // would be nothing to tap.
        for (const auto& [item, view] : gallery->pageList->Links())
            if (item->identifier() == page && view) {
                app.Tap(view->sceneObject(), page);
                app.Seconds(0.5f);
                return true;
            }
        // ASSERT macros do not compile in a function that returns bool, so the failure is recorded
        // here and the callers stop the test by asserting on the result.
        ADD_FAILURE() << "no entry for page " << page;
        return false;
    }
    // An unset text reads as empty, so a comparison with the expected report fails with a message
    // instead of dereferencing null.
    std::string Readout(const Host::Ref<Services::Text::TextGraphic>& text) const {
        return text ? text->text : "";
    }
    // The second argument is a fraction of the object's rectangle, (0, 0) at the lower left and
    // (1, 1) at the upper right. The result is dereferenced directly, so the object must have a
    // point on the screen.
    Host::Vector2 Point(const Host::SceneObject* object, Host::Vector2 at = {0.5f, 0.5f}) const {
        return *E2e::App::ScreenPoint(object, at);
    }
    // Queues both touches before running a single frame, so the two fingers change phase in the
    // same frame.
    void Fingers(Host::Vector2 a, Host::Vector2 b, TouchPhase phase) {
        Host::Input::QueueTouch(0, phase, a);
        Host::Input::QueueTouch(1, phase, b);
        app.Frames(1);
    }
};

TEST(GalleryFlow, EveryPageOpensFromTheListAndMatchesItsPicture) {
    Gallery g("gallery-pages");
    ASSERT_TRUE(g.app.loaded());
    ASSERT_NE(g.gallery, nullptr);
    // Pins the number of pages: a new page needs this count raised, and the loop below then also
    // looks for a golden picture of it.
    ASSERT_EQ(g.gallery->pages.size(), 8u);
    if (g.app.Shot("home")) {
        EXPECT_TRUE(MatchesGoldenIn("e2e/GalleryFlowTestFiles", *g.app.lastShot(), "Home"));
    }
    for (const auto& page : g.gallery->pages) {
        const std::string name = page->sceneObject()->name();
        ASSERT_TRUE(g.Open(name));
        EXPECT_EQ(page->state(), Halcyra::UI::UILayer::State::Pushed) << name;
        if (g.app.Shot(name)) {
            std::string file = name;
            // Golden file names drop the spaces of the page name, so "Quad slider" is compared
            // with "Quadslider".
            std::erase(file, ' ');
            EXPECT_TRUE(MatchesGoldenIn("e2e/GalleryFlowTestFiles", *g.app.lastShot(), file)) << name;
        }
        // The back key returns to the list.
        g.app.Back();
        // The list has to be back before the next turn of the loop, because Open taps an entry in
        // it.
        g.app.Seconds(0.5f);
        EXPECT_EQ(page->state(), Halcyra::UI::UILayer::State::Popped) << name;
        EXPECT_EQ(g.gallery->home->state(), Halcyra::UI::UILayer::State::Pushed) << name;
    }
}

TEST(GalleryFlow, OpenTheDropdownAndPickTheThirdEntry) {
    Gallery g("gallery-dropdown");
    ASSERT_TRUE(g.Open("Dropdown"));
    auto* dropdown = g.gallery->dropdown.get();
    ASSERT_NE(dropdown->selectionView(), nullptr);
    g.app.Shot("closed");
    g.app.Tap(dropdown->selectionView()->sceneObject(), "the selection row");
    ASSERT_TRUE(dropdown->open());
    g.app.Shot("open");
    // Index 2 is the third entry, counting from zero. Its view is looked up after the dropdown has
    // opened, as the tap needs a view to land on.
    auto* third = dropdown->LinkedView((*dropdown)[2].get());
    ASSERT_NE(third, nullptr);
    g.app.Tap(third->sceneObject(), "the third entry");
    auto* row = dynamic_cast<Halcyra::UI::List::ValueView*>(dropdown->selectionView());
    ASSERT_NE(row, nullptr);
    EXPECT_EQ(row->value()->text, "Both models");
    EXPECT_EQ(g.Readout(g.gallery->dropdownReadout), "Chosen: Both models");
    g.app.Shot("third-picked");
    // Taps the same row that opened the list. The open state is not checked between the pick and
    // this tap, only after it.
    g.app.Tap(dropdown->selectionView()->sceneObject(), "the selection row");
    EXPECT_FALSE(dropdown->open());
    g.app.Shot("closed-again");
}

TEST(GalleryFlow, DragEachEdgeOfTheQuadSliderAndReadTheFourValues) {
    Gallery g("gallery-quad-slider");
    ASSERT_TRUE(g.Open("Quad slider"));
    auto* slider = g.gallery->quadSlider.get();
    const Host::SceneObject* quad = slider->sceneObject();
    // Each edge half of its 120-pixel travel inward: the middle of each range.
    const Host::Vector2 left = g.Point(quad, {0, 0.5f}) + Host::Vector2(2, 0);
    // Starts 2 pixels inside the edge so that the press lands on the quad, then moves 60 of the
    // 120 pixels, which is half the travel.
    g.app.Drag(left, left + Host::Vector2(60, 0));
    const Host::Vector2 right = g.Point(quad, {1, 0.5f}) - Host::Vector2(2, 0);
    g.app.Drag(right, right - Host::Vector2(60, 0));
    const Host::Vector2 top = g.Point(quad, {0.5f, 1}) - Host::Vector2(0, 2);
    g.app.Drag(top, top - Host::Vector2(0, 60));
    const Host::Vector2 bottom = g.Point(quad, {0.5f, 0}) + Host::Vector2(0, 2);
    g.app.Drag(bottom, bottom + Host::Vector2(0, 60));
    // The ranges differ between the edges: half the travel gives 0.5 on the left and right, 5 on
    // the top and 0 on the bottom.
    EXPECT_NEAR(slider->leftSliderValue(), 0.5f, 0.02f);
    EXPECT_NEAR(slider->rightSliderValue(), 0.5f, 0.02f);
    EXPECT_NEAR(slider->topSliderValue(), 5, 0.2f);
    EXPECT_NEAR(slider->bottomSliderValue(), 0, 0.2f);
    // The expected text is built from the slider's actual values, so this checks the readout's
    // format and that it is up to date, without depending on the drag's tolerance.
    EXPECT_EQ(g.Readout(g.gallery->quadReadout),
              Host::Format("left {0:0.00}  right {1:0.00}  top {2:0.00}  bottom {3:0.00}",
                           slider->leftSliderValue(), slider->rightSliderValue(), slider->topSliderValue(),
                           slider->bottomSliderValue()));
    g.app.Shot("four-edges-dragged");
}

TEST(GalleryFlow, DragAMarqueeAndReadItsRect) {
    Gallery g("gallery-marquee");
    ASSERT_TRUE(g.Open("Marquee"));
    // Drags from the upper right to the lower left, so min and max come out right only if the
    // marquee sorts the two corners: the finger ends at min.
    g.app.Drag({350, 620}, {150, 380});
    auto* marquee = g.gallery->marquee.get();
    EXPECT_EQ(marquee->min(), Host::Vector2(150, 380));
    EXPECT_EQ(marquee->max(), Host::Vector2(350, 620));
    EXPECT_EQ(g.Readout(g.gallery->marqueeReadout), "min (150, 380)  max (350, 620)");
    // The rectangle covers exactly the dragged span on screen.
    EXPECT_NEAR(g.Point(marquee->sceneObject(), {0, 0}).x, 150, 0.5f);
    EXPECT_NEAR(g.Point(marquee->sceneObject(), {1, 1}).y, 620, 0.5f);
    g.app.Shot("marquee");
}

TEST(GalleryFlow, PanPinchAndTwistTheScrubbedView) {
    Gallery g("gallery-scrub");
    ASSERT_TRUE(g.Open("Scrubbed view"));
    Host::Camera* camera = g.gallery->scrubCamera.get();
    ASSERT_FLOAT_EQ(camera->orthographicSize, 8);
    const Host::Vector3 start = camera->transform()->position();
    // A purely horizontal drag, 60 pixels to the right, so x has to change while z stays put.
    g.app.Drag({270, 480}, {330, 480});
    const Host::Vector3 panned = camera->transform()->position();
    EXPECT_LT(panned.x, start.x - 0.1f) << "the view follows the finger: the camera moves the other way";
    EXPECT_NEAR(panned.z, start.z, 1e-3f);
    g.app.Shot("panned");

    // Two fingers spread by 40 pixels: 5 sizes in.
    g.Fingers({200, 480}, {340, 480}, TouchPhase::Began);
    // Only the second finger moves; the first stays at (200, 480). The distance grows from 140 to
    // 180 pixels and the size falls from 8 to 3, which is 8 pixels for each unit.
    Host::Input::QueueTouch(1, TouchPhase::Moved, {380, 480});
    g.app.Frames(1);
    EXPECT_FLOAT_EQ(camera->orthographicSize, 3);
    g.Fingers({200, 480}, {380, 480}, TouchPhase::Ended);
    // One more frame without new touches separates the end of the pinch from the start of the
    // twist.
    g.app.Frames(1);
    g.app.Shot("pinched");

    // A twist at constant distance: (84, 112) off the first finger is 53.13 degrees round.
    g.Fingers({200, 480}, {340, 480}, TouchPhase::Began);
    // The offset (84, 112) is 140 pixels long, the same as at the start, so the size must stay at
    // 3 and only the angle changes.
    Host::Input::QueueTouch(1, TouchPhase::Moved, {284, 592});
    g.app.Frames(1);
    EXPECT_FLOAT_EQ(camera->orthographicSize, 3);
    const Host::Vector3 up = camera->transform()->up();
    // The angle is measured in the x-z plane from the z axis, so an up vector along +z counts as 0
    // degrees; 57.29578 turns radians into degrees.
    EXPECT_NEAR(std::atan2(up.x, up.z) * 57.29578f, 53.13f, 0.05f);
    g.Fingers({200, 480}, {284, 592}, TouchPhase::Ended);
    g.app.Frames(2);
    EXPECT_EQ(g.Readout(g.gallery->scrubReadout), "size 3.00  turned 53.1 degrees");
    g.app.Shot("twisted");
}

} // namespace

namespace {

// Gives the largest difference of the red, green and blue channels on a 0 to 255 scale, rounded;
// alpha is ignored. Channels of 0.50 and 0.40 differ by 25.5, which gives 26.
int Difference(const Host::Color& a, const Host::Color& b) {
    return int(255 * std::max({std::abs(a.r - b.r), std::abs(a.g - b.g), std::abs(a.b - b.b)}) + 0.5f);
}

// Half-way in, only the snapshot draws, and where the card's two squares overlap the picture shows
// the front one as faded as where it stands alone: the back one never shows through.
void ExpectOnePictureFading(Gallery& g, const std::string& card, const std::optional<Host::Bitmap>& before,
                            bool shot) {
    // A failed ASSERT leaves only this helper, and the caller's loop still goes on to close the
    // card and try the next kind.
    auto* fade = dynamic_cast<Halcyra::UI::VidaTransitionFadeCombined*>(
        g.app.Find(card)->GetComponent<Halcyra::UI::UILayer>()->transition.get());
    ASSERT_NE(fade, nullptr);
    ASSERT_TRUE(fade->image);
    const float alpha = fade->image->color.a;
    EXPECT_GT(alpha, 0.05f);
    EXPECT_LT(alpha, 0.95f);
    const Host::SceneObject* front = g.app.Find(card + "/Front square");
    ASSERT_NE(front, nullptr);
    // While the snapshot stands in for the card, the card's own graphics are culled and the
    // transition's renderer is the one that draws.
    EXPECT_TRUE(front->GetComponent<Host::CanvasRenderer>()->cull);
    EXPECT_FALSE(fade->canvasRenderer->cull);
    // The state checks above need no picture; the pixel checks below need both the shot and the
    // picture from before the tap.
    if (!shot || !before) return;
    EXPECT_TRUE(MatchesGoldenIn("e2e/GalleryFlowTestFiles", *g.app.lastShot(), "SnapshotFadeComingIn"));
    // The front square spans (-30, -250) to (150, -70) on the card, the back one (-150, -220) to (30, -40).
    auto pixel = [&](const Host::Bitmap& picture, Host::Vector2 at) {
        const Host::Vector2 p = g.Point(front, at);
        // Screen y runs upwards while picture rows count from the top, so y = 0 reads the last
        // row.
        return picture.GetPixel(int(p.x), picture.height - 1 - int(p.y));
    };
    // Fractions of the 180-unit front square. The first is (0, -150) on the card, inside both
    // squares; the second is (120, -200), to the right of the back square's edge at 30.
    const Host::Vector2 overlap{30.0f / 180, 100.0f / 180}, alone{150.0f / 180, 50.0f / 180};
    const Host::Bitmap& mid = *g.app.lastShot();
    EXPECT_LE(Difference(pixel(mid, overlap), pixel(mid, alone)), 6) << "the back square shows through";
    // Guards the check above, which would also pass if neither square had been drawn and both
    // points showed the same background.
    EXPECT_GT(Difference(pixel(mid, alone), pixel(*before, alone)), 20) << "the picture shows";
    g.app.Seconds(0.5f);
    const std::optional<Host::Bitmap> shown = g.app.Picture();
    ASSERT_TRUE(shown);
    EXPECT_GT(Difference(pixel(mid, alone), pixel(*shown, alone)), 10) << "the picture is still fading";
    EXPECT_FALSE(front->GetComponent<Host::CanvasRenderer>()->cull) << "the card draws itself again";
}

// Half-way in, the card's graphics draw with the one ripple material, its ring part-way out.
void ExpectARipple(Gallery& g, const std::string& card, bool shot) {
    auto* ripple = dynamic_cast<Halcyra::UI::VidaTransitionRipple*>(
        g.app.Find(card)->GetComponent<Halcyra::UI::UILayer>()->transition.get());
    ASSERT_NE(ripple, nullptr);
    ASSERT_TRUE(ripple->material);
    // Compares the material object itself, so the card's image must use the very material whose
    // _Lerp is read below.
    EXPECT_EQ(g.app.Find(card)->GetComponent<Host::Image>()->material, ripple->material);
    const float lerp = ripple->material->GetFloat("_Lerp");
    EXPECT_GT(lerp, 0.05f);
    EXPECT_LT(lerp, 0.95f);
    if (shot) {
        EXPECT_TRUE(MatchesGoldenIn("e2e/GalleryFlowTestFiles", *g.app.lastShot(), "RippleComingIn"));
    }
}

TEST(GalleryFlow, EachPriorityShowsABannerAndEachTransitionShowsItsCard) {
    Gallery g("gallery-notifications");
    ASSERT_TRUE(g.Open("Notifications"));
    NotificationLayer* banners = g.gallery->notifications.get();
    ASSERT_NE(banners, nullptr);
    // Most urgent first: tapped from the lowest priority up, each one pre-empts the one before.
    for (const char* kind : {"Status", "Tip", "Warning", "Immediate"}) {
        g.app.Tap(std::string("Canvas/Notifications/") + kind);
        g.app.Seconds(0.5f);
        ASSERT_NE(banners->current(), nullptr) << kind;
        // Searching backwards from position 0 can match only at the start, so this asks that the
        // banner's text begins with its kind.
        EXPECT_EQ(banners->current()->GetComponentInChildren<Halcyra::UI::VidaText>()->text.rfind(kind, 0),
                  0u)
            << kind;
        g.app.Shot(kind);
    }
    g.app.Back();
    g.app.Seconds(0.5f);

    ASSERT_TRUE(g.Open("Transitions"));
    g.app.Drawn(true); // the snapshot fade renders its card into textures as it starts
    for (const std::string kind :
         {"Fade", "Fade single", "Match parent", "Scale", "Slide", "Immediate", "Snapshot fade", "Ripple"}) {
        const std::string card = "Canvas/Transitions/" + kind + " card";
        auto* layer = g.app.Find(card)->GetComponent<Halcyra::UI::UILayer>();
        // Taken before the tap, so it shows the page without the card, for the fade's comparison.
        const std::optional<Host::Bitmap> before = g.app.Picture();
        g.app.Tap("Canvas/Transitions/" + kind);
        // Two frames are enough to start a timed transition but not to finish it; the fade and
        // ripple checks rely on catching it part-way.
        g.app.Frames(2);
        const bool shot = g.app.Shot(kind + "-coming-in");
        if (kind == "Snapshot fade") ExpectOnePictureFading(g, card, before, shot);
        if (kind == "Ripple") ExpectARipple(g, card, shot);
        using State = Halcyra::UI::UILayer::State;
        // Waits for the card to be fully in before the closing tap, and returns as soon as it is,
        // with 1.5 seconds as the limit.
        EXPECT_TRUE(g.app.Until([&] { return layer->state() == State::Pushed; }, 1.5f)) << kind;
        // A tap on the card closes it.
        g.app.Tap(card);
        EXPECT_TRUE(g.app.Until([&] { return layer->state() == State::Popped; }, 1.5f)) << kind;
    }
}

} // namespace

namespace {

TEST(GalleryFlow, TheButtonsPageReportsWhatEachControlDid) {
    Gallery g("gallery-buttons");
    ASSERT_TRUE(g.Open("Buttons"));
    struct Step {
        const char* control;
        const char* report;
    };
    // The order matters for the two Switch steps: the first tap turns it on and the second turns
    // the same switch off again.
    for (const Step& step : {Step{"Button", "Button released"}, Step{"Clutch", "Clutch let go"},
                             Step{"DualButton", "Dual button pressed"}, Step{"Switch", "Switch on"},
                             Step{"Switch", "Switch off"}}) {
        g.app.Tap(std::string("Canvas/Buttons/") + step.control);
        EXPECT_EQ(g.Readout(g.gallery->buttonsReadout), step.report) << step.control;
    }
    g.app.Press("Canvas/Buttons/DualButton");
    // The press lasts 1.5 seconds, so it counts as a hold where the short tap above reported "Dual
    // button pressed". The report is read after the release, which must not replace it.
    g.app.Seconds(1.5f);
    g.app.Release();
    EXPECT_EQ(g.Readout(g.gallery->buttonsReadout), "Dual button held");
    g.app.Shot("held");
}

} // namespace
