// The input manager's per-frame step over real UI elements: 500 elements (250 panels, each with a
// button) under an 800 x 600 overlay canvas and 10 standing contacts, so every hit test goes through
// the rect transforms.
#include "framework/input/HalcyraInputManager.h"
#include "host/Loop.h"
#include "host/Screen.h"
#include "host/World.h"
#include "host/input/Input.h"
#include "host/ui/Canvas.h"
#include "ui/core/UIElement.h"
#include "ui/core/VidaCanvas.h"

#include <benchmark/benchmark.h>

namespace {

using Halcyra::Input::HalcyraInputManager;

// Times HalcyraInputManager::Update alone over nested elements while queued touches stay held.
// Panel makes a rect with its anchors and pivot at zero, so the given position and size apply
// directly within the parent; it serves both the grid cells and the smaller buttons inside them.
// Two full frames run before the measuring loop, and the element and contact counts are checked
// after them. At the end World is reset and the screen size set to 1280 x 720.
Host::SceneObject* Panel(Host::SceneObject* parent, Host::Rect r) {
    auto* object = Host::SceneObject::Create("Panel", parent, true);
    auto* rect = static_cast<Host::RectTransform*>(object->transform());
    rect->setAnchorMin({0, 0});
    rect->setAnchorMax({0, 0});
    rect->setPivot({0, 0});
    rect->setAnchoredPosition({r.x, r.y});
    rect->setSizeDelta({r.width, r.height});
    return object;
}

void BM_UIElementPropagation(benchmark::State& state) {
    const int elements = static_cast<int>(state.range(0));
    const int contacts = static_cast<int>(state.range(1));
    Host::World::Reset();
    Host::Screen::width = 800;
    Host::Screen::height = 600;
    auto* manager = Host::SceneObject::Create("Engine")->AddComponent<HalcyraInputManager>();
    manager->InitializeModule();
    auto* canvas = Host::SceneObject::Create("Canvas", nullptr, true);
    canvas->SetActive(false);
    canvas->AddComponent<Host::Canvas>();
    canvas->AddComponent<Halcyra::UI::VidaCanvas>();
    // Each pass adds two elements, hence the half. For 500 elements, 25 columns of 32 and 10 lines
    // of 60 tile the 800 x 600 screen exactly; the last cell, i = 249, starts at {768, 540}.
    for (int i = 0; i < elements / 2; ++i) {
        Host::Rect cell{static_cast<float>(i % 25) * 32, static_cast<float>(i / 25 % 10) * 60, 32, 60};
        auto* panel = Panel(canvas, cell);
        Panel(panel, {4, 4, 24, 52})->AddComponent<Halcyra::UI::UIElement>();
        panel->AddComponent<Halcyra::UI::UIElement>();
    }
    canvas->SetActive(true);
    // No Ended is queued, so the contacts stay down throughout the timing. Finger 0 begins at {16,
    // 30}, the middle of the first cell, and finger 9 at {646, 480}.
    for (int finger = 0; finger < contacts; ++finger)
        Host::Input::QueueTouch(finger, Host::TouchPhase::Began,
                                {16.0f + 70.0f * static_cast<float>(finger), 30.0f + 50.0f * (finger % 10)});
    Host::Loop::RunFrame(1.0f / 60.0f);
    Host::Loop::RunFrame(1.0f / 60.0f);
    if (manager->elements().size() != static_cast<size_t>(elements) ||
        manager->selections().size() != static_cast<size_t>(contacts))
        state.SkipWithError("scene not as expected");

    for (auto _ : state) {
        manager->Update();
        benchmark::ClobberMemory();
    }
    // An item is one element and contact pair: 500 x 10 makes 5,000 per update.
    state.SetItemsProcessed(state.iterations() * elements * contacts);
    Host::World::Reset();
    Host::Screen::width = 1280;
    Host::Screen::height = 720;
}
BENCHMARK(BM_UIElementPropagation)->Args({500, 10})->Unit(benchmark::kMicrosecond);

} // namespace
