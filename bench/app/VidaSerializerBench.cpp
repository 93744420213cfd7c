// Saving and loading the toolkit's registry data of the app's main scene (content/scenes/Main.json
// with the atom templates, after its first frames): as the scene stands, and with authored contents
// the size of the app's own (the picker's 20 rows as the list's items, and a 118-row element table of
// key-value items whose two text styles and one image style are registered). Save is the serializer's
// save step (all eight arrays written), load its load step (all eight read, items re-linked).
#include "app/scene/AtomManager.h"
#include "host/Log.h"
#include "host/Loop.h"
#include "host/Resources.h"
#include "host/Scene.h"
#include "host/SceneFile.h"
#include "host/World.h"
#include "ui/controls/list/KeyValueItem.h"
#include "ui/controls/list/VidaList.h"
#include "ui/core/Vida.h"
#include "ui/core/styles/ImageStyle.h"
#include "ui/core/styles/TextStyle.h"

#include <benchmark/benchmark.h>

namespace {

using namespace Halcyra::UI;

Halcyra::UI::VidaSerializer* BuildScene(bool authored, benchmark::State& state) {
    Host::World::Reset();
    Host::Log::SetEcho(false);
    for (const char* file : {"scenes/AtomTemplates.json", "scenes/Main.json"}) {
        auto path = Host::Resources::Find(file);
        bool main = std::string(file) == "scenes/Main.json";
        if (!path || !Host::SceneFile::Load(path->string(), main ? Host::SceneFile::Mode::Single
                                                                 : Host::SceneFile::Mode::Additive)) {
            state.SkipWithError("the scene did not load");
            return nullptr;
        }
    }
    for (int i = 0; i < 3; ++i)
        Host::Loop::RunFrame(1.0f / 60);
    VidaSerializer* s = Vida::serializer();
    if (!authored) return s;
    auto* picker = Host::Scene::Active().FindObjectOfType<List::VidaList>(true);
    if (!picker) {
        state.SkipWithError("no picker list");
        return nullptr;
    }
    for (int i = 0; i < picker->count(); ++i)
        s->listItems[picker->id()].push_back((*picker)[i]);
    auto name = Vida::CreateStyle<TextStyle>("ElementName");
    auto symbol = Vida::CreateStyle<TextStyle>("ElementSymbol");
    auto row = Vida::CreateStyle<ImageStyle>("ElementRow");
    name->color = {0.9f, 0.95f, 1, 1};
    auto& table = s->listItems[picker->id() + 1];
    for (int z = 1; z <= 118; ++z) {
        auto item = std::make_shared<List::KeyValueItem<std::string>>("element " + std::to_string(z), 64);
        item->key = "Element " + std::to_string(z);
        item->value = "E" + std::to_string(z);
        item->keyStyle = name;
        item->valueStyle = symbol;
        item->backgroundStyle = row;
        table.push_back(item);
    }
    s->preselectedItems[picker->id() + 1] = {table.front()->id()};
    return s;
}

size_t StoredBytes(const VidaSerializer& s) {
    return s.textStyleBytes.size() + s.imageStyleBytes.size() + s.listVisualBytes.size() +
           s.listItemBytes.size() + s.abstractItemBytes.size() + s.preselectedItemBytes.size() +
           s.itemTextStylesBytes.size() + s.itemImageStylesBytes.size();
}

void BM_SerializerSave(benchmark::State& state) {
    VidaSerializer* s = BuildScene(state.range(0) != 0, state);
    if (!s) return;
    for (auto _ : state)
        s->OnBeforeSerialize();
    state.counters["bytes"] = double(StoredBytes(*s));
}

void BM_SerializerLoad(benchmark::State& state) {
    VidaSerializer* s = BuildScene(state.range(0) != 0, state);
    if (!s) return;
    s->OnBeforeSerialize();
    size_t items = 0;
    for (auto _ : state) {
        s->OnAfterDeserialize();
        items = 0;
        for (const auto& [list, contents] : s->listItems)
            items += contents.size();
    }
    state.counters["bytes"] = double(StoredBytes(*s));
    state.counters["items"] = double(items);
}

BENCHMARK(BM_SerializerSave)->ArgName("authored")->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_SerializerLoad)->ArgName("authored")->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

} // namespace
