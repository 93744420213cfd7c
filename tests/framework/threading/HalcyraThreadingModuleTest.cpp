/*
 * Checks that callbacks queued from main or worker threads run on the main thread, in queue order,
 * when the loop steps a frame. Queueing is a static call and needs no module; entries wait until a
 * scene object carrying the module exists and a frame runs. The tests step the loop by hand and
 * read what the callbacks wrote into locals captured by reference, so queued work has to run, or
 * be dropped, before those locals go out of scope.
 */
#include "framework/threading/HalcyraThreadingModule.h"

#include "host/Loop.h"
#include "host/SceneObject.h"
#include "host/Time.h"

#include <gtest/gtest.h>

#include <atomic>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

namespace {

using Halcyra::Threading::HalcyraThreadingModule;

HalcyraThreadingModule* AddDispatcher() {
    return Host::SceneObject::Create("Dispatcher")->AddComponent<HalcyraThreadingModule>();
}

TEST(ThreadingModule, NamesAndMarker) {
    HalcyraThreadingModule module;
    EXPECT_EQ(module.ModuleName(), "Halcyra Threading Module");
    EXPECT_EQ(module.ModulePurpose(), "Assists code running on main thread");
    EXPECT_EQ(Halcyra::ModuleAttributeOf<HalcyraThreadingModule>()->RequirementType,
              Halcyra::ModuleRequirementTypes::IsRequired);
}

TEST(ThreadingModule, CallbackQueuedBeforeAnyModuleRunsInTheFirstStepAfterOneIsAdded) {
    std::string log;
    HalcyraThreadingModule::QueueActionMainThread([&] { log += "a"; });
    HalcyraThreadingModule::QueueActionMainThread(nullptr); // empty entries are skipped
    HalcyraThreadingModule::QueueActionMainThread([&] { log += "b"; });
    // With no module in the scene this step must leave both entries waiting, not drop them; the
    // step after AddDispatcher() still finds them.
    Host::Loop::RunHeadless(1);
    EXPECT_EQ(log, "");
    AddDispatcher();
    Host::Loop::RunHeadless(1);
    EXPECT_EQ(log, "ab");
    Host::Loop::RunHeadless(2);
    EXPECT_EQ(log, "ab"); // each once
}

TEST(ThreadingModule, CallbackQueuedByACallbackRunsNextFrame) {
    AddDispatcher();
    std::vector<int> frames;
    HalcyraThreadingModule::QueueActionMainThread([&] {
        frames.push_back(Host::Time::frameCount);
        // Queued while a batch is running, so it belongs to the next batch. If the module drained
        // until the queue was empty, two frames would already be listed after the first step.
        HalcyraThreadingModule::QueueActionMainThread([&] { frames.push_back(Host::Time::frameCount); });
    });
    Host::Loop::RunHeadless(1);
    ASSERT_EQ(frames.size(), 1u);
    Host::Loop::RunHeadless(1);
    ASSERT_EQ(frames.size(), 2u);
    EXPECT_EQ(frames[1], frames[0] + 1);
}

TEST(ThreadingModule, ThirdOfFiveThrowingEndsTheBatch) {
    AddDispatcher();
    std::string log;
    for (char c : std::string("12345"))
        HalcyraThreadingModule::QueueActionMainThread([&log, c] {
            // The exception passes out of the module and through RunHeadless, which is where the
            // test catches it.
            if (c == '3') throw std::runtime_error("third failed");
            log += c;
        });
    EXPECT_THROW(Host::Loop::RunHeadless(1), std::runtime_error);
    EXPECT_EQ(log, "12");
    // The queue must still work after the throw: two more steps add only this entry, taking the
    // log from "12" to "126".
    HalcyraThreadingModule::QueueActionMainThread([&] { log += "6"; });
    Host::Loop::RunHeadless(2);
    EXPECT_EQ(log, "126"); // 4 and 5 had left the queue and are gone
}

TEST(ThreadingModule, CallbackMayDestroyTheModule) {
    auto* dispatcher = AddDispatcher();
    std::string log;
    HalcyraThreadingModule::QueueActionMainThread([&] {
        // The module goes away in the middle of its own batch, yet "b" still runs in the same
        // step, so running the rest of a batch must not depend on the module being alive.
        Host::DestroyImmediate(dispatcher);
        log += "a";
    });
    HalcyraThreadingModule::QueueActionMainThread([&] { log += "b"; });
    Host::Loop::RunHeadless(1);
    EXPECT_EQ(log, "ab");
}

TEST(ThreadingModule, ProducersOnManyThreadsEachRunOnceInOrderOnTheMainThread) {
    AddDispatcher();
    constexpr int kProducers = 6;
    constexpr int kEach = 400;
    const std::thread::id mainThread = std::this_thread::get_id();
    std::vector<std::vector<int>> seen(kProducers); // touched on the main thread only
    std::atomic<int> offMain{0};
    std::atomic<int> running{kProducers};
    std::vector<std::thread> producers;
    for (int p = 0; p < kProducers; ++p)
        producers.emplace_back([&, p] {
            // The callback copies p and i, because both loop variables have changed or ended by
            // the time it runs.
            for (int i = 0; i < kEach; ++i)
                HalcyraThreadingModule::QueueActionMainThread([&, p, i] {
                    if (std::this_thread::get_id() != mainThread) ++offMain;
                    seen[p].push_back(i);
                });
            // Lowered after the producer's last entry is queued, so zero means that nothing more
            // will arrive, though entries may still be waiting.
            --running;
        });
    while (running > 0)
        Host::Loop::RunHeadless(1); // frames run while the producers queue
    for (auto& t : producers)
        t.join();
    // Entries queued after the last step above took its batch are still waiting; one more step
    // runs them all.
    Host::Loop::RunHeadless(1);
    EXPECT_EQ(offMain, 0);
    // Order is checked within a producer only: entry i must hold i. How the producers interleave
    // is left open.
    for (int p = 0; p < kProducers; ++p) {
        ASSERT_EQ(seen[p].size(), size_t(kEach)) << "producer " << p;
        for (int i = 0; i < kEach; ++i)
            ASSERT_EQ(seen[p][i], i) << "producer " << p;
    }
}

} // namespace
