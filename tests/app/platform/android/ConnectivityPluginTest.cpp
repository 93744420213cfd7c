#include "app/platform/android/ConnectivityPlugin.h"

#include "app/AppTestSupport.h"
#include "host/Loop.h"
#include "services/java/JavaRegistry.h"
#include "services/java/plugins/PkConnectivityPlugin.h"

#include <gtest/gtest.h>

#include <chrono>
#include <stdexcept>
#include <thread>
#include <vector>

namespace {

using namespace Services::Java;

// Records each event with the thread it ran on.
struct Listener {
    std::vector<bool> states;
    std::vector<std::thread::id> threads;
    // The lambda captures this, so a Listener must stay at the address where it was built while
    // its handler is registered.
    Host::Delegate<bool> handler{[this](bool available) {
        states.push_back(available);
        threads.push_back(std::this_thread::get_id());
    }};
};

// A plugin whose callback the test drives by hand, from any thread.
struct ManualPlugin : JavaInstance {
    // These are static because the plugin under test creates the instance through the class
    // registry, leaving the test no object of its own to set up.
    static inline JavaRef lastCallback;
    static inline bool available = true;
    static inline bool failing = false;
    explicit ManualPlugin(JavaRef callback) : JavaInstance(ConnectivityPluginClassName) {
        lastCallback = callback;
    }
    // Capitalised because register is a reserved word in C++; the builder below binds it to the
    // Java name "register".
    void Register() {}
    void unregister() {}
    bool isNetworkAvailable() {
        if (failing) throw std::runtime_error("service gone");
        return available;
    }
    static void Call(bool state) { lastCallback->Invoke("pkOnNetworkAvailableChanged", {JavaValue(state)}); }
};

class ConnectivityPluginTest : public ::testing::Test {
protected:
    void SetUp() override {
        AppTest::AddDispatcher();
        // A fixed starting state keeps the tests independent of the network of the machine they
        // run on.
        PkConnectivityPlugin::SetAvailabilityOverride(true);
    }
    // Puts the hand-driven plugin in place of the desktop one for this test.
    void UseManualPlugin(bool available) {
        ManualPlugin::available = available;
        ManualPlugin::failing = false;
        manual = JavaClassBuilder<ManualPlugin>(ConnectivityPluginClassName)
                     .Constructor<JavaRef>()
                     .Method("register", &ManualPlugin::Register)
                     .Method("unregister", &ManualPlugin::unregister)
                     .Method("isNetworkAvailable", &ManualPlugin::isNetworkAvailable)
                     .Register();
    }
    // The callback is held in a static, which would otherwise carry it over into later tests.
    void TearDown() override { ManualPlugin::lastCallback.reset(); }
    JavaClassRegistration manual;
    std::thread::id mainThread = std::this_thread::get_id();
};

TEST_F(ConnectivityPluginTest, ConstructionStartsThePluginAndReadsTheState) {
    for (bool online : {true, false}) {
        PkConnectivityPlugin::SetAvailabilityOverride(online);
        ConnectivityPlugin plugin;
        EXPECT_EQ(plugin.networkIsAvailable, online);
        auto* java = dynamic_cast<PkConnectivityPlugin*>(plugin.javaObject().instance().get());
        // Stops the test here if another class is behind the object, before the null pointer is
        // used.
        ASSERT_NE(java, nullptr);
        EXPECT_TRUE(java->watching());
        plugin.Destroy();
        EXPECT_FALSE(java->watching());
    }
}

TEST_F(ConnectivityPluginTest, RefreshRaisesOnlyOnChangeAndListenersAreHeldOnce) {
    UseManualPlugin(true);
    ConnectivityPlugin plugin;
    Listener listener;
    plugin.RegisterOnNetworkAvailableChangedListener(listener.handler);
    // The second registration of the same handler must add nothing: the single false expected
    // below would otherwise appear twice.
    plugin.RegisterOnNetworkAvailableChangedListener(listener.handler);
    plugin.Refresh(); // unchanged
    EXPECT_TRUE(listener.states.empty());
    ManualPlugin::available = false;
    plugin.Refresh();
    // The state is already false by now, so this call must raise no second event.
    plugin.Refresh();
    EXPECT_EQ(listener.states, std::vector<bool>{false});
    EXPECT_FALSE(plugin.networkIsAvailable);
    // One removal must be enough although the handler was registered twice. The next refresh still
    // updates the state to true, while the recorded count stays at 1.
    plugin.UnregisterOnNetworkAvailableChangedListener(listener.handler);
    ManualPlugin::available = true;
    plugin.Refresh();
    EXPECT_EQ(listener.states.size(), 1u);
    EXPECT_TRUE(plugin.networkIsAvailable);
}

TEST_F(ConnectivityPluginTest, ACallbackFromAnotherThreadReachesListenersOnTheMainThreadOnly) {
    UseManualPlugin(true);
    ConnectivityPlugin plugin;
    Listener listener;
    plugin.RegisterOnNetworkAvailableChangedListener(listener.handler);
    std::thread network([] {
        ManualPlugin::Call(false);
        ManualPlugin::Call(false); // the same state twice: one event
        ManualPlugin::Call(true);
        ManualPlugin::Call(false);
    });
    // Joining first means all four calls have returned, so an empty list shows that the events are
    // waiting and not merely late.
    network.join();
    EXPECT_TRUE(listener.states.empty()); // nothing ran on the network thread
    EXPECT_TRUE(plugin.networkIsAvailable);
    Host::Loop::RunHeadless(1);
    // A single loop step delivers the whole queue in order. Starting from true, the calls false,
    // false, true, false make three changes.
    EXPECT_EQ(listener.states, (std::vector<bool>{false, true, false}));
    for (auto id : listener.threads)
        EXPECT_EQ(id, mainThread);
    EXPECT_FALSE(plugin.networkIsAvailable);
}

TEST_F(ConnectivityPluginTest, ACallbackQueuedForAPluginThatIsGoneIsDropped) {
    UseManualPlugin(true);
    auto plugin = std::make_unique<ConnectivityPlugin>();
    Listener listener;
    plugin->RegisterOnNetworkAvailableChangedListener(listener.handler);
    // The join makes sure the callback has been made before the plugin is destroyed on the next
    // line.
    std::thread([] { ManualPlugin::Call(false); }).join();
    plugin.reset();
    Host::Loop::RunHeadless(1); // must not reach the destroyed object
    EXPECT_TRUE(listener.states.empty());
}

TEST_F(ConnectivityPluginTest, AFailingRefreshIsLoggedAndKeepsTheState) {
    UseManualPlugin(true);
    ConnectivityPlugin plugin;
    Listener listener;
    plugin.RegisterOnNetworkAvailableChangedListener(listener.handler);
    ManualPlugin::failing = true;
    // The capture has to exist before the refresh whose error it is to record.
    AppTest::LogCapture log;
    plugin.Refresh();
    EXPECT_TRUE(plugin.networkIsAvailable);
    EXPECT_TRUE(listener.states.empty());
    // Exactly one error is expected, and asserting it here guards the index in the next check.
    ASSERT_EQ(log.Errors().size(), 1u);
    EXPECT_NE(log.Errors()[0].find("service gone"), std::string::npos);
}

TEST_F(ConnectivityPluginTest, TheDesktopWatcherReportsASwitchedNetworkOnTheMainThread) {
    ConnectivityPlugin plugin;
    // The switch below counts as a change only from true, so the test stops if the plugin starts
    // in any other state.
    ASSERT_TRUE(plugin.networkIsAvailable);
    Listener listener;
    plugin.RegisterOnNetworkAvailableChangedListener(listener.handler);
    PkConnectivityPlugin::SetAvailabilityOverride(false); // wakes the watcher at once
    // The watcher reports from its own thread at no fixed moment, so the loop is stepped every few
    // milliseconds until the first event arrives. The ten-second limit makes a missing event fail
    // the test instead of hanging it.
    auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (listener.states.empty() && std::chrono::steady_clock::now() < deadline) {
        Host::Loop::RunHeadless(1);
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    EXPECT_EQ(listener.states, std::vector<bool>{false});
    ASSERT_EQ(listener.threads.size(), 1u);
    EXPECT_EQ(listener.threads[0], mainThread);
    EXPECT_FALSE(plugin.networkIsAvailable);
}

} // namespace
