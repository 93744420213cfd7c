// A screen canvas of 200 nine-sliced images and 100 texts at 1280x720 (a list of labelled rows): its
// draw list alone with the texts' layouts kept, the same with every text changed each time (layout
// cost), and a whole frame on the null renderer and on llvmpipe.
#include "host/Log.h"
#include "host/Screen.h"
#include "host/World.h"
#include "host/gl/GLContext.h"
#include "host/render/GLRenderer.h"
#include "host/render/RenderPipeline.h"
#include "host/render/Renderer.h"
#include "host/render/Texture.h"
#include "host/ui/Canvas.h"
#include "host/ui/CanvasDraw.h"
#include "host/ui/Graphic.h"
#include "services/text/TextGraphic.h"

#define GL_GLEXT_PROTOTYPES
#include <GL/glcorearb.h>
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

using namespace Host;
using Services::Text::TextGraphic;

namespace {

// Each benchmark starts from the scene BuildCanvas puts in the global World, then times a
// different share of the canvas work. Two call CanvasDraw::Build directly and reuse one
// CanvasBatcher, after an untimed build that takes the first-time glyph work out of the
// measurement. The other two run whole frames through RenderPipeline, which need an active
// Renderer and CanvasDraw::Install beforehand, and they clear the active renderer before their
// local one is destroyed.
const char* const kNames[] = {"Hydrogen", "Helium",   "Lithium", "Beryllium", "Boron",
                              "Carbon",   "Nitrogen", "Oxygen",  "Fluorine",  "Neon"};

struct Scene {
    Canvas* canvas = nullptr;
    std::vector<TextGraphic*> texts;
};

Scene BuildCanvas() {
    World::Reset();
    Log::SetEcho(false);
    Screen::width = 1280;
    Screen::height = 720;
    Scene scene;
    auto* canvasObject = SceneObject::Create("Canvas", nullptr, true);
    scene.canvas = canvasObject->AddComponent<Canvas>();
    auto frame = Sprite::Create(std::make_shared<Texture2D>(32, 32), {}, {8, 8, 8, 8});
    // Ten columns by twenty lines: the pitch of 126 x 34 against a size of 120 x 30 keeps rows
    // apart, and i = 199 lands at {1192 + 8, 666}, within the screen.
    for (int i = 0; i < 200; ++i) {
        auto* o = SceneObject::Create("Row", canvasObject, true);
        auto* rt = static_cast<RectTransform*>(o->transform());
        rt->setAnchorMin({0, 0});
        rt->setAnchorMax({0, 0});
        rt->setSizeDelta({120, 30});
        rt->setAnchoredPosition({66.0f + float(i % 10) * 126, 20.0f + float(i / 10) * 34});
        auto* image = o->AddComponent<Image>();
        image->sprite = frame;
        image->type = Image::Type::Sliced;
        // Only even rows get a label, which gives 100 texts for 200 images. Row 24 becomes
        // "Lithium 13": name index 12 % 10 = 2, number 12 + 1.
        if (i % 2) continue;
        auto* label = SceneObject::Create("Label", o, true);
        auto* lrt = static_cast<RectTransform*>(label->transform());
        lrt->setAnchorMin({0, 0});
        lrt->setAnchorMax({1, 1});
        // The anchors span the row, so the size is relative to it: -8 leaves a label 112 wide in a
        // row of 120.
        lrt->setSizeDelta({-8, 0});
        auto* text = label->AddComponent<TextGraphic>();
        text->SetText(std::string(kNames[(i / 2) % 10]) + " " + std::to_string(i / 2 + 1));
        text->fontSize = 16;
        text->alignment = Services::Text::TextAnchor::MiddleLeft;
        scene.texts.push_back(text);
    }
    return scene;
}

void CanvasDrawBuildImagesAndTexts(benchmark::State& state) {
    Scene scene = BuildCanvas();
    CanvasBatcher batches;
    CanvasDraw::Build(*scene.canvas, batches); // glyphs into the atlas, layouts kept
    for (auto _ : state) {
        CanvasDraw::Build(*scene.canvas, batches);
        benchmark::ClobberMemory();
    }
    state.counters["batches"] = double(batches.size());
    state.counters["vertices"] = double(batches.vertexCount());
    // 200 images plus 100 texts are built per iteration.
    state.SetItemsProcessed(state.iterations() * 300);
}
BENCHMARK(CanvasDrawBuildImagesAndTexts)->Unit(benchmark::kMicrosecond);

void CanvasDrawBuildTextsChanging(benchmark::State& state) {
    Scene scene = BuildCanvas();
    CanvasBatcher batches;
    CanvasDraw::Build(*scene.canvas, batches);
    int round = 0;
    for (auto _ : state) {
        // Raised before use so that even the first timed round differs from the text BuildCanvas
        // set: label 0 goes from "Hydrogen 1" to "Helium 1". Each later round shifts the name by
        // one again, so no label keeps its string.
        ++round;
        for (size_t i = 0; i < scene.texts.size(); ++i)
            scene.texts[i]->SetText(std::string(kNames[(i + size_t(round)) % 10]) + " " +
                                    std::to_string(i + 1));
        CanvasDraw::Build(*scene.canvas, batches);
        benchmark::ClobberMemory();
    }
    // Counts the 100 changed texts only, although the images are rebuilt as well.
    state.SetItemsProcessed(state.iterations() * 100);
}
BENCHMARK(CanvasDrawBuildTextsChanging)->Unit(benchmark::kMicrosecond);

void CanvasDrawFrameNullImagesAndTexts(benchmark::State& state) {
    // The returned pointers are not needed here, since the frame draws what is in World.
    BuildCanvas();
    NullRenderer null;
    Renderer::SetActive(&null);
    CanvasDraw::Install();
    for (auto _ : state) {
        RenderPipeline::RenderFrame();
        RenderPipeline::FinishFrame();
    }
    state.counters["draws"] = double(null.stats().drawCalls);
    Renderer::SetActive(nullptr);
}
BENCHMARK(CanvasDrawFrameNullImagesAndTexts)->Unit(benchmark::kMicrosecond);

void CanvasDrawFrameGLImagesAndTexts(benchmark::State& state) {
    BuildCanvas();
    if (!GLContext::Main()) {
        state.SkipWithError("no OpenGL context");
        return;
    }
    auto gl = GLRenderer::Create();
    Renderer::SetActive(gl.get());
    CanvasDraw::Install();
    for (auto _ : state) {
        RenderPipeline::RenderFrame();
        // Waits for the queued GL work, so the iteration includes the drawing and not just the
        // issuing of commands.
        glFinish();
        RenderPipeline::FinishFrame();
    }
    state.counters["draws"] = double(gl->stats().drawCalls);
    // Must come before `gl` goes out of scope, or the active renderer would dangle.
    Renderer::SetActive(nullptr);
    World::Reset();
}
BENCHMARK(CanvasDrawFrameGLImagesAndTexts)->Unit(benchmark::kMillisecond);

} // namespace
