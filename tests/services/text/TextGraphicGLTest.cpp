/*
 * Draws text components on a canvas with the real GL renderer and judges the pixels. One test
 * compares with a stored picture, one compares two lines within the same frame, and one counts
 * bright pixels. The fixture builds the canvas and installs canvas drawing and the pipeline.
 * AddLine then places 28 pixel high lines at a chosen distance from the top, and the pixel loops
 * rely on exactly those rows.
 */
#include "host/render/GoldenImage.h"
#include "host/render/RenderFixture.h"

#include "host/ui/Canvas.h"
#include "host/ui/CanvasDraw.h"
#include "services/localization/RtlFix.h"
#include "services/text/TextGraphic.h"

#include "LogCapture.h"

#include <gtest/gtest.h>

using namespace Services::Text;
using HostColor = Host::Color;

namespace {

constexpr const char* kGoldens = "services/text/TextGraphicGLTestFiles";

// A 24 x 24 panel picture: dark outline, light 6-pixel border, pale middle.
std::shared_ptr<Host::Sprite> PanelSprite() {
    Host::Bitmap b(24, 24);
    for (int y = 0; y < 24; ++y)
        for (int x = 0; x < 24; ++x) {
            // Distance to the nearest side, counted from 0 on the outermost pixel: x = 0 and x =
            // 23 both give 0. The outline is therefore one pixel, the border takes distances 1 to
            // 5, and the middle starts at 6.
            int edge = std::min(std::min(x, 23 - x), std::min(y, 23 - y));
            b.SetPixel(x, y,
                       edge < 1   ? HostColor{0.15f, 0.2f, 0.35f, 1}
                       : edge < 6 ? HostColor{0.55f, 0.7f, 0.95f, 1}
                                  : HostColor{0.96f, 0.97f, 1, 1});
        }
    // The slice borders of 6 match the outline and border together, so stretching the panel
    // enlarges only the pale middle and the straight edges, not the corners.
    return Host::Sprite::Create(std::make_shared<Host::Texture2D>(std::move(b), false), {}, {6, 6, 6, 6});
}

class TextGraphicGLTest : public RenderGLFixture {
protected:
    void SetUp() override {
        RenderGLFixture::SetUp();
        Host::Screen::width = 192;
        Host::Screen::height = 112;
        Host::CanvasDraw::Install();
        Host::RenderPipeline::Install();
        canvasObject = Host::SceneObject::Create("Canvas", nullptr, true);
        canvasObject->AddComponent<Host::Canvas>();
    }
    // A child stretched over `parent` with the insets left, bottom, right, top.
    static Host::SceneObject* Stretched(const char* name, Host::SceneObject* parent, Host::Vector4 insets) {
        auto* o = Host::SceneObject::Create(name, parent, true);
        auto* rt = static_cast<Host::RectTransform*>(o->transform());
        rt->setAnchorMin({0, 0});
        rt->setAnchorMax({1, 1});
        rt->setOffsetMin({insets.x, insets.y});
        // The upper-right corner has to move left and down to leave a margin, so the right and top
        // insets are negated.
        rt->setOffsetMax({-insets.z, -insets.w});
        return o;
    }
    TextGraphic* AddLine(Host::SceneObject* parent, const char* name, std::string text, float top) {
        auto* line = Stretched(name, parent, {8, 0, 8, 0});
        auto* rt = static_cast<Host::RectTransform*>(line->transform());
        // Raising the lower anchor to the top edge turns the stretched child into a strip: its
        // width still follows the parent, less 16, but its height is now the fixed 28. The pivot
        // at the top makes the anchored position the distance of the strip's upper edge. On the
        // 100 high panel, tops of 8, 38 and 68 end at 36, 66 and 96.
        rt->setAnchorMin({0, 1});
        rt->setPivot({0.5f, 1});
        rt->setSizeDelta({-16, 28});
        rt->setAnchoredPosition({0, -top});
        auto* graphic = line->AddComponent<TextGraphic>();
        graphic->SetText(std::move(text));
        graphic->fontSize = 18;
        graphic->alignment = TextAnchor::MiddleCenter;
        graphic->color = {0.1f, 0.12f, 0.2f, 1};
        return graphic;
    }
    Host::SceneObject* canvasObject = nullptr;
};

// Hydrogen in three scripts on a nine-sliced panel; the Arabic line joined and right to left.
TEST_F(TextGraphicGLTest, NineSlicedPanelWithThreeScripts) {
    auto* panel = Stretched("Panel", canvasObject, {6, 6, 6, 6});
    auto* image = panel->AddComponent<Host::Image>();
    image->sprite = PanelSprite();
    image->type = Host::Image::Type::Sliced;
    AddLine(panel, "Latin", "Hydrogen", 8);
    AddLine(panel, "Arabic", "هيدروجين", 38);
    AddLine(panel, "Greek", "Υδρογόνο", 68)->fontStyle = FontStyle::Bold;

    Host::Bitmap frame = Frame();
    EXPECT_TRUE(MatchesGoldenIn(kGoldens, frame, "NineSlicedPanelWithThreeScripts", 48, 0.5));
}

// Text the right-to-left fix put in display order, drawn with visualOrder, looks like the logical
// text drawn by the engine's own reordering; without visualOrder it would come out back to front.
TEST_F(TextGraphicGLTest, FixedTextInVisualOrderMatchesTheEngineReordering) {
    const std::string arabic = "العدد الذري";
    auto* top = AddLine(canvasObject, "Logical", arabic, 10);
    // This line sits 50 pixels below the logical one, the same offset the comparison adds to y.
    auto* bottom = AddLine(canvasObject, "Fixed", Services::Localization::ApplyRightToLeftFix(arabic), 60);
    bottom->visualOrder = true;
    for (auto* t : {top, bottom})
        t->color = {1, 1, 1, 1};

    // Both lines are white, so the red channel alone shows how far a glyph covers a pixel. The
    // mean is taken over the full 28 rows, empty background included, which keeps it small even
    // when the text differs visibly.
    auto difference = [](const Host::Bitmap& frame) {
        // Rows 10..38 against rows 60..88 from the top.
        ImageDelta d;
        long long sum = 0;
        for (int y = 10; y < 38; ++y)
            for (int x = 0; x < frame.width; ++x) {
                HostColor a = frame.GetPixel(x, y), b = frame.GetPixel(x, y + 50);
                int delta = int(std::lround(std::abs(a.r - b.r) * 255));
                d.max = std::max(d.max, delta);
                sum += delta;
            }
        d.mean = double(sum) / (28.0 * frame.width);
        return d;
    };
    ImageDelta same = difference(Frame());
    // Some difference is allowed because the fixed text uses presentation forms, which can be
    // other glyphs of the same shapes.
    EXPECT_LE(same.max, 16);
    EXPECT_LT(same.mean, 0.5);
    // Only the flag changes, not the text, so the next frame must notice it and lay the line out
    // again. The large mean also shows that the comparison can detect reversed text.
    bottom->visualOrder = false;
    ImageDelta reversed = difference(Frame());
    EXPECT_GT(reversed.mean, 5.0);
}

TEST_F(TextGraphicGLTest, AnUnknownFontStillShowsText) {
    TextTests::LogCapture log;
    auto* line = AddLine(canvasObject, "Missing font", "Neon", 40);
    line->font = "NoSuchFont SDF";
    line->color = {1, 1, 1, 1};
    Host::Bitmap frame = Frame();
    int lit = 0;
    for (int y = 40; y < 68; ++y)
        for (int x = 0; x < frame.width; ++x)
            lit += frame.GetPixel(x, y).r > 0.5f;
    // Rows 40 to 67 are the line's own strip, so the bright pixels counted are those of the
    // fallback glyphs.
    EXPECT_GT(lit, 40);
    EXPECT_EQ(log.Errors().size(), 1u);
}

} // namespace
