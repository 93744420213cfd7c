#pragma once
// Flinging a recycling list end to end through the input manager, for the list benchmarks: a list that
// times its own late step (the layout), a driver that queues one fling whenever the list has come to
// rest and turns at either end, and the measuring loop with its counters.
//
// Counters: views = the most view objects the list ever made; visible = the most items in view at
// once; reached = the furthest scroll position over the largest (1: the end); ended_at = the scroll
// position after the last frame. A run with more views than visible + 2 is reported as an error.
#include "host/Loop.h"
#include "host/Math.h"
#include "host/input/Input.h"
#include "ui/controls/list/VidaList.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <functional>

namespace ListBench {

class TimedList : public Halcyra::UI::List::VidaList {
public:
    double lastSeconds = 0;
    void LateUpdate() override {
        auto start = std::chrono::steady_clock::now();
        VidaList::LateUpdate();
        lastSeconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    }
};

struct FlingDriver {
    // Where a fling towards the end (finger up) and towards the start begin, and how far one moves.
    Host::Vector2 startTowardsEnd, startTowardsStart;
    float distance = 0;

    int direction = 1; // +1: towards the end
    int step = 0;      // 0 idle, 1 pressed, 2 moved
    int flings = 0;

    void Next(const Halcyra::UI::List::VidaList& list) {
        if (step == 0) {
            if (list.scrollMomentum() != 0) return;
            if (direction > 0 && list.scrollPosition() >= list.scrollMax())
                direction = -1;
            else if (direction < 0 && list.scrollPosition() <= 0)
                direction = 1;
        }
        const Host::Vector2 start = direction > 0 ? startTowardsEnd : startTowardsStart;
        const Host::Vector2 flick{0, distance * static_cast<float>(direction)};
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

// One benchmark iteration a frame of 1/60 s; the iteration time is the list's late step alone.
// `viewCount` tells how many views the list has made so far.
inline void RunFlings(benchmark::State& state, TimedList& list, FlingDriver fling,
                      const std::function<std::size_t()>& viewCount) {
    std::size_t views = 0, visible = 0;
    double total = 0, worst = 0;
    float furthest = 0;
    std::int64_t frames = 0;
    for (auto _ : state) {
        fling.Next(list);
        Host::Loop::RunFrame(1.0f / 60.0f);
        state.SetIterationTime(list.lastSeconds);
        total += list.lastSeconds;
        worst = std::max(worst, list.lastSeconds);
        ++frames;
        furthest = std::max(furthest, list.scrollPosition());
        visible = std::max(visible, list.Links().size());
        views = std::max(views, viewCount());
    }
    state.counters["views"] = static_cast<double>(views);
    state.counters["visible"] = static_cast<double>(visible);
    state.counters["worst_ms"] = worst * 1e3;
    state.counters["mean_ms"] = frames ? total / static_cast<double>(frames) * 1e3 : 0;
    state.counters["reached"] = list.scrollMax() > 0 ? furthest / list.scrollMax() : 0;
    state.counters["ended_at"] = list.scrollPosition();
    state.counters["flings"] = fling.flings;
    if (views > visible + 2) state.SkipWithError("more views than the visible count plus two");
}

} // namespace ListBench
