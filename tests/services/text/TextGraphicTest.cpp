/*
 * Tests the canvas text component without drawing to a screen: its measurements, the glyph mesh it
 * produces, best fit, translated text, batching and creation from a scene file. The fixture makes
 * a canvas with one 200 by 60 text, and the tests change its public fields and read the result
 * back. No update call is needed between the two, so the component has to notice changed fields
 * and a changed rect when it is asked for a size, a layout or a mesh. Expected values come from
 * calling the text engine directly.
 */
#include "services/text/TextGraphic.h"

#include "host/Reflect.h"
#include "host/Scene.h"
#include "host/SceneFile.h"
#include "host/render/Texture.h"
#include "host/ui/Canvas.h"
#include "host/ui/CanvasDraw.h"
#include "services/localization/LocalizationManager.h"
#include "services/text/TextLayout.h"
#include "services/text/TextMesh.h"

#include "LogCapture.h"

#include <gtest/gtest.h>

#include <algorithm>

using namespace Services::Text;
using TextTests::LogCapture;

namespace {

class TextGraphicTest : public ::testing::Test {
protected:
    void SetUp() override {
        canvasObject = Host::SceneObject::Create("Canvas", nullptr, true);
        canvas = canvasObject->AddComponent<Host::Canvas>();
        text = Add("Text", {200, 60});
    }
    // The parent is the canvas itself, and the size delta is used as the full size of the rect,
    // which holds as long as the anchors stay at one point.
    TextGraphic* Add(const char* name, Host::Vector2 size, Host::Vector2 at = {0, 0}) {
        auto* o = Host::SceneObject::Create(name, canvasObject, true);
        auto* rt = static_cast<Host::RectTransform*>(o->transform());
        rt->setSizeDelta(size);
        rt->setAnchoredPosition(at);
        return o->AddComponent<TextGraphic>();
    }
    // Bounds of the glyph quads drawn, in the rect's local space.
    Host::Rect InkBounds() {
        // The mesh is filled by a direct call, with no canvas pass in between. It is cleared first
        // because it is shared by repeated calls, and it stays filled so that a test can look at
        // its parts afterwards. With no glyphs the bounds come out inverted and the width is
        // hugely negative, so a check for a minimum width fails as it should.
        mesh.Clear();
        text->OnPopulateMesh(mesh);
        Host::Vector2 lo(1e9f), hi(-1e9f);
        for (const auto& part : mesh.parts())
            for (const auto& v : part.vertices) {
                lo = glm::min(lo, Host::Vector2(v.position));
                hi = glm::max(hi, Host::Vector2(v.position));
            }
        return Host::Rect::MinMax(lo, hi);
    }
    static std::vector<uint32_t> Glyphs(const TextLayout& layout) {
        std::vector<uint32_t> out;
        for (const auto& q : layout.quads)
            out.push_back(q.glyph);
        return out;
    }
    Host::SceneObject* canvasObject = nullptr;
    Host::Canvas* canvas = nullptr;
    TextGraphic* text = nullptr;
    Host::UIMesh mesh;
};

TEST_F(TextGraphicTest, PreferredSizesComeFromTheTextEngine) {
    text->SetText("Hydrogen");
    text->fontSize = 32;
    TextSettings s;
    // The test does not set a font on the component, so this also pins the font it starts with.
    s.font = FontRegistry::Get("NotoSans-Regular SDF");
    s.fontSize = 32;
    EXPECT_FLOAT_EQ(text->preferredWidth(), PreferredWidth("Hydrogen", s));
    EXPECT_GT(text->preferredWidth(), 100);
    EXPECT_FLOAT_EQ(text->preferredHeight(), PreferredHeight("Hydrogen", s));
    // Wrapped at the rect's width, two words take two lines.
    text->SetText("Hydrogen Helium");
    // At 150 wide the two words no longer fit side by side. Preferred height depends on the rect's
    // width, so the new size must count at once.
    static_cast<Host::RectTransform*>(text->transform())->setSizeDelta({150, 60});
    EXPECT_GT(text->preferredHeight(), 1.9f * PreferredHeight("Hydrogen", s));
    // With horizontal overflow the width no longer limits the line, so the height drops back to a
    // single line although the rect has not changed.
    text->horizontalOverflow = HorizontalWrapMode::Overflow;
    EXPECT_FLOAT_EQ(text->preferredHeight(), PreferredHeight("Hydrogen", s));
}

TEST_F(TextGraphicTest, GlyphsFollowAlignmentAndTheRect) {
    text->SetText("Neon");
    text->fontSize = 20;
    text->alignment = TextAnchor::MiddleCenter;
    Host::Rect ink = InkBounds();
    EXPECT_NEAR(ink.center().x, 0, 2.0f); // the rect is centred on the pivot
    EXPECT_NEAR(ink.center().y, 0, 4.0f);
    text->alignment = TextAnchor::UpperLeft;
    ink = InkBounds();
    // A 200 by 60 rect centred on its pivot runs from -100 to 100 and from -30 to 30. The
    // tolerances cover the glyph's side bearing and the distance-field border, which can push a
    // quad slightly past the edge.
    EXPECT_NEAR(ink.xMin(), -100, 3.0f);
    EXPECT_GT(ink.yMax(), 20); // near the top edge at +30
    EXPECT_LE(ink.yMax(), 31);
    // A new rect lays the text out again.
    static_cast<Host::RectTransform*>(text->transform())->setSizeDelta({400, 60});
    EXPECT_NEAR(InkBounds().xMin(), -200, 3.0f);
    // Glyph quads sample their font's atlas page texture, white, field in alpha.
    ASSERT_FALSE(mesh.parts().empty());
    auto page = std::dynamic_pointer_cast<Host::Texture2D>(mesh.parts()[0].texture);
    ASSERT_NE(page, nullptr);
    ASSERT_EQ(page->format(), Host::TextureFormat::Alpha8);
    const auto& field = page->alpha();
    EXPECT_TRUE(std::any_of(field.begin(), field.end(), [](uint8_t v) { return v > 150; }))
        << "well inside a stroke";
    for (const auto& v : mesh.parts()[0].vertices)
        EXPECT_EQ(v.color, (Host::Color{1, 1, 1, 1})); // the graphic's colour tints them when drawn
}

TEST_F(TextGraphicTest, BestFitAndTruncation) {
    text->SetText("Oganesson Tennessine Livermorium Moscovium");
    text->fontSize = 40;
    static_cast<Host::RectTransform*>(text->transform())->setSizeDelta({120, 40});
    // At size 40 the four words need several lines and a 40 high rect has no room for them.
    EXPECT_TRUE(text->layout().truncated); // wrapped lines below the rect are dropped
    text->resizeTextForBestFit = true;
    text->resizeTextMinSize = 4;
    text->resizeTextMaxSize = 40;
    // The layout is asked for only after the three best-fit fields are set, since the answer
    // depends on them together. The limits of 4 and 40 bound the search, and the half pixel in the
    // height check absorbs rounding.
    const TextLayout& fitted = text->layout();
    EXPECT_FALSE(fitted.truncated);
    EXPECT_LT(fitted.fontSize, 40);
    EXPECT_GE(fitted.fontSize, 4);
    EXPECT_LE(fitted.height, 40.5f);
}

TEST_F(TextGraphicTest, TranslatedRightToLeftTextIsShownInTheOrderTheFixGave) {
    using Services::Localization::LocalizationManager;
    LocalizationManager::LoadTermTableText("Key,en,ar\nname_hydrogen,Hydrogen,هيدروجين\n", "terms.csv");
    LocalizationManager::SetCurrentLanguage("ar");
    text->fontSize = 24;
    // The translation comes back already put into display order for Arabic, so the component must
    // set visualOrder along with the text. Otherwise the layout would reverse it a second time.
    text->SetTranslation("name_hydrogen");
    EXPECT_TRUE(text->visualOrder);
    EXPECT_EQ(text->text, LocalizationManager::GetTranslation("name_hydrogen"));
    // As wide as the logical text laid out right to left, glyph for glyph from the same letters
    // (the fix's presentation forms may pick other variants of a few).
    auto* logical = Add("Logical", {200, 60});
    logical->fontSize = 24;
    logical->SetText("هيدروجين");
    // Glyph ids are compared only at both ends, plus the count and total width: matching ends show
    // the direction, and inner letters may legitimately use other variants.
    auto fixed = Glyphs(text->layout()), shaped = Glyphs(logical->layout());
    ASSERT_EQ(fixed.size(), shaped.size());
    EXPECT_EQ(fixed.front(), shaped.front());
    EXPECT_EQ(fixed.back(), shaped.back());
    EXPECT_NEAR(text->layout().width, logical->layout().width, 1.0f);
    // Reordering it again would turn it back to front.
    text->visualOrder = false;
    // Turning the flag off makes the engine treat display order as logical order, so a different
    // letter ends up first.
    EXPECT_NE(Glyphs(text->layout()).front(), shaped.front());

    // Asking for the raw translation must also clear the flag, which the line above had changed by
    // hand. The switch to English then checks that left-to-right text does not bring it back.
    text->SetTranslation("name_hydrogen", false); // unfixed text is reordered by the engine
    EXPECT_FALSE(text->visualOrder);
    LocalizationManager::SetCurrentLanguage("en");
    text->SetTranslation("name_hydrogen");
    EXPECT_FALSE(text->visualOrder);
    EXPECT_EQ(text->text, "Hydrogen");
}

TEST_F(TextGraphicTest, AnUnknownFontLogsOnceAndShowsTheDefault) {
    LogCapture log;
    text->font = "NoSuchFont SDF";
    text->SetText("Argon");
    EXPECT_GT(InkBounds().width, 10);
    // Mesh building runs twice and measuring once more, so the unknown name is looked up from
    // several paths. One error for them together keeps a missing font from filling the log.
    InkBounds();
    EXPECT_GT(text->preferredWidth(), 10);
    auto errors = log.Errors();
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_NE(errors[0].find("\"NoSuchFont SDF\""), std::string::npos);
}

TEST_F(TextGraphicTest, TextsAndImagesBatchByMaterialInDrawOrder) {
    // Four rows, each an image with a text over it; rows do not overlap.
    Host::DestroyImmediate(text->sceneObject());
    for (int row = 0; row < 4; ++row) {
        auto* image = Host::SceneObject::Create("Row", canvasObject, true);
        auto* rt = static_cast<Host::RectTransform*>(image->transform());
        rt->setSizeDelta({200, 30});
        // Rows are 30 high and 40 apart, which leaves a gap of 10. That gap is what allows
        // batching across rows: no label lies under another row's image, so drawing the images
        // together before the texts changes nothing on screen.
        rt->setAnchoredPosition({0, row * 40.0f});
        image->AddComponent<Host::Image>();
        auto* labelObject = Host::SceneObject::Create("Label", image, true);
        auto* labelRect = static_cast<Host::RectTransform*>(labelObject->transform());
        labelRect->setAnchorMin({0, 0});
        labelRect->setAnchorMax({1, 1});
        labelRect->setSizeDelta({0, 0});
        auto* label = labelObject->AddComponent<TextGraphic>();
        label->SetText("Row " + std::to_string(row));
        label->color = {1, 0, 0, 1};
    }
    Host::CanvasBatcher batches;
    Host::CanvasDraw::Build(*canvas, batches);
    // Four images and four texts collapse into two batches, one for each material. With
    // overlapping rows the draw order could force more.
    ASSERT_EQ(batches.size(), 2u);
    EXPECT_EQ(batches[0].material, Host::Graphic::defaultGraphicMaterial());
    EXPECT_EQ(batches[1].material, DefaultTextMaterial());
    EXPECT_EQ(batches[1].parts, 4);
    // The glyph mesh itself is white, so red here shows that the batcher applied the graphic's
    // colour to the vertices.
    EXPECT_EQ(batches[1].colors[0], (Host::Color{1, 0, 0, 1}));
}

// Enum fields are stored as plain numbers, so the checks below fix their values: style 1 is Bold,
// alignment 4 is MiddleCenter and overflow 1 is Overflow. Renumbering those enums would silently
// change existing scene files.
TEST_F(TextGraphicTest, SceneFilesCreateTexts) {
    auto result = Host::SceneFile::LoadText(R"({"objects": [{"name": "Canvas", "rect": true,
        "components": [{"type": "Host.Canvas"}],
        "children": [{"name": "Label", "rect": true, "transform": {"sizeDelta": [300, 50]},
            "components": [{"type": "Services.Text.TextGraphic", "fields": {
                "text": "Helium", "font": "CONSOLA", "fontSize": 18, "fontStyle": 1, "alignment": 4,
                "horizontalOverflow": 1, "color": [0, 0.5, 1, 1], "visualOrder": true}}]}]}]})",
                                            "texts.json");
    ASSERT_TRUE(result);
    auto* label = Host::Scene::Active().Find("Canvas/Label")->GetComponent<TextGraphic>();
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(label->text, "Helium");
    EXPECT_EQ(label->font, "CONSOLA");
    EXPECT_EQ(label->fontSize, 18);
    EXPECT_EQ(label->fontStyle, FontStyle::Bold);
    EXPECT_EQ(label->alignment, TextAnchor::MiddleCenter);
    EXPECT_EQ(label->horizontalOverflow, HorizontalWrapMode::Overflow);
    EXPECT_EQ(label->color, (Host::Color{0, 0.5f, 1, 1}));
    EXPECT_TRUE(label->visualOrder);
    EXPECT_EQ(label->rectTransform()->rect().width, 300);
    // The file lists no canvas renderer, so adding the text component has to supply one.
    EXPECT_NE(label->canvasRenderer(), nullptr);
}

} // namespace
