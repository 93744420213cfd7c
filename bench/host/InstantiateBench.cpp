// Cloning an atom-sized template (a root with 236 particles, each with a component holding references)
// and loading / writing a scene file of the same tree.
#include "host/Reflect.h"
#include "host/Scene.h"
#include "host/SceneFile.h"
#include "host/Transform.h"
#include "host/World.h"

#include <benchmark/benchmark.h>

namespace {

// Times cloning, loading and saving one tree of objects. BenchParticle gives each child two
// references to follow, one to the root and one to the next particle, and the reflection block
// below names its four fields. MakeTemplate builds the tree detached, and each benchmark clones it
// through Instantiate, either as the timed work or to set up a scene. Each benchmark resets the
// world before and after.
struct BenchParticle : Host::Component {
    float radius = 0.0137f;
    int index = 0;
    Host::Ref<Host::SceneObject> atom;
    Host::Ref<BenchParticle> next;
};

} // namespace

HOST_REFLECT(BenchParticle, "Bench.Particle", Host::Component) {
    c.Field("radius", &BenchParticle::radius);
    c.Field("index", &BenchParticle::index);
    c.Field("atom", &BenchParticle::atom);
    c.Field("next", &BenchParticle::next);
}

namespace {

constexpr int particles = 236;

Host::SceneObject* MakeTemplate() {
    Host::SceneObject* root = Host::SceneObject::CreateDetached("Atom");
    BenchParticle* previous = nullptr;
    for (int i = 0; i < particles; ++i) {
        Host::SceneObject* o = Host::SceneObject::Create("p" + std::to_string(i), root);
        o->transform()->setLocalPosition({i * 0.001f, 0, 0});
        auto* p = o->AddComponent<BenchParticle>();
        p->index = i;
        p->atom = root;
        // The link is set one step late, once the next particle exists: at i = 1, particle 0 gets
        // particle 1. The last one, 235, keeps an empty next.
        if (previous) previous->next = p;
        previous = p;
    }
    return root;
}

void BM_InstantiateAtomTemplate(benchmark::State& state) {
    Host::World::Reset();
    Host::SceneObject* templ = MakeTemplate();
    for (auto _ : state) {
        Host::SceneObject* clone = Host::Instantiate(templ);
        benchmark::DoNotOptimize(clone);
        // Destroying the clone is left out of the timing, and doing it in each iteration keeps
        // clones from piling up.
        state.PauseTiming();
        Host::DestroyImmediate(clone);
        state.ResumeTiming();
    }
    // The root counts too, which makes 237 objects a clone.
    state.SetItemsProcessed(state.iterations() * (particles + 1));
    Host::World::Reset();
}
BENCHMARK(BM_InstantiateAtomTemplate)->Unit(benchmark::kMicrosecond);

void BM_SceneFileLoadAtom(benchmark::State& state) {
    Host::World::Reset();
    Host::SceneObject* templ = MakeTemplate();
    Host::Instantiate(templ);
    std::string text = Host::SceneFile::SaveText();
    for (auto _ : state) {
        // The reset is untimed and gives each load a fresh world. The text is a separate string,
        // so it survives the reset, while templ must not be used from here on.
        state.PauseTiming();
        Host::World::Reset();
        state.ResumeTiming();
        benchmark::DoNotOptimize(Host::SceneFile::LoadText(text, "bench.json"));
    }
    state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(text.size()));
    Host::World::Reset();
}
BENCHMARK(BM_SceneFileLoadAtom)->Unit(benchmark::kMicrosecond);

void BM_SceneFileSaveAtom(benchmark::State& state) {
    Host::World::Reset();
    Host::Instantiate(MakeTemplate());
    for (auto _ : state)
        benchmark::DoNotOptimize(Host::SceneFile::SaveText());
    Host::World::Reset();
}
BENCHMARK(BM_SceneFileSaveAtom)->Unit(benchmark::kMicrosecond);

} // namespace
