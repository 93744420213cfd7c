/*
 * Checks how availability is worked out from a list of network interfaces and how a plugin reports
 * changes to a Java-style callback. The fixture feeds the plugin a made-up eth0 whose running
 * state is the atomic cableIn, polled every 5 ms. The watcher started by register notices a flip
 * and calls RecordingCallback on its own thread, which stores the state under a mutex and wakes
 * the test thread waiting in WaitFor. An override, set in code or through the environment, takes
 * the place of the interfaces.
 */
#include "services/java/plugins/PkConnectivityPlugin.h"

#include "host/World.h"
#include "services/java/JavaObject.h"
#include "services/java/JavaProxy.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdlib>
#include <mutex>
#include <thread>
#include <vector>

namespace {

using namespace Services::Java;

TEST(PkConnectivityPlugin, AvailableOnlyThroughAnUpRunningNonLoopbackInterfaceWithAnAddress) {
    struct Row {
        const char* what;
        // After the name, the flags stand for up, running, loopback and having a usable address,
        // in that order.
        NetworkInterface interface;
        bool available;
    };
    const Row rows[] = {
        {"ethernet with IPv4", {"eth0", true, true, false, true}, true},
        {"loopback only", {"lo", true, true, true, true}, false},
        {"down", {"eth0", false, false, false, true}, false},
        {"up without carrier", {"wlan0", true, false, false, true}, false},
        {"only link-local", {"eth0", true, true, false, false}, false},
    };
    for (const Row& row : rows)
        EXPECT_EQ(NetworkInterfaces::AnyAvailable({row.interface}), row.available) << row.what;
    EXPECT_FALSE(NetworkInterfaces::AnyAvailable({}));
    // One good interface is enough: the loopback placed first must not end the search.
    EXPECT_TRUE(NetworkInterfaces::AnyAvailable({rows[1].interface, rows[0].interface}));
}

TEST(PkConnectivityPlugin, ReadsTheMachinesInterfaces) {
    auto interfaces = NetworkInterfaces::Read();
    ASSERT_TRUE(interfaces);
    for (const auto& i : *interfaces)
        if (i.name == "lo") {
            EXPECT_TRUE(i.loopback);
        }
}

// Records the callbacks with their threads; lets the test wait for one.
struct RecordingCallback : JavaProxy {
    RecordingCallback() : JavaProxy(ConnectivityCallbackInterfaceName) {
        // Ties the Java method name to the member function, so that a call by name from the plugin
        // lands here.
        Bind("pkOnNetworkAvailableChanged", &RecordingCallback::pkOnNetworkAvailableChanged);
    }
    void pkOnNetworkAvailableChanged(bool available) {
        std::lock_guard lock(mutex);
        states.push_back(available);
        threads.push_back(std::this_thread::get_id());
        changed.notify_all();
    }
    // The count is the total since the callback was created, not the number of new calls. A call
    // that came in before the wait is therefore not missed. After 10 s without enough calls the
    // result is false.
    bool WaitFor(size_t count) {
        std::unique_lock lock(mutex);
        return changed.wait_for(lock, std::chrono::seconds(10), [&] { return states.size() >= count; });
    }
    std::mutex mutex;
    std::condition_variable changed;
    std::vector<bool> states;
    std::vector<std::thread::id> threads;
};

class PkConnectivityPluginTest : public ::testing::Test {
protected:
    void SetUp() override {
        PkConnectivityPlugin::SetPollInterval(std::chrono::milliseconds(5));
        // cableIn is loaded anew on every call, so a flip made by the test shows at the next poll.
        PkConnectivityPlugin::SetInterfaceSource([this]() -> std::optional<std::vector<NetworkInterface>> {
            return std::vector<NetworkInterface>{{"eth0", true, cableIn.load(), false, true}};
        });
    }
    std::atomic<bool> cableIn{true};
};

TEST_F(PkConnectivityPluginTest, TheWatcherCallsBackOncePerChangeOnItsOwnThread) {
    auto callback = std::make_shared<RecordingCallback>();
    JavaObject plugin(ConnectivityPluginClassName, callback);
    EXPECT_TRUE(plugin.Call<bool>("isNetworkAvailable"));
    plugin.Call("register");
    plugin.Call("register"); // already watching: no second watcher
    cableIn = false;
    // This wait must come before the cable goes back in: a drop and return between two polls could
    // go unseen.
    ASSERT_TRUE(callback->WaitFor(1));
    EXPECT_FALSE(plugin.Call<bool>("isNetworkAvailable"));
    cableIn = true;
    ASSERT_TRUE(callback->WaitFor(2));
    plugin.Call("unregister");
    plugin.Call("unregister");
    cableIn = false;
    std::this_thread::sleep_for(std::chrono::milliseconds(50)); // ten poll intervals: nothing may come
    std::lock_guard lock(callback->mutex);
    // The starting state, available, is not reported; just the drop and the return are. The lock
    // above covers this read, since the vectors are shared with the watcher's thread.
    EXPECT_EQ(callback->states, (std::vector<bool>{false, true}));
    for (auto id : callback->threads)
        EXPECT_NE(id, std::this_thread::get_id());
}

TEST_F(PkConnectivityPluginTest, TheSettingOverridesTheInterfacesAndWakesTheWatcher) {
    PkConnectivityPlugin::SetPollInterval(std::chrono::hours(1)); // only the setting can wake it
    auto callback = std::make_shared<RecordingCallback>();
    JavaObject plugin(ConnectivityPluginClassName, callback);
    plugin.Call("register");
    // cableIn stays true throughout, so the false comes from the override alone. Clearing the
    // override uncovers the interfaces again, which gives the second change.
    PkConnectivityPlugin::SetAvailabilityOverride(false);
    ASSERT_TRUE(callback->WaitFor(1));
    EXPECT_FALSE(plugin.Call<bool>("isNetworkAvailable"));
    PkConnectivityPlugin::SetAvailabilityOverride(std::nullopt);
    ASSERT_TRUE(callback->WaitFor(2));
    EXPECT_TRUE(plugin.Call<bool>("isNetworkAvailable"));
}

TEST_F(PkConnectivityPluginTest, TheEnvironmentSetsTheOverride) {
    struct Row {
        const char* value;
        std::optional<bool> override;
    };
    for (Row row : {Row{"online", true}, Row{"offline", false}, Row{"auto", std::nullopt},
                    Row{"sometimes", std::nullopt}}) {
        setenv("ATOMROOM_NETWORK", row.value, 1);
        // The variable takes effect through the reset, so it has to be set first. An unknown word
        // such as "sometimes" leaves no override, just like "auto".
        Host::World::Reset();
        EXPECT_EQ(PkConnectivityPlugin::availabilityOverride(), row.override) << row.value;
    }
    // The process environment outlives the test, so the variable is removed for whatever runs
    // next.
    unsetenv("ATOMROOM_NETWORK");
}

TEST_F(PkConnectivityPluginTest, TheCallbackMustBeAPluginCallback) {
    struct NotACallback : JavaInstance {
        NotACallback() : JavaInstance("java.lang.Object") {}
    };
    // Null and an object of an unrelated class are both refused while the plugin is being
    // constructed, before register could use them.
    for (JavaRef callback : {JavaRef(), JavaRef(std::make_shared<NotACallback>())}) {
        try {
            JavaObject plugin(ConnectivityPluginClassName, callback);
            ADD_FAILURE() << "created with " << (callback ? "an object" : "null");
        } catch (const JavaException& e) {
            EXPECT_EQ(e.javaClass(), "java.lang.IllegalArgumentException");
        }
    }
}

TEST_F(PkConnectivityPluginTest, ReleasingThePluginStopsItsWatcher) {
    auto callback = std::make_shared<RecordingCallback>();
    {
        JavaObject plugin(ConnectivityPluginClassName, callback);
        plugin.Call("register");
    }
    cableIn = false;
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    std::lock_guard lock(callback->mutex);
    EXPECT_TRUE(callback->states.empty());
}

} // namespace
