// The element picker under a fling: the 118 atom templates of content/scenes/AtomTemplates.json filled
// into 20 rows by the atom manager, in a 1048 x 1600 list (a 1080 x 1920 overlay canvas, the phone's
// portrait reference), scrolled from top to bottom by repeated flings through the input manager and
// flung back up. One benchmark iteration is one frame; the time reported is the list's late step
// alone (the layout, with the rows that enter syncing their views), measured inside the frame.
//
// Counters: views = the most row views the list ever made; visible = the most rows in view at once;
// reached = the furthest scroll position over the largest (1: the end). The goal is views <=
// visible + 2.
#include "app/scene/AtomController.h"
#include "app/scene/AtomManager.h"
#include "app/screens/RowView.h"
#include "framework/core/HalcyraLifecycle.h"
#include "framework/input/HalcyraInputManager.h"
#include "host/Log.h"
#include "host/Loop.h"
#include "host/Resources.h"
#include "host/Scene.h"
#include "host/SceneFile.h"
#include "host/Screen.h"
#include "host/World.h"
#include "host/input/Input.h"
#include "host/ui/Canvas.h"
#include "ui/controls/list/VidaList.h"
#include "ui/core/VidaCanvas.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>

namespace {

using Halcyra::UI::List::VidaList;

constexpr float kWidth = 1048, kHeight = 1600;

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

// Queues the next event of a fling whenever the list has come to rest; turns at either end.
struct FlingDriver {
    int direction = 1; // +1: towards the end (finger up)
    int step = 0;      // 0 idle, 1 pressed, 2 moved
    int flings = 0;
    void Next(const VidaList& list) {
        if (step == 0) {
            if (list.scrollMomentum() != 0) return;
            if (direction > 0 && list.scrollPosition() >= list.scrollMax())
                direction = -1;
            else if (direction < 0 && list.scrollPosition() <= 0)
                direction = 1;
        }
        const Host::Vector2 start{500, direction > 0 ? 300.0f : 1500.0f};
        const Host::Vector2 flick{0, 400.0f * static_cast<float>(direction)};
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
            Host::Input::QueueTouch(0, Host::TouchPhase::Ended, start + flick * 0.1f + flick);
            step = 0;
            break;
        }
    }
};

// The picker with the real templates, filled by the atom manager; null when it cannot be made.
TimedList* BuildPicker(benchmark::State& state) {
    Host::World::Reset();
    Host::Log::SetEcho(false);
    Host::Screen::width = 1080;
    Host::Screen::height = 1920;
    auto path = Host::Resources::Find("scenes/AtomTemplates.json");
    if (!path || !Host::SceneFile::Load(path->string(), Host::SceneFile::Mode::Additive)) {
        state.SkipWithError("the atom templates did not load");
        return nullptr;
    }
    Host::SceneObject::Create("Tick")->AddComponent<Halcyra::HalcyraUpdate>();
    Host::SceneObject::Create("Engine")
        ->AddComponent<Halcyra::Input::HalcyraInputManager>()
        ->InitializeModule();
    auto* canvas = Host::SceneObject::Create("Canvas", nullptr, true);
    canvas->SetActive(false);
    canvas->AddComponent<Host::Canvas>();
    canvas->AddComponent<Halcyra::UI::VidaCanvas>();
    auto* listObject = Host::SceneObject::Create("Picker", canvas, true);
    auto* rect = static_cast<Host::RectTransform*>(listObject->transform());
    rect->setAnchorMin({0, 0});
    rect->setAnchorMax({0, 0});
    rect->setPivot({0, 0});
    rect->setAnchoredPosition({16, 160});
    rect->setSizeDelta({kWidth, kHeight});
    auto* list = listObject->AddComponent<TimedList>();
    canvas->SetActive(true);

    auto* records = Host::SceneObject::Create("Atoms", nullptr, true);
    records->SetActive(false);
    auto* managerObject = Host::SceneObject::Create("Atom Manager");
    managerObject->SetActive(false);
    auto* manager = managerObject->AddComponent<AtomManager>();
    manager->protonTemplate = Host::SceneObject::CreateDetached("Proton");
    manager->neutronTemplate = Host::SceneObject::CreateDetached("Neutron");
    manager->atomList = list;
    manager->atomContainer = records->transform();
    for (const auto& t : Host::Templates::All())
        if (auto* atom = t->GetComponent<AtomController>()) manager->atomTemplates.emplace_back(atom);
    managerObject->SetActive(true);
    for (int i = 0; i < 3; ++i)
        Host::Loop::RunFrame(1.0f / 60.0f);
    if (list->count() != 20) {
        state.SkipWithError("the picker was not filled with 20 rows");
        return nullptr;
    }
    return list;
}

void BM_PickerListFling(benchmark::State& state) {
    TimedList* list = BuildPicker(state);
    if (!list) return;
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
        views = std::max(views, list->sceneObject()->GetComponentsInChildren<RowView>(true).size());
    }
    state.counters["views"] = static_cast<double>(views);
    state.counters["visible"] = static_cast<double>(visible);
    state.counters["worst_ms"] = worst * 1e3;
    state.counters["mean_ms"] = frames ? total / static_cast<double>(frames) * 1e3 : 0;
    state.counters["reached"] = list->scrollMax() > 0 ? furthest / list->scrollMax() : 0;
    state.counters["flings"] = fling.flings;
    if (views > visible + 2) state.SkipWithError("more views than the visible count plus two");
    Host::World::Reset();
    Host::Screen::width = 1280;
    Host::Screen::height = 720;
}
BENCHMARK(BM_PickerListFling)->UseManualTime()->Iterations(2000)->Unit(benchmark::kMicrosecond);

} // namespace
