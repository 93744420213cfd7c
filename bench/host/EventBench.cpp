// Cost of one event emission by handler count, and of one headless frame of a 1,000-object scene.
#include "host/Event.h"
#include "host/Loop.h"
#include "host/Scene.h"
#include "host/Transform.h"
#include "host/World.h"

#include <benchmark/benchmark.h>

namespace {

// Times two host costs: passing one event to a number of handlers, and running one frame over many
// objects with an Update. Counter is the target the event's delegates call, and Spinner is the
// component that gives each object of the frame benchmark some work.
struct Counter : Host::Object {
    int hits = 0;
    void Hit(int v) { hits += v; }
};

void BM_EventInvoke(benchmark::State& state) {
    const int handlers = static_cast<int>(state.range(0));
    // Delegates are given raw pointers, so each Counter has its own allocation and stays put while
    // the vector grows. Declared before the event, the counters also outlive it.
    std::vector<std::unique_ptr<Counter>> counters;
    Host::Event<int> event;
    for (int i = 0; i < handlers; ++i) {
        counters.push_back(std::make_unique<Counter>());
        event += Host::Delegate(counters.back().get(), &Counter::Hit);
    }
    for (auto _ : state) {
        event.Invoke(1);
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * handlers);
}
BENCHMARK(BM_EventInvoke)->Arg(1)->Arg(10)->Arg(100);

struct Spinner : Host::Component {
    float angle = 0;
    void Update() override {
        angle += 1.0f;
        // The angle is new in each frame, so the transform is really changed every time.
        transform()->setLocalEulerAngles({0, angle, 0});
    }
};

void BM_HeadlessFrame1000Objects(benchmark::State& state) {
    Host::World::Reset();
    for (int i = 0; i < 1000; ++i)
        Host::SceneObject::Create("o" + std::to_string(i))->AddComponent<Spinner>();
    Host::Loop::RunFrame(1.0f / 60); // Start calls out of the timed loop
    for (auto _ : state) {
        Host::Loop::RunFrame(1.0f / 60);
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * 1000);
    Host::World::Reset();
}
BENCHMARK(BM_HeadlessFrame1000Objects)->Unit(benchmark::kMicrosecond);

} // namespace
