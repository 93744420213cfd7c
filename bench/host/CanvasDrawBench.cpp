// A screen canvas of 300 images (a third each simple, nine-sliced and filled) at 1280x720: building its
// draw list alone, and a whole frame of it on the null renderer (canvas layout, geometry, batching and
// the meshes the renderer would upload). Texts on the canvas: bench/services/text/.
#include "host/Log.h"
#include "host/Screen.h"
#include "host/World.h"
#include "host/render/RenderPipeline.h"
#include "host/render/Renderer.h"
#include "host/render/Texture.h"
#include "host/ui/Canvas.h"
#include "host/ui/CanvasDraw.h"
#include "host/ui/Graphic.h"

#include <benchmark/benchmark.h>

using namespace Host;

namespace {

// Lays out a grid of images under one canvas and times turning it into draw data. BuildCanvas
// resets the world before building, so each benchmark starts from its own canvas, and the pointer
// it returns is not an owning one. One benchmark hands the canvas to CanvasDraw::Build directly;
// the other leaves it in the world and runs whole frames through the active renderer.
Canvas* BuildCanvas(int images) {
    World::Reset();
    Log::SetEcho(false);
    Screen::width = 1280;
    Screen::height = 720;
    auto* canvasObject = SceneObject::Create("Canvas", nullptr, true);
    auto* canvas = canvasObject->AddComponent<Canvas>();
    auto frame = Sprite::Create(std::make_shared<Texture2D>(32, 32), {}, {8, 8, 8, 8});
    for (int i = 0; i < images; ++i) {
        auto* o = SceneObject::Create("Image", canvasObject, true);
        auto* rt = static_cast<RectTransform*>(o->transform());
        rt->setAnchorMin({0, 0});
        rt->setAnchorMax({0, 0});
        rt->setSizeDelta({56, 28});
        // Twenty images to a row, 62 apart, with rows 34 apart, so images of 56 x 28 keep a gap of
        // 6 both ways. Image 299 is in column 19 of row 14, at (1208, 496).
        rt->setAnchoredPosition({30.0f + float(i % 20) * 62, 20.0f + float(i / 20) * 34});
        auto* image = o->AddComponent<Image>();
        image->sprite = frame;
        // 300 images give 100 of each type, and neighbours in a row or column differ in type.
        image->type = i % 3 == 0   ? Image::Type::Simple
                      : i % 3 == 1 ? Image::Type::Sliced
                                   : Image::Type::Filled;
        image->fillMethod = Image::FillMethod::Radial360;
        image->fillAmount = 0.7f;
    }
    return canvas;
}

void CanvasDrawBuildImages(benchmark::State& state) {
    Canvas* canvas = BuildCanvas(int(state.range(0)));
    // The batcher outlives the loop, so its counts can be read once timing has ended.
    CanvasBatcher batches;
    for (auto _ : state) {
        CanvasDraw::Build(*canvas, batches);
        benchmark::ClobberMemory();
    }
    state.counters["batches"] = double(batches.size());
    state.counters["vertices"] = double(batches.vertexCount());
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(CanvasDrawBuildImages)->Arg(300)->Unit(benchmark::kMicrosecond);

void CanvasDrawFrameNullImages(benchmark::State& state) {
    BuildCanvas(int(state.range(0)));
    NullRenderer null;
    Renderer::SetActive(&null);
    CanvasDraw::Install();
    for (auto _ : state) {
        RenderPipeline::RenderFrame();
        RenderPipeline::FinishFrame();
    }
    state.counters["draws"] = double(null.stats().drawCalls);
    // The renderer is a local object, so it must stop being the active one before this function
    // returns and destroys it.
    Renderer::SetActive(nullptr);
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(CanvasDrawFrameNullImages)->Arg(300)->Unit(benchmark::kMicrosecond);

} // namespace
