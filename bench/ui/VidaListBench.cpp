// The recycling list under a fling: 100,000 items of 40 canvas units in a 300 x 600 list (an
// 800 x 600 overlay canvas), scrolled from top to bottom by repeated flings through the input
// manager and then flung back up. One benchmark iteration is one frame; the time reported is the
// list's late step alone (the layout), measured inside the frame.
//
// Counters: views = the most view objects the list ever made; visible = the most items in view at
// once; reached = the furthest scroll position over the largest (1: the end); ended_at = the scroll
// position after the last frame. The goal is views <= visible + 2 (one view type) and under 0.5 ms a layout.
#include "framework/input/HalcyraInputManager.h"
#include "host/Loop.h"
#include "host/Screen.h"
#include "host/World.h"
#include "host/input/Input.h"
#include "host/ui/Canvas.h"
#include "ui/controls/list/ValueItem.h"
#include "ui/controls/list/VidaList.h"
#include "ui/core/VidaCanvas.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <string>

namespace {

using Halcyra::UI::List::ValueItem;
using Halcyra::UI::List::VidaList;

// A list that times its own late step.
class TimedList : public VidaList {
public:
    double lastSeconds = 0;
    void LateUpdate() override {
        auto start = std::chrono::steady_clock::now();
        VidaList::LateUpdate();
        lastSeconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    }
};

struct FlingDriver {
    int frame = 0;
    int direction = 1; // +1: towards the end (finger up)
    int step = 0;      // 0 idle, 1 pressed, 2 moved
    int flings = 0;
    // Queues the next event of a fling whenever the list has come to rest.
    void Next(const VidaList& list) {
        if (step == 0) {
            if (list.scrollMomentum() != 0) return;
            if (direction > 0 && list.scrollPosition() >= list.scrollMax())
                direction = -1;
            else if (direction < 0 && list.scrollPosition() <= 0)
                direction = 1;
        }
        const Host::Vector2 start{150, direction > 0 ? 100.0f : 500.0f};
        const Host::Vector2 flick{0, 4000.0f * static_cast<float>(direction)};
        switch (step) {
        case 0:
            Host::Input::QueueTouch(0, Host::TouchPhase::Began, start);
            ++flings;
            step = 1;
            break;
        case 1:
            Host::Input::QueueTouch(0, Host::TouchPhase::Moved, start + flick * 0.1f);
            step = 2;
            break;
        case 2:
            Host::Input::QueueTouch(0, Host::TouchPhase::Ended,
                                    start + flick * 0.1f + flick); // 4000 px a frame
            step = 0;
            break;
        }
    }
};

void BM_VidaListFling(benchmark::State& state) {
    const int count = static_cast<int>(state.range(0));
    Host::World::Reset();
    Host::Screen::width = 800;
    Host::Screen::height = 600;
    auto* manager = Host::SceneObject::Create("Engine")->AddComponent<Halcyra::Input::HalcyraInputManager>();
    manager->InitializeModule();
    auto* canvas = Host::SceneObject::Create("Canvas", nullptr, true);
    canvas->SetActive(false);
    canvas->AddComponent<Host::Canvas>();
    canvas->AddComponent<Halcyra::UI::VidaCanvas>();
    auto* listObject = Host::SceneObject::Create("List", canvas, true);
    auto* rect = static_cast<Host::RectTransform*>(listObject->transform());
    rect->setAnchorMin({0, 0});
    rect->setAnchorMax({0, 0});
    rect->setPivot({0, 0});
    rect->setSizeDelta({300, 600});
    auto* list = listObject->AddComponent<TimedList>();
    canvas->SetActive(true);
    for (int i = 0; i < count; ++i) {
        auto item = std::make_shared<ValueItem<std::string>>("item " + std::to_string(i), 40.0f);
        item->value = "Value " + std::to_string(i);
        list->AddItem(item);
    }
    Host::Loop::RunFrame(1.0f / 60.0f);
    Host::Loop::RunFrame(1.0f / 60.0f);

    FlingDriver fling;
    size_t views = 0, visible = 0;
    double total = 0, worst = 0;
    float furthest = 0;
    int64_t frames = 0;
    for (auto _ : state) {
        fling.Next(*list);
        Host::Loop::RunFrame(1.0f / 60.0f);
        state.SetIterationTime(list->lastSeconds);
        total += list->lastSeconds;
        worst = std::max(worst, list->lastSeconds);
        ++frames;
        furthest = std::max(furthest, list->scrollPosition());
        visible = std::max(visible, list->Links().size());
        views =
            std::max(views, listObject->GetComponentsInChildren<Halcyra::UI::List::ViewBase>(true).size());
    }
    state.counters["views"] = static_cast<double>(views);
    state.counters["visible"] = static_cast<double>(visible);
    state.counters["worst_ms"] = worst * 1e3;
    state.counters["mean_ms"] = frames ? total / static_cast<double>(frames) * 1e3 : 0;
    state.counters["reached"] = list->scrollMax() > 0 ? furthest / list->scrollMax() : 0; // 1: the end
    state.counters["ended_at"] = list->scrollPosition();
    state.counters["flings"] = fling.flings;
    if (views > visible + 2) state.SkipWithError("more views than the visible count plus two");
    Host::World::Reset();
    Host::Screen::width = 1280;
    Host::Screen::height = 720;
}
BENCHMARK(BM_VidaListFling)->Arg(100000)->UseManualTime()->Iterations(16000)->Unit(benchmark::kMicrosecond);

} // namespace
