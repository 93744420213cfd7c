/*
 * Checks how a canvas's graphics become batches, and how those batches become render passes. Tests
 * of batching call Build and read the batches straight away. Tests of drawing install the canvas
 * drawing, render a frame or a camera, and then read what RecordingRenderer kept from each pass.
 * The screen size and the active renderer are global state, so the fixture sets them before it
 * creates the canvas and puts them back afterwards.
 */
#include "host/ui/CanvasDraw.h"
#include "host/Screen.h"
#include "host/render/Camera.h"
#include "host/render/RenderPipeline.h"
#include "host/render/Renderer.h"
#include "host/render/Texture.h"
#include "host/ui/Canvas.h"
#include "host/ui/Graphic.h"

#include <gtest/gtest.h>

namespace {

using Host::Vector2;
using Host::Vector3;

// Keeps what each pass drew: its draws' vertices in world space, texture and state.
class RecordingRenderer : public Host::NullRenderer {
public:
    // Holds copies of the mesh data, so a test can read it once the frame has finished.
    struct Draw {
        std::vector<Vector3> world;
        std::vector<Host::Color> colors;
        std::shared_ptr<Host::Texture> texture;
        Host::RenderState state;
    };
    struct Pass {
        Host::Matrix4x4 view, projection;
        const Host::RenderTexture* target;
        std::vector<Draw> draws;
    };
    std::vector<Pass> passes;

    // Flattens each command to world-space vertices, so a test can compare final positions without
    // caring how the drawing split them between mesh and object matrix.
    void Execute(const Host::RenderPass& pass) override {
        NullRenderer::Execute(pass);
        Pass p{pass.view, pass.projection, pass.target, {}};
        for (const Host::DrawCommand& d : pass.draws) {
            Draw draw;
            // The w of 1 makes the matrix's translation apply to the point.
            for (const Vector3& v : d.mesh->vertices())
                draw.world.push_back(Vector3(d.objectToWorld * Host::Vector4(v, 1)));
            draw.colors = d.mesh->colors();
            // A command may come without properties; it is recorded with a null texture.
            draw.texture = d.properties ? d.properties->GetTexture("_MainTex") : nullptr;
            draw.state = d.state;
            p.draws.push_back(std::move(draw));
        }
        passes.push_back(std::move(p));
    }
};

class CanvasDrawTest : public ::testing::Test {
protected:
    void SetUp() override {
        Host::Screen::width = 400;
        Host::Screen::height = 300;
        Host::Renderer::SetActive(&renderer);
        canvasObject = Host::SceneObject::Create("Canvas", nullptr, true);
        canvas = canvasObject->AddComponent<Host::Canvas>();
    }
    // Runs before the fixture's members are destroyed, so the global renderer pointer never
    // outlives `renderer`.
    void TearDown() override {
        Host::Renderer::SetActive(nullptr);
        Host::Screen::width = 1280;
        Host::Screen::height = 720;
    }
    // An image with its bottom-left corner at `at` (canvas units from the canvas's bottom-left).
    static Host::Image* AddImage(Host::SceneObject* parent, const char* name, Vector2 at, Vector2 size,
                                 std::shared_ptr<Host::Texture> texture = nullptr) {
        // With the anchors on the parent's bottom-left corner and the pivot on the image's own,
        // the anchored position is exactly the offset between the two corners. Because both
        // anchors coincide, sizeDelta is the size itself. Under a parent other than the canvas,
        // `at` counts from that parent's corner.
        auto* o = Host::SceneObject::Create(name, parent, true);
        auto* rt = static_cast<Host::RectTransform*>(o->transform());
        rt->setAnchorMin({0, 0});
        rt->setAnchorMax({0, 0});
        rt->setPivot({0, 0});
        rt->setAnchoredPosition(at);
        rt->setSizeDelta(size);
        auto* image = o->AddComponent<Host::Image>();
        if (texture) image->sprite = Host::Sprite::Create(std::move(texture));
        return image;
    }
    // Batches the canvas without the pipeline or the renderer. Each call fills a new batcher, so a
    // second call in one test holds nothing from the first.
    Host::CanvasBatcher Build() {
        Host::CanvasBatcher out;
        Host::CanvasDraw::Build(*canvas, out);
        return out;
    }
    RecordingRenderer renderer;
    Host::SceneObject* canvasObject = nullptr;
    Host::Canvas* canvas = nullptr;
    std::shared_ptr<Host::Texture2D> red = std::make_shared<Host::Texture2D>(4, 4, Host::Color{1, 0, 0, 1});
    std::shared_ptr<Host::Texture2D> blue = std::make_shared<Host::Texture2D>(4, 4, Host::Color{0, 0, 1, 1});
};

TEST_F(CanvasDrawTest, BatchesRunsOfOneTextureWithoutChangingWhatOverlaps) {
    struct Row {
        const char* name;
        float middleX; // where the blue image between two red ones stands
        size_t batches;
    };
    // Red at x 0..50 and x 100..150; blue 50 wide in between them or over both.
    const Row rows[] = {{"blue apart from both reds", 200, 2}, {"blue over both reds", 25, 3}};
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        auto* group = Host::SceneObject::Create("Group", canvasObject, true);
        AddImage(group, "Red 1", {0, 0}, {50, 50}, red);
        // Blue is 100 wide. At 200 it covers 200..300 and touches neither red, so Red 2 may join
        // Red 1's batch ahead of it. At 25 it covers 25..125, over Red 1 and beneath Red 2; moving
        // Red 2 forward would put it under blue, so three batches must stay.
        AddImage(group, "Blue", {row.middleX, 0}, {100, 50}, blue);
        AddImage(group, "Red 2", {100, 0}, {50, 50}, red);
        auto batches = Build();
        ASSERT_EQ(batches.size(), row.batches);
        EXPECT_EQ(batches[0].texture, red);
        // Two parts mean that both red images were merged into the first batch.
        EXPECT_EQ(batches[0].parts, row.batches == 2 ? 2 : 1);
        EXPECT_EQ(batches[row.batches - 1].texture, row.batches == 2 ? blue : red);
        // Without this the first row's images would still be on the canvas and be batched with the
        // second row's.
        Host::DestroyImmediate(group);
    }
}

TEST_F(CanvasDrawTest, DrawsInHierarchyOrderAndSkipsWhatIsNotShown) {
    // Each image has its own texture, so each is one batch and the batch order is the draw order.
    auto texture = [] { return std::make_shared<Host::Texture2D>(2, 2); };
    auto* parent = AddImage(canvasObject, "Parent", {0, 0}, {10, 10}, texture());
    auto* child = AddImage(parent->sceneObject(), "Child", {10, 0}, {10, 10}, texture());
    auto* sibling = AddImage(canvasObject, "Sibling", {20, 0}, {10, 10}, texture());
    // From here on each image is hidden in a different way: inactive object, disabled component,
    // culled renderer, zero alpha, and a disabled canvas above it. A batch count over 3 means that
    // one of them got through.
    AddImage(canvasObject, "Inactive", {30, 0}, {10, 10}, texture())->sceneObject()->SetActive(false);
    AddImage(canvasObject, "Disabled", {40, 0}, {10, 10}, texture())->setEnabled(false);
    AddImage(canvasObject, "Culled", {50, 0}, {10, 10}, texture())->canvasRenderer()->cull = true;
    AddImage(canvasObject, "Transparent", {60, 0}, {10, 10}, texture())->color.a = 0;
    auto* nested = Host::SceneObject::Create("Nested", canvasObject, true);
    nested->AddComponent<Host::Canvas>()->setEnabled(false);
    AddImage(nested, "Under a disabled canvas", {70, 0}, {10, 10}, texture());

    auto batches = Build();
    ASSERT_EQ(batches.size(), 3u);
    EXPECT_EQ(batches[0].texture, parent->sprite->texture);
    EXPECT_EQ(batches[1].texture, child->sprite->texture);
    EXPECT_EQ(batches[2].texture, sibling->sprite->texture);

    // The child moves along with its parent, so the order becomes sibling, parent, child.
    parent->sceneObject()->transform()->SetAsLastSibling();
    batches = Build();
    EXPECT_EQ(batches[0].texture, sibling->sprite->texture);
    EXPECT_EQ(batches[2].texture, child->sprite->texture);
}

TEST_F(CanvasDrawTest, TintsWithColourAndRendererAlpha) {
    auto* image = AddImage(canvasObject, "Image", {0, 0}, {10, 10});
    image->color = {1, 0.5f, 0, 0.5f};
    image->canvasRenderer()->alpha = 0.5f;
    auto batches = Build();
    ASSERT_EQ(batches.size(), 1u);
    // The two alphas multiply, 0.5 * 0.5 = 0.25, while the renderer's alpha leaves red, green and
    // blue alone.
    for (const Host::Color& c : batches[0].colors)
        EXPECT_EQ(c, (Host::Color{1, 0.5f, 0, 0.25f}));
}

TEST_F(CanvasDrawTest, ClipRectsCutGeometryAndItsUvs) {
    auto* image = AddImage(canvasObject, "Image", {0, 0}, {100, 100}, red);
    // Canvas space has its origin in the middle of the screen: the image spans -200..-100, -150..-50.
    image->canvasRenderer()->EnableRectClipping({-150, -200, 400, 400}); // keeps the right half
    auto batches = Build();
    ASSERT_EQ(batches.size(), 1u);
    // The clip rect spans x -150..250 and y -200..200, so it cuts only the image's left half: x
    // -150..-100 remains at full height.
    EXPECT_EQ(batches[0].bounds, (Host::Rect{-150, -150, 50, 100}));
    // The cut edge must get the uv that belongs to its place: x = -150 gives u = 0.5 and x = -100
    // gives 1. Keeping u = 0 at the cut would squeeze the whole texture into the half that is
    // left.
    for (size_t i = 0; i < batches[0].positions.size(); ++i)
        EXPECT_FLOAT_EQ(batches[0].uvs[i].x, (batches[0].positions[i].x + 200) / 100);

    image->canvasRenderer()->EnableRectClipping({0, 0, 50, 50}); // nowhere near
    // A graphic clipped away entirely leaves no batch at all, not an empty one.
    EXPECT_EQ(Build().size(), 0u);
    image->canvasRenderer()->DisableRectClipping();
    EXPECT_EQ(Build()[0].bounds, (Host::Rect{-200, -150, 100, 100}));
}

TEST_F(CanvasDrawTest, OverlayCanvasesDrawOverTheScreenInSortingOrder) {
    canvas->scaleFactor = 2; // 200 x 150 canvas units on a 400 x 300 screen
    canvas->sortingOrder = 5;
    AddImage(canvasObject, "Top", {10, 20}, {30, 40}, red);
    auto* under = Host::SceneObject::Create("Under", nullptr, true);
    // Created later but sorted lower, so its pass must come first: the sorting order decides, not
    // the order of creation.
    under->AddComponent<Host::Canvas>()->sortingOrder = -1;
    AddImage(under, "Bottom", {0, 0}, {5, 5}, blue);

    Host::RenderPipeline::Install();
    Host::CanvasDraw::Install();
    Host::RenderPipeline::RenderFrame();
    Host::RenderPipeline::FinishFrame();
    ASSERT_EQ(renderer.passes.size(), 2u); // no camera: only the two canvases
    EXPECT_EQ(renderer.passes[0].draws[0].texture, blue);
    const auto& top = renderer.passes[1].draws[0];
    EXPECT_EQ(top.texture, red);
    // An overlay ignores depth, so nothing already drawn can hide it.
    EXPECT_EQ(top.state.zTest, Host::CompareFunction::Always);
    // Screen pixels: the canvas scale doubles the image's place and size.
    EXPECT_EQ(top.world[0], Vector3(20, 40, 0));
    // The far corner is (10 + 30) * 2 = 80 across and (20 + 40) * 2 = 120 up.
    EXPECT_EQ(top.world[2], Vector3(80, 120, 0));
    // The projection maps pixels 0..400 to -1..1, so x = 80 lands at -0.6.
    Host::Vector4 clip = renderer.passes[1].projection * Host::Vector4(top.world[2], 1);
    EXPECT_NEAR(clip.x, 80.0f / 400 * 2 - 1, 1e-5f);
}

TEST_F(CanvasDrawTest, CameraCanvasesDrawWithTheirCamera) {
    auto* cameraObject = Host::SceneObject::Create("Camera");
    auto* camera = cameraObject->AddComponent<Host::Camera>();
    auto* otherCamera = Host::SceneObject::Create("Other")->AddComponent<Host::Camera>();
    // Sees layer 5 only, which rules out the world-space canvas on layer 0. The screen canvas is
    // ruled out because it names the other camera.
    otherCamera->cullingMask = 1u << 5;

    canvas->renderMode = Host::RenderMode::WorldSpace;
    canvasObject->transform()->setPosition({0, 0, 5});
    AddImage(canvasObject, "In the world", {0, 0}, {1, 1}, red);
    auto* screenObject = Host::SceneObject::Create("Screen canvas", nullptr, true);
    auto* screenCanvas = screenObject->AddComponent<Host::Canvas>();
    screenCanvas->renderMode = Host::RenderMode::ScreenSpaceCamera;
    screenCanvas->worldCamera = camera;
    AddImage(screenObject, "On the camera plane", {0, 0}, {1, 1}, blue);

    // The comparison covers the order too: the screen canvas is listed ahead of the world one.
    EXPECT_EQ(Host::CanvasDraw::CameraCanvases(*camera), (std::vector<Host::Canvas*>{screenCanvas, canvas}));
    EXPECT_TRUE(Host::CanvasDraw::CameraCanvases(*otherCamera).empty()); // layer 0 unseen, not its canvas
    EXPECT_TRUE(Host::CanvasDraw::OverlayCanvases().empty());
    screenCanvas->worldCamera = nullptr; // without a camera it is laid over the screen
    EXPECT_EQ(Host::CanvasDraw::OverlayCanvases(), (std::vector<Host::Canvas*>{screenCanvas}));

    Host::CanvasDraw::Install();
    // The screen canvas lost its camera above and now counts as an overlay, so it adds no pass
    // here.
    Host::RenderPipeline::RenderCamera(*camera);
    ASSERT_EQ(renderer.passes.size(), 2u); // the camera's own pass, then the world canvas
    EXPECT_EQ(renderer.passes[1].view, camera->worldToCameraMatrix());
    EXPECT_EQ(renderer.passes[1].draws[0].texture, red);
    // In the world, other geometry can hide the canvas, so depth is tested. It is not written, so
    // the canvas's graphics do not block one another or what is drawn later.
    EXPECT_EQ(renderer.passes[1].draws[0].state.zTest, Host::CompareFunction::LessEqual);
    EXPECT_FALSE(renderer.passes[1].draws[0].state.zWrite);
}

TEST_F(CanvasDrawTest, TheFrameLaysOutCanvasesFirst) {
    int raised = 0;
    // Kept in a variable because the same delegate is needed again to unsubscribe.
    Host::Delegate<> counter([&raised] { ++raised; });
    Host::Canvas::willRenderCanvases += counter;
    Host::Screen::width = 640; // the canvas follows the screen at the next frame
    Host::RenderPipeline::Install();
    Host::CanvasDraw::Install();
    Host::RenderPipeline::RenderFrame();
    Host::RenderPipeline::FinishFrame();
    // One frame must raise the event exactly once. EXPECT lets the test run on to the unsubscribe
    // below even when this fails.
    EXPECT_EQ(raised, 1);
    EXPECT_EQ(canvas->rectTransform()->rect().width, 640);
    // The event is static and the delegate refers to the local `raised`, so it must be removed
    // before the test returns.
    Host::Canvas::willRenderCanvases -= counter;
}

} // namespace
