// The element picker under a fling: the 118 atom templates of content/scenes/AtomTemplates.json filled
// into 20 rows by the atom manager, in a 1048 x 1600 list (a 1080 x 1920 overlay canvas, the phone's
// portrait reference), scrolled from top to bottom by repeated flings through the input manager and
// flung back up (bench/support/ListFling.h); the layout timed includes the rows that enter syncing their
// views. The goal is views <= visible + 2.
#include "app/scene/AtomController.h"
#include "app/scene/AtomManager.h"
#include "app/screens/RowView.h"
#include "bench/support/ListFling.h"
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

namespace {

using ListBench::TimedList;

constexpr float kWidth = 1048, kHeight = 1600;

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
    ListBench::RunFlings(state, *list, {{500, 300}, {500, 1500}, 400}, [list] {
        return list->sceneObject()->GetComponentsInChildren<RowView>(true).size();
    });
    Host::World::Reset();
    Host::Screen::width = 1280;
    Host::Screen::height = 720;
}
BENCHMARK(BM_PickerListFling)->UseManualTime()->Iterations(2000)->Unit(benchmark::kMicrosecond);

} // namespace
