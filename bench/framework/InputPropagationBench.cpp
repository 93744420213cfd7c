// Cost of the input manager's per-frame step: 500 registered elements (250 panels, each with a
// button drawn over it) and 10 live contacts standing on them, each record hit-tested against every
// element, targeted by canvas order and delivered.
#include "framework/input/HalcyraInputManager.h"
#include "host/Loop.h"
#include "host/SceneObject.h"
#include "host/World.h"
#include "host/input/Input.h"
#include "host/ui/RectTransform.h"

#include <benchmark/benchmark.h>

namespace {

using Halcyra::Input::HalcyraInputManager;

// An element with a pixel rect and a fixed canvas order: the manager's own cost, without the host's
// rect transform math.
struct Cell : Host::Component, Halcyra::Input::IInteractionTarget {
    Host::Rect rect{};
    std::vector<int> order;
    int calls = 0;
    void OnSelected(const Halcyra::Input::InteractionPtr&) override { ++calls; }
    void OnInteraction(std::span<const bool> contains, const Halcyra::Input::Interactions&) override {
        calls += contains.empty() ? 0 : contains[0];
    }
    void OnDeselected() override { ++calls; }
    bool ContainsPixelCoordinates(Host::Vector2 p) override { return rect.Contains(p); }
    bool activeInHierarchy() const override { return sceneObject()->activeInHierarchy(); }
    bool culledInHierarchy() const override { return false; }
    bool selectableInHierarchy() const override { return true; }
    const std::vector<int>& GetCanvasOrder() override { return order; }
};

void BM_InputPropagation(benchmark::State& state) {
    const int elements = static_cast<int>(state.range(0));
    const int contacts = static_cast<int>(state.range(1));
    Host::World::Reset();
    auto* manager = Host::SceneObject::Create("Engine")->AddComponent<HalcyraInputManager>();
    manager->InitializeModule();
    // Panels in a 25 x 10 grid of 32 x 60 px cells over 800 x 600, each with a button inside.
    for (int i = 0; i < elements / 2; ++i) {
        Host::Rect cell{static_cast<float>(i % 25) * 32, static_cast<float>(i / 25 % 10) * 60, 32, 60};
        auto* panel = Host::SceneObject::Create("Panel", nullptr, true)->AddComponent<Cell>();
        panel->rect = cell;
        panel->order = {0, i};
        manager->RegisterUI(panel);
        auto* button = Host::SceneObject::Create("Button", nullptr, true)->AddComponent<Cell>();
        button->rect = {cell.x + 4, cell.y + 4, 24, 52};
        button->order = {0, i, 0};
        manager->RegisterUI(button);
    }
    for (int finger = 0; finger < contacts; ++finger)
        Host::Input::QueueTouch(finger, Host::TouchPhase::Began,
                                {16.0f + 70.0f * static_cast<float>(finger), 30.0f + 50.0f * (finger % 10)});
    Host::Loop::RunFrame(1.0f / 60.0f);
    Host::Loop::RunFrame(1.0f / 60.0f); // the contacts now stand still
    if (HalcyraInputManager::interactions().size() != static_cast<size_t>(contacts))
        state.SkipWithError("contacts not live");

    for (auto _ : state) {
        manager->Update();
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * elements * contacts);
    Host::World::Reset();
}
BENCHMARK(BM_InputPropagation)
    ->Args({500, 10})
    ->Args({500, 1})
    ->Args({100, 10})
    ->Unit(benchmark::kMicrosecond);

} // namespace
