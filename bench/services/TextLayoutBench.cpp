// Layout cost of the app's labels: warm atlas (every glyph already rendered) unless named "Cold".
#include "services/text/Font.h"
#include "services/text/FontRegistry.h"
#include "services/text/TextLayout.h"

#include <benchmark/benchmark.h>

using namespace Services::Text;

namespace {

// 40 characters each.
const char* kLatinLabel = "Praseodymium 59: a soft, silvery metal..";
const char* kMixedLabel = "Hydrogen الهيدروجين Водород Υδρογόνο H 1";

TextSettings LabelSettings() {
    TextSettings s;
    s.font = FontRegistry::Default();
    s.fontSize = 36;
    s.alignment = TextAnchor::MiddleCenter;
    return s;
}

void TextLayoutLabel(benchmark::State& state, const char* text) {
    const TextSettings s = LabelSettings();
    Layout(text, s, 800, 64); // renders the glyphs once
    for (auto _ : state) {
        TextLayout layout = Layout(text, s, 800, 64);
        benchmark::DoNotOptimize(layout.quads.data());
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK_CAPTURE(TextLayoutLabel, Latin, kLatinLabel);
BENCHMARK_CAPTURE(TextLayoutLabel, Mixed, kMixedLabel);

void TextPreferredWidthLabel(benchmark::State& state) {
    const TextSettings s = LabelSettings();
    for (auto _ : state)
        benchmark::DoNotOptimize(PreferredWidth(kLatinLabel, s));
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(TextPreferredWidthLabel);

// The picker's cells: wrapped, best fit between 10 and 72 px in a 200 x 64 rect.
void TextLayoutAutoSize(benchmark::State& state) {
    TextSettings s = LabelSettings();
    s.autoSize = true;
    s.wrap = true;
    Layout(kLatinLabel, s, 200, 64);
    for (auto _ : state) {
        TextLayout layout = Layout(kLatinLabel, s, 200, 64);
        benchmark::DoNotOptimize(layout.fontSize);
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(TextLayoutAutoSize);

// A fresh font each time: every glyph of the label is rendered into the atlas.
void TextLayoutColdAtlas(benchmark::State& state) {
    TextSettings s = LabelSettings();
    const std::string path = FontRegistry::Default()->path();
    for (auto _ : state) {
        state.PauseTiming();
        s.font = Font::Load(path);
        state.ResumeTiming();
        TextLayout layout = Layout(kLatinLabel, s, 800, 64);
        benchmark::DoNotOptimize(layout.quads.data());
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(TextLayoutColdAtlas)->Unit(benchmark::kMillisecond);

} // namespace
