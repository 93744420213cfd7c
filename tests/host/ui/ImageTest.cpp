/*
 * Checks the mesh that Image and RawImage generate: positions, uvs and texture for the simple,
 * sliced, tiled and filled types, then native size and loading from scene files. Most tests set up
 * the image, call OnPopulateMesh directly through the fixture and measure the result, with no
 * canvas drawing involved. All of them fill the one `mesh` member, so a part obtained earlier must
 * not be read after the mesh is filled again.
 */
#include "../LogCapture.h"

#include "host/Scene.h"
#include "host/SceneFile.h"
#include "host/render/Texture.h"
#include "host/ui/Canvas.h"
#include "host/ui/Graphic.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

using Host::Image;
using Host::Vector2;

// An image of size `size` (pivot in the middle) on an overlay canvas.
class ImageTest : public ::testing::Test {
protected:
    void SetUp() override {
        auto* canvasObject = Host::SceneObject::Create("Canvas", nullptr, true);
        canvasObject->AddComponent<Host::Canvas>();
        object = Host::SceneObject::Create("Image", canvasObject, true);
        image = object->AddComponent<Image>();
        // With the pivot in the middle the rect spans -50..50 both ways, which the expected bounds
        // below build on.
        Resize({100, 100});
        texture = std::make_shared<Host::Texture2D>(200, 100);
    }
    void Resize(Vector2 size) { static_cast<Host::RectTransform*>(object->transform())->setSizeDelta(size); }
    // Clears the mesh first, so the result holds only what this one call generated.
    Host::UIMesh& Populate() {
        mesh.Clear();
        image->OnPopulateMesh(mesh);
        return mesh;
    }
    // For images that must yield a single part. It uses EXPECT because gtest's ASSERT macros need
    // a function that returns void.
    const Host::UIMesh::Part& OnlyPart() {
        Populate();
        EXPECT_EQ(mesh.parts().size(), 1u);
        return mesh.parts()[0];
    }
    // Area covered by the triangles.
    static float Area(const Host::UIMesh::Part& p) {
        float area = 0;
        // Adding 2 to i, rather than subtracting from the unsigned size, keeps the condition right
        // for an empty index list.
        for (size_t i = 0; i + 2 < p.indices.size(); i += 3) {
            Host::Vector3 a = p.vertices[p.indices[i]].position, b = p.vertices[p.indices[i + 1]].position,
                          c = p.vertices[p.indices[i + 2]].position;
            // Half the absolute cross product, so the winding does not matter. Overlapping
            // triangles count twice; a sum equal to the expected area, together with the right
            // bounds, speaks against both gaps and overlaps.
            area += std::abs((b.x - a.x) * (c.y - a.y) - (c.x - a.x) * (b.y - a.y)) / 2;
        }
        return area;
    }
    static Host::Rect Bounds(const Host::UIMesh::Part& p) {
        // Starts inside out, so the first vertex replaces both corners.
        Vector2 lo(1e9f), hi(-1e9f);
        for (auto& v : p.vertices) {
            lo = glm::min(lo, Vector2(v.position));
            hi = glm::max(hi, Vector2(v.position));
        }
        return Host::Rect::MinMax(lo, hi);
    }
    Host::SceneObject* object = nullptr;
    Image* image = nullptr;
    std::shared_ptr<Host::Texture2D> texture;
    Host::UIMesh mesh;
};

TEST_F(ImageTest, SimpleShowsTheSpriteRectAndPreservesAspect) {
    // The right half of a 200 x 100 texture: uv (0.5, 0) to (1, 1).
    image->sprite = Host::Sprite::Create(texture, {100, 0, 100, 100});
    const auto& p = OnlyPart();
    EXPECT_EQ(p.texture, texture);
    ASSERT_EQ(p.vertices.size(), 4u);
    EXPECT_EQ(Bounds(p), (Host::Rect{-50, -50, 100, 100}));
    // Vertex 0 is the quad's bottom-left corner and vertex 2 its top-right; other tests here rely
    // on that order as well.
    EXPECT_EQ(p.vertices[0].uv, Vector2(0.5f, 0));
    EXPECT_EQ(p.vertices[2].uv, Vector2(1, 1));

    image->sprite = Host::Sprite::Create(texture); // 2:1 in a square rect
    image->preserveAspect = true;
    // A 2:1 sprite as wide as the rect is 50 high, and the middle pivot splits the spare 50
    // evenly: 25 below and 25 above.
    EXPECT_EQ(Bounds(OnlyPart()), (Host::Rect{-50, -25, 100, 50}));
    static_cast<Host::RectTransform*>(object->transform())->setPivot({0, 0});
    EXPECT_EQ(Bounds(OnlyPart()), (Host::Rect{0, 0, 100, 50})); // placed by the pivot
}

TEST_F(ImageTest, SlicedKeepsCornersAndShrinksBordersThatDoNotFit) {
    // The border reads left, bottom, right, top, and the empty rect stands for the whole texture.
    image->sprite = Host::Sprite::Create(texture, {}, {10, 20, 30, 40});
    image->type = Image::Type::Sliced;
    const auto& p = OnlyPart();
    // Nine quads with four vertices each; neighbours share none.
    EXPECT_EQ(p.vertices.size(), 9u * 4);
    EXPECT_FLOAT_EQ(Area(p), 100 * 100);
    // The bottom-left corner quad: 10 x 20 units, uv of the border.
    EXPECT_EQ(p.vertices[0].position, Host::Vector3(-50, -50, 0));
    EXPECT_EQ(p.vertices[2].position, Host::Vector3(-40, -30, 0));
    EXPECT_EQ(p.vertices[2].uv, Vector2(10.0f / 200, 20.0f / 100));

    image->fillCenter = false;
    // The centre is 100 - 10 - 30 = 60 wide and 100 - 20 - 40 = 40 high, and only that area goes
    // missing.
    EXPECT_FLOAT_EQ(Area(OnlyPart()), 100 * 100 - 60 * 40);

    // 20 wide for borders of 10 + 30: both halve; the centre column vanishes.
    Resize({20, 100});
    const auto& narrow = OnlyPart();
    EXPECT_EQ(Bounds(narrow), (Host::Rect{-10, -50, 20, 100}));
    // The borders need 40 but have 20, so the left one shrinks from 10 to 5. The height still has
    // room for 20 + 40.
    EXPECT_FLOAT_EQ(narrow.vertices[2].position.x, -10 + 5);

    // A sprite without border stays one quad.
    image->sprite = Host::Sprite::Create(texture);
    EXPECT_EQ(OnlyPart().vertices.size(), 4u);
}

TEST_F(ImageTest, TiledRepeatsTheSpriteAndCutsTheLastTile) {
    image->sprite = Host::Sprite::Create(texture, {0, 0, 40, 40}); // 40 px at 100 px per unit = 40 units
    image->type = Image::Type::Tiled;
    Resize({100, 60});
    const auto& p = OnlyPart();
    EXPECT_EQ(p.vertices.size(), 3u * 2 * 4); // 40 + 40 + 20 across, 40 + 20 up
    EXPECT_FLOAT_EQ(Area(p), 100 * 60);
    float maxU = 0;
    for (auto& v : p.vertices)
        maxU = std::max(maxU, v.uv.x);
    // The third column is 20 of 40 units wide, so its uvs must stop halfway through the sprite.
    // Running past 0.2 would show texture that lies outside the sprite's rect.
    EXPECT_FLOAT_EQ(maxU, 40.0f / 200); // never past the sprite
    // A huge number of tiles is capped by making them larger.
    image->sprite = Host::Sprite::Create(texture, {0, 0, 1, 1});
    // Tiles of one unit would take 1000 * 1000 quads here.
    Resize({1000, 1000});
    size_t vertices = Populate().vertexCount();
    EXPECT_LE(vertices, 16000u * 4);
    // The lower limit makes sure that the cap still tiles, rather than falling back to a few
    // quads.
    EXPECT_GT(vertices, 1000u);
}

TEST_F(ImageTest, FilledShowsTheFillAmountFromTheOrigin) {
    image->sprite = Host::Sprite::Create(texture);
    image->type = Image::Type::Filled;
    struct Row {
        const char* name;
        Image::FillMethod method;
        int origin;
        bool clockwise;
        float amount;
        // Bounds and area are both needed: an eighth of a turn has the same 50 x 50 bounds as a
        // quarter, but covers 1250 instead of 2500.
        Host::Rect bounds;
        float area;
    };
    // The rect is 100 x 100, so each area is the fill amount times 10000. Clockwise from the
    // bottom sweeps towards the left, so a quarter fills the bottom-left quadrant; anticlockwise
    // fills the bottom-right one.
    const Row rows[] = {
        {"horizontal from the left",
         Image::FillMethod::Horizontal,
         0,
         true,
         0.25f,
         {-50, -50, 25, 100},
         2500},
        {"horizontal from the right",
         Image::FillMethod::Horizontal,
         1,
         true,
         0.25f,
         {25, -50, 25, 100},
         2500},
        {"vertical from the top", Image::FillMethod::Vertical, 1, true, 0.5f, {-50, 0, 100, 50}, 5000},
        {"radial from the bottom, clockwise",
         Image::FillMethod::Radial360,
         0,
         true,
         0.25f,
         {-50, -50, 50, 50},
         2500},
        {"radial from the bottom, anticlockwise",
         Image::FillMethod::Radial360,
         0,
         false,
         0.25f,
         {0, -50, 50, 50},
         2500},
        {"radial from the top, an eighth",
         Image::FillMethod::Radial360,
         2,
         true,
         0.125f,
         {0, 0, 50, 50},
         1250},
        {"radial three quarters", Image::FillMethod::Radial360, 3, true, 0.75f, {-50, -50, 100, 100}, 7500},
        {"radial full", Image::FillMethod::Radial360, 1, true, 1, {-50, -50, 100, 100}, 10000},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        image->fillMethod = row.method;
        image->fillOrigin = row.origin;
        image->fillClockwise = row.clockwise;
        image->fillAmount = row.amount;
        const auto& p = OnlyPart();
        EXPECT_EQ(Bounds(p), row.bounds);
        EXPECT_NEAR(Area(p), row.area, 0.5f);
        // uv follows position across the whole texture.
        for (auto& v : p.vertices) {
            // Filling cuts the picture and does not squeeze it: a vertex at x = -25 has u = 0.25
            // however much is filled.
            EXPECT_NEAR(v.uv.x, (v.position.x + 50) / 100, 1e-5f);
            EXPECT_NEAR(v.uv.y, (v.position.y + 50) / 100, 1e-5f);
        }
    }
    image->fillAmount = 0;
    // Nothing filled means no part at all, so OnlyPart cannot be used here.
    EXPECT_TRUE(Populate().empty());
}

TEST_F(ImageTest, SpriteWithoutTextureDrawsTheCheckerAndLogsOnce) {
    // Must exist before the first Populate, which is the call that logs the error.
    LogCapture log;
    // Built by hand rather than with Sprite::Create, so that the texture stays null.
    auto sprite = std::make_shared<Host::Sprite>();
    sprite->name = "item-border";
    sprite->rect = {0, 0, 16, 16};
    image->sprite = sprite;
    EXPECT_EQ(OnlyPart().texture, Host::Texture2D::Checker());
    // Generates the mesh a second time; the error must not be repeated.
    Populate();
    auto errors = log.Texts(Host::LogType::Error);
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_EQ(errors[0],
              "Image: sprite \"item-border\" of \"Image\" has no texture; drawing the checker texture");
}

TEST_F(ImageTest, WithoutSpriteAndRawImageUvRect) {
    const auto& white = OnlyPart();
    EXPECT_EQ(white.texture, nullptr); // drawn white
    EXPECT_EQ(Bounds(white), (Host::Rect{-50, -50, 100, 100}));

    auto* raw = Host::SceneObject::Create("Raw", object->parent(), true)->AddComponent<Host::RawImage>();
    raw->texture = texture;
    raw->uvRect = {0.25f, 0.5f, 0.5f, 0.5f};
    // RawImage fills the mesh without going through Populate, so the test has to clear it. The
    // `white` part is not used beyond this point.
    mesh.Clear();
    raw->OnPopulateMesh(mesh);
    ASSERT_EQ(mesh.parts().size(), 1u);
    EXPECT_EQ(mesh.parts()[0].texture, texture);
    EXPECT_EQ(mesh.parts()[0].vertices[0].uv, Vector2(0.25f, 0.5f));
    // The uv rect is a corner and a size: 0.25 + 0.5 = 0.75 across and 0.5 + 0.5 = 1 up.
    EXPECT_EQ(mesh.parts()[0].vertices[2].uv, Vector2(0.75f, 1));
}

TEST_F(ImageTest, NativeSizeFollowsTheSpritesPixelsPerUnit) {
    image->sprite = Host::Sprite::Create(texture, {}, {}, 50); // 50 px a unit on a 100 px canvas
    image->SetNativeSize();
    // 200 px at 50 px per unit makes 4 units, times the canvas's 100 gives 400; the height of 100
    // px gives 200 likewise.
    EXPECT_EQ(static_cast<Host::RectTransform*>(object->transform())->rect().size(), Vector2(400, 200));
}

TEST_F(ImageTest, SceneFilesDescribeSpritesAndRawImages) {
    LogCapture log;
    auto result = Host::SceneFile::LoadText(R"({"objects": [{"name": "Canvas", "rect": true,
        "components": [{"type": "Host.Canvas"}],
        "children": [
          {"name": "Panel", "rect": true, "components": [{"type": "Host.Image", "fields": {
              "sprite": {"texture": "no-such-panel", "rect": [0, 0, 8, 8], "border": [2, 2, 2, 2],
                         "pixelsPerUnit": 50, "name": "item-border"},
              "type": 1, "fillCenter": false, "color": [1, 0, 0, 1]}}]},
          {"name": "Picture", "rect": true, "components": [{"type": "Host.RawImage", "fields": {
              "uvRect": [0, 0, 0.5, 0.5]}}]}]}]})",
                                            "ui.json");
    // A missing texture does not fail the load; it is logged and the rest of the scene is still
    // built.
    ASSERT_TRUE(result);
    auto* panel = Host::Scene::Active().Find("Canvas/Panel")->GetComponent<Image>();
    ASSERT_NE(panel, nullptr);
    ASSERT_NE(panel->sprite, nullptr);
    EXPECT_EQ(panel->sprite->name, "item-border");
    EXPECT_EQ(panel->sprite->border, Host::Vector4(2, 2, 2, 2));
    EXPECT_EQ(panel->sprite->pixelsPerUnit, 50);
    EXPECT_EQ(panel->sprite->texture, Host::Texture2D::Checker()); // the missing texture's stand-in
    // The file gives the type as a number, and 1 is Sliced.
    EXPECT_EQ(panel->type, Image::Type::Sliced);
    EXPECT_FALSE(panel->fillCenter);
    auto errors = log.Texts(Host::LogType::Error);
    // The one error belongs to the panel's texture; the picture, which names no texture, adds
    // none.
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_NE(errors[0].find("no-such-panel"), std::string::npos);
    auto* picture = Host::Scene::Active().Find("Canvas/Picture")->GetComponent<Host::RawImage>();
    EXPECT_EQ(picture->uvRect, (Host::Rect{0, 0, 0.5f, 0.5f}));

    // A sprite that is not an object or a name is reported with its field.
    auto bad = Host::SceneFile::LoadText(R"({"objects": [{"name": "C", "rect": true, "components": [
        {"type": "Host.Image", "fields": {"sprite": 5}}]}]})",
                                         "bad.json", Host::SceneFile::Mode::Additive);
    EXPECT_EQ(bad.errors, 1);
}

} // namespace
