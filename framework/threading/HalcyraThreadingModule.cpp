#include "framework/threading/HalcyraThreadingModule.h"

#include "framework/core/HalcyraModuleAttribute.h"
#include "framework/core/ModuleRegistry.h"
#include "host/Reflect.h"
#include "host/World.h"

namespace Halcyra::Threading {

struct ThreadingModuleReset {
    static void Run() {
        std::vector<std::function<void()>> dropped;
        {
            std::lock_guard lock(HalcyraThreadingModule::workLock);
            dropped.swap(HalcyraThreadingModule::_WorkPendingMainThread);
        }
    }
};

namespace {
Host::WorldReset reset{"Halcyra.Threading.HalcyraThreadingModule", [] { ThreadingModuleReset::Run(); }};
}

void HalcyraThreadingModule::QueueActionMainThread(std::function<void()> func) {
    std::lock_guard lock(workLock);
    _WorkPendingMainThread.push_back(std::move(func));
}

void HalcyraThreadingModule::Update() {
    // The batch runs from a local vector (a callback may destroy this module); its storage comes back
    // to `work` afterwards, also when a callback throws, and the rest of the batch is dropped then.
    std::vector<std::function<void()>> batch = std::move(work);
    batch.clear();
    {
        std::lock_guard lock(workLock);
        batch.swap(_WorkPendingMainThread);
    }
    struct GiveBack {
        Host::Ref<HalcyraThreadingModule> self;
        std::vector<std::function<void()>>& batch;
        ~GiveBack() {
            batch.clear();
            if (self) self->work = std::move(batch);
        }
    } giveBack{this, batch};
    for (auto& callback : batch)
        if (callback) callback();
}

} // namespace Halcyra::Threading

HALCYRA_REGISTER_MODULE(Halcyra::Threading::HalcyraThreadingModule,
                        Halcyra::ModuleOrder::HalcyraThreadingModule);

HOST_REFLECT(Halcyra::Threading::HalcyraThreadingModule, "Halcyra.Threading.HalcyraThreadingModule",
             Halcyra::HalcyraModuleBase) {}
