#include "../render/GoldenImage.h"
#include "../render/RenderFixture.h"

#include "host/render/Material.h"
#include "host/render/Mesh.h"
#include "host/ui/Canvas.h"
#include "host/ui/CanvasDraw.h"
#include "host/ui/Graphic.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

using Host::Color;
using Host::Vector2;

constexpr const char* kGoldens = "host/ui/CanvasDrawGLTestFiles";

// Red to green from left to right, plus blue upwards.
std::shared_ptr<Host::Texture2D> Gradient() {
    Host::Bitmap b(32, 32);
    for (int y = 0; y < 32; ++y)
        for (int x = 0; x < 32; ++x)
            b.SetPixel(x, y, {1 - x / 31.0f, x / 31.0f, (31 - y) / 31.0f, 1});
    return std::make_shared<Host::Texture2D>(std::move(b), false);
}

// A 32 x 32 frame: dark outline, light 8-pixel border, translucent blue middle.
std::shared_ptr<Host::Texture2D> FrameTexture() {
    Host::Bitmap b(32, 32);
    for (int y = 0; y < 32; ++y)
        for (int x = 0; x < 32; ++x) {
            int edge = std::min(std::min(x, 31 - x), std::min(y, 31 - y));
            b.SetPixel(x, y,
                       edge < 2   ? Color{0.1f, 0.1f, 0.2f, 1}
                       : edge < 8 ? Color{0.9f, 0.85f, 0.6f, 1}
                                  : Color{0.2f, 0.4f, 0.9f, 0.6f});
        }
    auto t = std::make_shared<Host::Texture2D>(std::move(b), false);
    t->setFilterMode(Host::FilterMode::Point);
    return t;
}

class CanvasDrawGLTest : public RenderGLFixture {
protected:
    void SetUp() override {
        RenderGLFixture::SetUp();
        Host::CanvasDraw::Install();
        Host::RenderPipeline::Install();
        camera = AddCamera({0, 0, -3}, {0, 0, 0}, {0.08f, 0.09f, 0.12f, 1});
        canvasObject = Host::SceneObject::Create("Canvas", nullptr, true);
        canvasObject->AddComponent<Host::Canvas>();
    }
    // An image with its bottom-left corner at `at` screen pixels.
    Host::Image* AddImage(const char* name, Vector2 at, Vector2 size, std::shared_ptr<Host::Sprite> sprite,
                          Host::Image::Type type = Host::Image::Type::Simple) {
        auto* o = Host::SceneObject::Create(name, canvasObject, true);
        auto* rt = static_cast<Host::RectTransform*>(o->transform());
        rt->setAnchorMin({0, 0});
        rt->setAnchorMax({0, 0});
        rt->setPivot({0, 0});
        rt->setAnchoredPosition(at);
        rt->setSizeDelta(size);
        auto* image = o->AddComponent<Host::Image>();
        image->sprite = std::move(sprite);
        image->type = type;
        return image;
    }
    // The pixel at (x, y) counted from the bottom-left, as canvases count.
    static Color At(const Host::Bitmap& frame, int x, int y) {
        return frame.GetPixel(x, frame.height - 1 - y);
    }
    Host::SceneObject* canvasObject = nullptr;
    Host::Camera* camera = nullptr;
};

TEST_F(CanvasDrawGLTest, FilledImages) {
    auto gradient = Host::Sprite::Create(Gradient());
    auto fill = [&](const char* name, Vector2 at, Host::Image::FillMethod method, int origin, float amount,
                    bool clockwise) {
        auto* image = AddImage(name, at, {56, 56}, gradient, Host::Image::Type::Filled);
        image->fillMethod = method;
        image->fillOrigin = origin;
        image->fillAmount = amount;
        image->fillClockwise = clockwise;
        return image;
    };
    fill("Horizontal", {6, 66}, Host::Image::FillMethod::Horizontal, 0, 0.6f, true);
    fill("Vertical", {66, 66}, Host::Image::FillMethod::Vertical, 1, 0.35f, true);
    fill("Radial", {6, 6}, Host::Image::FillMethod::Radial360, 2, 0.3f, true);
    fill("Radial back", {66, 6}, Host::Image::FillMethod::Radial360, 0, 0.8f, false)->color = {1, 1, 1, 0.5f};

    Host::Bitmap frame = Frame();
    // Drawn inside the fill, background just past it.
    EXPECT_GT(At(frame, 6 + 30, 66 + 28).r, 0.3f);
    EXPECT_LT(At(frame, 6 + 40, 66 + 28).r, 0.15f);
    EXPECT_GT(At(frame, 66 + 28, 66 + 50).b, 0.1f);
    EXPECT_LT(At(frame, 66 + 28, 66 + 10).g + At(frame, 66 + 28, 66 + 10).r, 0.25f);
    EXPECT_GT(At(frame, 6 + 45, 6 + 45).g, 0.3f); // 0.3 clockwise from the top covers the top-right
    EXPECT_LT(At(frame, 6 + 10, 6 + 45).g, 0.15f);
    EXPECT_TRUE(MatchesGoldenIn(kGoldens, frame, "FilledImages"));
}

TEST_F(CanvasDrawGLTest, ClippingSlicingAndAWorldCanvas) {
    // A world-space canvas of 1 x 1 units behind a sphere: the sphere hides part of it.
    auto* world = Host::SceneObject::Create("World canvas", nullptr, true);
    auto* worldCanvas = world->AddComponent<Host::Canvas>();
    worldCanvas->renderMode = Host::RenderMode::WorldSpace;
    auto* worldRect = static_cast<Host::RectTransform*>(world->transform());
    worldRect->setSizeDelta({100, 100});
    worldRect->setLocalScale({0.012f, 0.012f, 1});
    worldRect->setPosition({0, 0.2f, 0.3f});
    auto* panel = Host::SceneObject::Create("Panel", world, true);
    static_cast<Host::RectTransform*>(panel->transform())->setAnchorMin({0, 0});
    static_cast<Host::RectTransform*>(panel->transform())->setAnchorMax({1, 1});
    static_cast<Host::RectTransform*>(panel->transform())->setSizeDelta({0, 0});
    panel->AddComponent<Host::RawImage>()->texture = Gradient();
    auto unlit = std::make_shared<Host::Material>(std::string_view("Unlit"));
    unlit->setColor({0.9f, 0.9f, 0.9f, 1});
    AddMesh("Sphere", Host::Mesh::Sphere(16), unlit, {0.45f, -0.35f, -0.2f}, {0.8f, 0.8f, 0.8f});

    // Over the screen: a sliced frame cut to its left part, and a tiled strip turned by 30 degrees and
    // cut to a band.
    auto frameSprite = Host::Sprite::Create(FrameTexture(), {}, {8, 8, 8, 8});
    auto* sliced = AddImage("Sliced", {4, 4}, {70, 40}, frameSprite, Host::Image::Type::Sliced);
    // Canvas space is centred on the screen: x -60 .. -20 in pixels 4 .. 44.
    sliced->canvasRenderer()->EnableRectClipping({-60, -64, 40, 128});
    auto* tiled = AddImage("Tiled", {20, 70}, {96, 24}, Host::Sprite::Create(FrameTexture(), {}, {}, 200),
                           Host::Image::Type::Tiled);
    tiled->transform()->setLocalEulerAngles({0, 0, 30});
    tiled->canvasRenderer()->EnableRectClipping({-64, 10, 128, 30});

    Host::Bitmap frame = Frame();
    EXPECT_GT(At(frame, 10, 30).r, 0.7f);      // the frame's light left border
    EXPECT_LT(At(frame, 60, 20).r, 0.2f);      // past the clip: background
    EXPECT_LT(At(frame, 64, 64 + 45).r, 0.2f); // above the band: background
    // The sphere in front of the world canvas, the canvas beside it.
    EXPECT_GT(PixelAt(frame, *camera, {0.45f, -0.35f, -0.2f}).r, 0.8f);
    Color canvasPixel = PixelAt(frame, *camera, {-0.4f, 0.6f, 0.3f});
    EXPECT_GT(canvasPixel.r + canvasPixel.g + canvasPixel.b, 0.8f);
    EXPECT_TRUE(MatchesGoldenIn(kGoldens, frame, "ClippingSlicingWorldCanvas"));
}

// The canvases' pictures are on the device after Prepare: pixels changed without Apply do not show.
TEST_F(CanvasDrawGLTest, PrepareUploadsWhatTheCanvasesDraw) {
    for (bool prepared : {true, false}) {
        SCOPED_TRACE(prepared);
        auto picture = std::make_shared<Host::Texture2D>(4, 4, Color{1, 0, 0, 1}, false);
        auto* o = Host::SceneObject::Create(prepared ? "prepared" : "not prepared", canvasObject, true);
        auto* rt = static_cast<Host::RectTransform*>(o->transform());
        rt->setAnchorMin({0, 0});
        rt->setAnchorMax({0, 0});
        rt->setPivot({0, 0});
        rt->setAnchoredPosition({10, 10});
        rt->setSizeDelta({40, 40});
        o->AddComponent<Host::RawImage>()->texture = picture;
        if (prepared) Host::RenderPipeline::Prepare();
        for (int y = 0; y < 4; ++y)
            for (int x = 0; x < 4; ++x)
                picture->SetPixel(x, y, {0, 1, 0, 1});
        Host::Bitmap frame = Frame();
        const Color c = At(frame, 30, 30);
        EXPECT_NEAR(c.r, prepared ? 1 : 0, 0.02f);
        EXPECT_NEAR(c.g, prepared ? 0 : 1, 0.02f);
        Host::DestroyImmediate(o);
    }
}

} // namespace
