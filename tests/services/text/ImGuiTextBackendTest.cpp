/*
 * Checks the text backend behind the immediate-mode GUI without a GPU: how styles measure, how
 * labels become draw passes, how they are clipped, and how colour markup turns into coloured
 * glyphs. The fixture makes a counting renderer active and installs the backend. Labels then wait
 * in the backend's queue until a frame or a direct Flush hands them to that renderer, whose
 * records the tests read. The markup test needs neither and works on the parser and the layout
 * alone.
 */
#include "services/text/ImGuiTextBackend.h"

#include "host/Loop.h"
#include "host/Screen.h"
#include "host/render/RenderPipeline.h"
#include "host/render/Renderer.h"
#include "host/ui/Canvas.h"
#include "host/ui/CanvasDraw.h"
#include "host/ui/Graphic.h"
#include "services/text/FontRegistry.h"
#include "services/text/RichText.h"
#include "services/text/TextLayout.h"

#include <gtest/gtest.h>

using namespace Services::Text;
namespace Gui = Host::Gui;

namespace {

// Counts the passes and draws it is given, and keeps the vertex colours of the last pass.
class CountingRenderer : public Host::NullRenderer {
public:
    std::vector<int> drawsPerPass;
    std::vector<Host::Color> lastColors;
    // The colours are cleared for each pass, so after a whole frame they belong to the GUI alone
    // and not to the canvas drawn before it. The pass counts keep growing for the life of the
    // fixture, so a test that draws twice has to compare against an earlier size.
    void Execute(const Host::RenderPass& pass) override {
        NullRenderer::Execute(pass);
        drawsPerPass.push_back(int(pass.draws.size()));
        lastColors.clear();
        for (auto& d : pass.draws)
            lastColors.insert(lastColors.end(), d.mesh->colors().begin(), d.mesh->colors().end());
    }
};

Gui::GUIStyle Consola(int size = 16, bool wrap = false) {
    Gui::GUIStyle style;
    style.font = "CONSOLA";
    style.fontSize = size;
    style.wordWrap = wrap;
    style.textColor = {0.5f, 0.5f, 0.5f, 1};
    return style;
}

class ImGuiTextBackendTest : public ::testing::Test {
protected:
    void SetUp() override {
        Host::Screen::width = 320;
        Host::Screen::height = 200;
        Host::Renderer::SetActive(&renderer);
        backend = ImGuiTextBackend::Install();
    }
    // The backend goes first and the renderer is deactivated after it. The renderer is a member of
    // the fixture, so leaving it active would leave a dangling pointer once the test object is
    // destroyed.
    void TearDown() override {
        ImGuiTextBackend::Uninstall();
        Host::Renderer::SetActive(nullptr);
    }
    CountingRenderer renderer;
    std::shared_ptr<ImGuiTextBackend> backend;
};

TEST_F(ImGuiTextBackendTest, MeasuresWithTheFontsLines) {
    TextSettings consola;
    consola.font = FontRegistry::Get("CONSOLA");
    consola.fontSize = 16;
    // One line's height from the text engine is the unit for the checks below: the GUI style must
    // agree with the engine, or labels placed by CalcHeight would overlap or drift apart.
    const float line = PreferredHeight("Hydrogen", consola);
    Gui::GUIStyle style = Consola();
    EXPECT_FLOAT_EQ(style.CalcHeight("Hydrogen", 300), line);
    EXPECT_FLOAT_EQ(style.CalcHeight("one\ntwo", 300), PreferredHeight("one\ntwo", consola));
    // Markup takes no room.
    EXPECT_FLOAT_EQ(style.CalcHeight("<color=red>Error: </color>" + std::string(30, 'x'), 300),
                    style.CalcHeight("Error: " + std::string(30, 'x'), 300));
    // Wrapping at the width: 40 characters of a 16 px monospaced font need more than 300 px.
    std::string words = "aaaa bbbb cccc dddd eeee ffff gggg hhhh";
    // With wrapping off the height stays at one line, even though the words are wider than the 300
    // given.
    EXPECT_FLOAT_EQ(style.CalcHeight(words, 300), line);
    style.wordWrap = true;
    // The factor 1.9 asks for at least two lines while leaving room for a second line that adds
    // slightly less than a full line height.
    EXPECT_GT(style.CalcHeight(words, 300), 1.9f * line);
    // The default size and font.
    Gui::GUIStyle plain;
    TextSettings noto;
    noto.font = FontRegistry::Default();
    noto.fontSize = ImGuiTextBackend::kDefaultFontSize;
    EXPECT_FLOAT_EQ(plain.CalcHeight("Hydrogen", 300), PreferredHeight("Hydrogen", noto));
}

TEST_F(ImGuiTextBackendTest, AGuiPassDrawsItsLabelsInOnePassAfterTheCanvases) {
    // A canvas with one image, so the frame has an overlay pass before the GUI.
    auto* canvasObject = Host::SceneObject::Create("Canvas", nullptr, true);
    canvasObject->AddComponent<Host::Canvas>();
    Host::SceneObject::Create("Image", canvasObject, true)->AddComponent<Host::Image>();
    struct Labels : Host::Component {
        void OnGUI() override {
            Gui::Label({10, 0, 300, 40}, "<color=red>Error:</color> first", Consola());
            Gui::Label({10, 40, 300, 40}, "second", Consola());
        }
    };
    Host::SceneObject::Create("Labels")->AddComponent<Labels>();
    Host::RenderPipeline::Install();
    Host::CanvasDraw::Install();
    Host::Loop::RunFrame(1.0f / 60);

    ASSERT_EQ(renderer.drawsPerPass.size(), 2u); // the canvas, then the GUI
    EXPECT_EQ(renderer.drawsPerPass[1], 1);      // one atlas page
    EXPECT_EQ(backend->pendingLabels(), 0u);
    // "Error:" in red, the rest in the style's grey (glyph edges cut to the rect add corners).
    int red = 0, grey = 0;
    for (const Host::Color& c : renderer.lastColors) {
        red += c == Host::Color{1, 0, 0, 1};
        grey += c == Host::Color{0.5f, 0.5f, 0.5f, 1};
    }
    // Four corners a glyph: the six characters of "Error:" give at least 24 red vertices. "first"
    // and "second" give 5 + 6 = 11 glyphs, so at least 44 grey ones. The space between the words
    // has no quad and is not counted.
    EXPECT_GE(red, 6 * 4);
    EXPECT_GE(grey, (5 + 6) * 4);
    // Red and grey together must account for the whole pass, so a blended or default colour on a
    // vertex made by clipping would fail here.
    EXPECT_EQ(red + grey, int(renderer.lastColors.size()));
}

TEST_F(ImGuiTextBackendTest, LabelsAreCutToTheirRect) {
    // The rect is only 12 high for a 16 pixel font and 30 wide for a long text, so the glyphs have
    // to be cut vertically as well as at the right.
    Gui::Label({10, 20, 30, 12}, "a long label that does not fit", Consola(16));
    Host::Renderer::Active().BeginFrame(320, 200);
    backend->Flush();
    const auto& batches = backend->lastBatches();
    ASSERT_EQ(batches.size(), 1u);
    // Screen pixels from the bottom-left: the rect spans x 10..40, y 200-32..200-20.
    EXPECT_GE(batches[0].bounds.xMin(), 10);
    EXPECT_LE(batches[0].bounds.xMax(), 40);
    EXPECT_GE(batches[0].bounds.yMin(), 168);
    EXPECT_LE(batches[0].bounds.yMax(), 180);
    // Outside a frame nothing is drawn, and the queue still empties.
    Host::Renderer::Active().EndFrame();
    // The count is taken after EndFrame, so an unchanged size proves that the second Flush
    // executed no pass.
    size_t passes = renderer.drawsPerPass.size();
    Gui::Label({0, 0, 100, 20}, "x", Consola());
    backend->Flush();
    EXPECT_EQ(renderer.drawsPerPass.size(), passes);
    EXPECT_EQ(backend->pendingLabels(), 0u);
}

TEST_F(ImGuiTextBackendTest, UninstallRestoresTheRecorder) {
    // The null recorder is what shows that the backend has taken over. TearDown uninstalls once
    // more after this test, so a repeated Uninstall has to work.
    EXPECT_EQ(Gui::CurrentRecorder(), nullptr);
    ImGuiTextBackend::Uninstall();
    EXPECT_NE(Gui::CurrentRecorder(), nullptr);
}

TEST(ImGuiRichText, ColourTagsBecomeSpans) {
    struct Row {
        const char* markup;
        const char* text;
        std::vector<std::pair<int, int>> spans;
    };
    // Spans are half-open byte ranges in the stripped text. In the third row green covers b (1,2),
    // blue covers c (2,3), and green resumes for d (3,4) once blue closes. A colour that is not
    // known loses its tags but gives no span, tags other than color stay as text, and an unclosed
    // tag runs to the end: 9 + 4 = 13.
    const Row rows[] = {
        {"plain", "plain", {}},
        {"<color=red>Error: </color>disk", "Error: disk", {{0, 7}}},
        {"a<color=#00ff0080>b<color=blue>c</color>d</color>e", "abcde", {{1, 2}, {2, 3}, {3, 4}}},
        {"<color=nonsense>kept</color> <b>", "kept <b>", {}},
        {"unclosed <color=\"yellow\">rest", "unclosed rest", {{9, 13}}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.markup);
        RichText rich = ParseColorMarkup(row.markup);
        EXPECT_EQ(rich.text, row.text);
        EXPECT_EQ(rich.text, Host::Gui::StripMarkup(row.markup)); // measured as drawn
        ASSERT_EQ(rich.spans.size(), row.spans.size());
        for (size_t i = 0; i < row.spans.size(); ++i) {
            EXPECT_EQ(rich.spans[i].begin, row.spans[i].first);
            EXPECT_EQ(rich.spans[i].end, row.spans[i].second);
        }
    }
    // Glyphs take the colour of the span their source bytes are in.
    RichText rich = ParseColorMarkup("<color=red>Error:</color> disk full");
    TextSettings s;
    s.font = FontRegistry::Get("CONSOLA");
    s.colour = {0.5f, 0.5f, 0.5f, 1};
    TextLayout layout = Layout(rich.text, s, 0, 0);
    // The spans override the layout's own colour only inside their ranges, so the glyphs of "disk
    // full" keep the grey from the settings. The green channel tells the two apart: 0 in red, 0.5
    // in grey.
    ApplyColorSpans(layout, rich.spans);
    ASSERT_EQ(layout.quads.size(), 6u + 4 + 4);
    for (const GlyphQuad& q : layout.quads)
        EXPECT_EQ(q.colour.g, q.cluster < 6 ? 0.0f : 0.5f) << "glyph at byte " << q.cluster;

    auto green = ParseColor("#00ff0080");
    ASSERT_TRUE(green);
    EXPECT_FLOAT_EQ(green->g, 1);
    // The alpha byte 80 in hex is 128, and 128 / 255 is about 0.502, hence the tolerance instead
    // of an exact half.
    EXPECT_NEAR(green->a, 0.5f, 0.01f);
    EXPECT_FLOAT_EQ(ParseColor("aqua")->b, 1);
    EXPECT_FALSE(ParseColor("#12345"));
}

} // namespace
