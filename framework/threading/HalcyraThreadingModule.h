#pragma once
// Runs callbacks handed over from any thread on the main thread, in the module's next per-frame step.
//
// Producers append under one lock; each frame the module swaps the whole queue out under that lock and
// runs the batch outside it, oldest first. A callback queued while the batch runs waits for the next
// frame. A callback that throws ends the batch: the error leaves Update, and the rest of that batch is
// dropped.

#include "framework/core/HalcyraModuleAttribute.h"
#include "framework/core/HalcyraModuleBase.h"

#include <functional>
#include <mutex>
#include <vector>

namespace Halcyra::Threading {

class HalcyraThreadingModule : public HalcyraModuleBase {
public:
    static constexpr HalcyraModuleAttribute ModuleAttribute{ModuleRequirementTypes::IsRequired};

    // Queues `func` for the main thread. Callable from any thread, also before any module exists.
    static void QueueActionMainThread(std::function<void()> func);

    std::string ModuleName() const override { return "Halcyra Threading Module"; }
    std::string ModulePurpose() const override { return "Assists code running on main thread"; }

    // Runs the callbacks queued so far.
    void Update() override;

private:
    static inline std::vector<std::function<void()>> _WorkPendingMainThread;
    static inline std::mutex workLock;
    // This frame's batch; its storage is handed back to the queue next frame, so neither grows per frame.
    std::vector<std::function<void()>> work;
    friend struct ThreadingModuleReset;
};

} // namespace Halcyra::Threading
