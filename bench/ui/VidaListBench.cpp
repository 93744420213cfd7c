// The recycling list under a fling: 100,000 items of 40 canvas units in a 300 x 600 list (an
// 800 x 600 overlay canvas), scrolled from top to bottom by repeated flings through the input
// manager and then flung back up (bench/support/ListFling.h). The goal is views <= visible + 2 (one view
// type) and under 0.5 ms a layout.
#include "bench/support/ListFling.h"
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
#include <string>

namespace {

using Halcyra::UI::List::ValueItem;
using ListBench::TimedList;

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

    ListBench::RunFlings(state, *list, {{150, 100}, {150, 500}, 4000}, [listObject] {
        return listObject->GetComponentsInChildren<Halcyra::UI::List::ViewBase>(true).size();
    });
    Host::World::Reset();
    Host::Screen::width = 1280;
    Host::Screen::height = 720;
}
BENCHMARK(BM_VidaListFling)->Arg(1000)->Arg(10000)->Arg(100000)->Arg(1000000)->UseManualTime()->Iterations(16000)->Unit(benchmark::kMicrosecond);

} // namespace
