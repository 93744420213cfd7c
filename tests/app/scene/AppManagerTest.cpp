#include "app/scene/AppManager.h"

#include "app/AppTestSupport.h"
#include "host/World.h"
#include "services/java/DesktopActivity.h"
#include "services/java/JavaRegistry.h"
#include "services/java/plugins/PkConnectivityPlugin.h"

#include <gtest/gtest.h>

#include <stdexcept>

namespace {

using namespace Services::Java;

class AppManagerTest : public ::testing::Test {
protected:
    void SetUp() override { PkConnectivityPlugin::SetAvailabilityOverride(true); }
    AppManager* CreateRoot() { return Host::SceneObject::Create("App")->AddComponent<AppManager>(); }
};

TEST_F(AppManagerTest, BeforeAnyRootThereIsNoPluginAndNoHapticTick) {
    EXPECT_EQ(AppManager::connectivityPlugin, nullptr);
    AppManager::VibrateSubtle(); // no root view: nothing happens
    EXPECT_EQ(DesktopActivity::Current()->contentView()->hapticFeedbackCount(), 0);
}

TEST_F(AppManagerTest, CreationSetsUpThePluginAndTheHapticHandles) {
    for (bool online : {true, false}) {
        SCOPED_TRACE(online);
        Host::World::Reset();
        PkConnectivityPlugin::SetAvailabilityOverride(online);
        CreateRoot();
        ASSERT_NE(AppManager::connectivityPlugin, nullptr);
        EXPECT_EQ(AppManager::connectivityPlugin->networkIsAvailable, online);
        auto view = DesktopActivity::Current()->contentView();
        EXPECT_EQ(AppManager::javaRootView.instance(), view);
        EXPECT_EQ(AppManager::javaKeyboardTap, 3);
        AppManager::VibrateSubtle();
        AppManager::VibrateSubtle();
        EXPECT_EQ(view->hapticFeedbackCount(), 2);
    }
}

TEST_F(AppManagerTest, ALocalizeListenerIsHeldOnce) {
    int calls = 0;
    Host::Delegate<> listener([&] { ++calls; });
    AppManager::RegisterOnLocalizeListener(listener);
    AppManager::RegisterOnLocalizeListener(listener);
    EXPECT_EQ(AppManager::OnLocalize.Count(), 1u);
    AppManager::OnLocalize.Invoke();
    EXPECT_EQ(calls, 1);
    AppManager::UnregisterOnLocalizeListener(listener);
    EXPECT_TRUE(AppManager::OnLocalize.Empty());
    AppManager::UnregisterOnLocalizeListener(listener); // not held: nothing happens
}

TEST_F(AppManagerTest, NoFocusedViewLogsAndLeavesThePluginInPlace) {
    // An activity without a focused window: getCurrentFocus gives null.
    struct NoFocusActivity : JavaInstance {
        NoFocusActivity() : JavaInstance("test.NoFocusActivity") {}
        JavaRef getCurrentFocus() { return nullptr; }
    };
    auto activity = std::make_shared<NoFocusActivity>();
    auto activityClass = JavaClassBuilder<NoFocusActivity>("test.NoFocusActivity")
                             .Method("getCurrentFocus", &NoFocusActivity::getCurrentFocus)
                             .Register();
    auto player = JavaClassBuilder<JavaInstance>(PlayerClassName)
                      .StaticField("currentActivity", [activity] { return activity; })
                      .Register();
    AppTest::LogCapture log;
    CreateRoot();
    EXPECT_NE(AppManager::connectivityPlugin, nullptr);
    EXPECT_FALSE(AppManager::javaRootView);
    ASSERT_EQ(log.Errors().size(), 1u);
    EXPECT_NE(log.Errors()[0].find("java.lang.NullPointerException"), std::string::npos) << log.Errors()[0];
    AppManager::VibrateSubtle(); // does nothing
}

TEST_F(AppManagerTest, APluginThatCannotBeCreatedLeavesNoneAndTheHapticsStillWork) {
    struct BrokenPlugin : JavaInstance {
        explicit BrokenPlugin(JavaRef) : JavaInstance(ConnectivityPluginClassName) {
            throw std::runtime_error("no network service");
        }
    };
    auto broken =
        JavaClassBuilder<BrokenPlugin>(ConnectivityPluginClassName).Constructor<JavaRef>().Register();
    AppTest::LogCapture log;
    CreateRoot();
    EXPECT_EQ(AppManager::connectivityPlugin, nullptr);
    ASSERT_EQ(log.Errors().size(), 1u);
    EXPECT_NE(log.Errors()[0].find("no network service"), std::string::npos) << log.Errors()[0];
    EXPECT_TRUE(AppManager::javaRootView);
}

TEST_F(AppManagerTest, ASecondRootReplacesThePluginAndStopsTheOld) {
    CreateRoot();
    auto first = AppManager::connectivityPlugin;
    CreateRoot();
    ASSERT_NE(AppManager::connectivityPlugin, first);
    auto* old = dynamic_cast<PkConnectivityPlugin*>(first->javaObject().instance().get());
    ASSERT_NE(old, nullptr);
    EXPECT_FALSE(old->watching());
}

} // namespace
