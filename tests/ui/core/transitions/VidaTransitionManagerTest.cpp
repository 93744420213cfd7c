// The transition manager as a framework module: found first, added by the engine core, initialising
// every transition and ticking on unscaled time.
#include "framework/core/CoreTestSupport.h"
#include "framework/core/ModuleRegistry.h"
#include "framework/input/HalcyraInputManager.h"
#include "framework/threading/HalcyraThreadingModule.h"
#include "ui/core/transitions/TransitionTestSupport.h"
#include "ui/core/transitions/VidaTransitionMatchParent.h"

#include <gtest/gtest.h>

namespace {

using Halcyra::UI::VidaTransitionManager;
using Halcyra::UI::VidaTransitionMatchParent;

// Pins the discovery order of the framework modules, with the transition manager ahead of
// threading and input. The whole list is compared, so a further registered module changes the
// result even if the order of these three stays the same.
TEST(TransitionManager, IsTheFirstModuleTypeDiscovered) {
    std::vector<std::type_index> types;
    for (auto& t : Halcyra::ModuleRegistry::Types())
        types.push_back(t.type);
    EXPECT_EQ(types, (std::vector<std::type_index>{typeid(VidaTransitionManager),
                                                   typeid(Halcyra::Threading::HalcyraThreadingModule),
                                                   typeid(Halcyra::Input::HalcyraInputManager)}));
}

TEST(TransitionManager, CoreStartUpAddsItAndInitialisesEveryTransition) {
    auto* owner = Host::SceneObject::Create("Owner", nullptr, true);
    // Both transitions exist before the core is made and belong to no layer, so start-up has to
    // find them by itself. The second has no owner either and must still be initialised.
    auto loose = std::make_shared<VidaTransitionMatchParent>();
    loose->owner = static_cast<Host::RectTransform*>(owner->transform());
    auto ownerless = std::make_shared<VidaTransitionMatchParent>();
    // Factor 0 means not yet initialised; it makes the later value of 1 proof that start-up did
    // it.
    ASSERT_EQ(loose->transitionFactor, 0);

    Halcyra::HalcyraEngineCore* core = CoreTest::MakeCore();
    auto* manager = core->ModuleManager()->TryGetModule<VidaTransitionManager>();
    ASSERT_NE(manager, nullptr);
    // First in the module list as well, not just in the discovery order.
    EXPECT_EQ(core->ModuleManager()->ModuleList.front().first,
              std::type_index(typeid(VidaTransitionManager)));
    EXPECT_EQ(manager->sceneObject(), core->sceneObject());
    for (auto* t : {loose.get(), ownerless.get()}) {
        EXPECT_EQ(t->transitionFactor, 1);
        EXPECT_EQ(t->transitionManager(), manager);
    }
}

TEST(TransitionManager, TicksRunningTransitionsWithUnscaledFrameTime) {
    TransitionTest::Scene scene;
    scene.ui.Activate();
    std::vector<float> ticks;
    // Listens to the tick directly, so the exact seconds passed on can be seen without a
    // transition dividing them by its duration.
    scene.manager->Tick += Host::Delegate<float>([&](float s) { ticks.push_back(s); });
    Host::Time::timeScale = 0;
    Host::Loop::RunFrame(0.2f);
    Host::Time::timeScale = 2;
    Host::Loop::RunFrame(0.1f);
    // Scaled time would have given 0 for the first frame and 0.2 for the second.
    EXPECT_EQ(ticks, (std::vector<float>{0.2f, 0.1f}));
}

} // namespace
