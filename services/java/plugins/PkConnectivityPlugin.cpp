/*
 * Answers whether a network is available and, for each registered plugin object, runs a watcher
 * thread that reports changes to the Java callback. An override from the environment or a setter
 * wins; otherwise the interfaces are read or an injected source is asked. The settings sit behind
 * one mutex, and changing them bumps a generation counter and signals a condition variable, so
 * that sleeping watchers look again at once. Interface reads and callbacks run with that mutex
 * released.
 */
#include "services/java/plugins/PkConnectivityPlugin.h"

#include "host/Log.h"
#include "host/World.h"
#include "services/java/JavaRegistry.h"

#include <condition_variable>
#include <cstdlib>
#include <mutex>
#include <string>
#include <thread>

namespace Services::Java {

namespace {

constexpr std::chrono::milliseconds kDefaultInterval{1000};

// Settings shared by every plugin object and their watchers, under one lock.
struct Shared {
    std::mutex mutex;
    std::condition_variable wake;
    bool overrideKnown = false;
    std::optional<bool> availableOverride;
    std::chrono::milliseconds interval = kDefaultInterval;
    PkConnectivityPlugin::InterfaceSource source;
    unsigned generation = 0; // bumped when watchers must look again at once
};

Shared& shared() {
    static Shared s;
    return s;
}

// The environment's setting; called with the lock held.
void ReadOverrideSetting(Shared& s) {
    if (s.overrideKnown) return;
    s.overrideKnown = true;
    s.availableOverride.reset();
    const char* env = std::getenv("ATOMROOM_NETWORK");
    if (!env) return;
    std::string text = env;
    if (text == "online")
        s.availableOverride = true;
    else if (text == "offline")
        s.availableOverride = false;
    else if (text != "auto" && !text.empty())
        Host::Log::Warning("PkConnectivityPlugin: unknown ATOMROOM_NETWORK setting '" + text +
                           "' (online, offline or auto); following the network interfaces");
}

// Call with the lock held, as the waiting predicate reads the counter under it. The counter is
// needed besides the signal: a watcher that is busy looking or calling back would miss a bare
// notify.
void WakeWatchers(Shared& s) {
    ++s.generation;
    s.wake.notify_all();
}

// Registered watchers keep running through a reset; they wake and compare the state under the
// default settings with the one they last reported.
Host::WorldReset reset{"Services.Java.PkConnectivityPlugin", [] {
                           Shared& s = shared();
                           std::lock_guard lock(s.mutex);
                           s.overrideKnown = false;
                           s.availableOverride.reset();
                           s.interval = kDefaultInterval;
                           s.source = nullptr;
                           WakeWatchers(s);
                       }};

const JavaClassRegistration callbackInterface =
    RegisterJavaInterface(ConnectivityCallbackInterfaceName, {{"pkOnNetworkAvailableChanged", 1}});
const JavaClassRegistration pluginClass =
    JavaClassBuilder<PkConnectivityPlugin>(ConnectivityPluginClassName)
        .Constructor<JavaRef>()
        .Method("register", &PkConnectivityPlugin::Register)
        .Method("unregister", &PkConnectivityPlugin::unregister)
        .Method("isNetworkAvailable", &PkConnectivityPlugin::isNetworkAvailable)
        .Register();

} // namespace

// One watcher thread and what it shares with its plugin object; the thread keeps it alive.
struct PkConnectivityPlugin::Watch {
    JavaRef callback;
    bool stop = false; // under shared().mutex
    bool last = false; // the state last reported (or found at register)
    unsigned generation = 0;
    std::thread thread;

    void Run() {
        Shared& s = shared();
        std::unique_lock lock(s.mutex);
        while (!stop) {
            // Ends on a timeout, a stop or a new generation; the result is ignored because
            // everything but a stop leads to the same look. The interval is read afresh for each
            // wait.
            s.wake.wait_for(lock, s.interval, [&] { return stop || generation != s.generation; });
            if (stop) break;
            // Taken before looking, so a setting changed during the look leaves the counters
            // unequal and the next wait returns at once.
            generation = s.generation;
            // CurrentAvailability locks the same mutex, which is not recursive, so holding it here
            // would deadlock.
            lock.unlock();
            bool now = CurrentAvailability();
            lock.lock();
            // A stop may have arrived while the lock was released, and then nothing more is
            // reported.
            if (stop || now == last) continue;
            last = now;
            // Starting from true, the looks false, false, true give two calls: false, then true.
            // The lock is released so that the callback may itself use the plugin's settings or
            // unregister.
            lock.unlock();
            Notify(now);
            lock.lock();
        }
    }

    // An exception that escaped the thread function would end the program, so a standard exception
    // is logged here and watching goes on.
    void Notify(bool available) {
        try {
            callback->Invoke("pkOnNetworkAvailableChanged", {JavaValue(available)});
        } catch (const std::exception& e) {
            Host::Log::Error(std::string("PkConnectivityPlugin: the callback failed: ") + e.what());
        }
    }
};

PkConnectivityPlugin::PkConnectivityPlugin(JavaRef callback)
    : JavaInstance(ConnectivityPluginClassName), m_callback(std::move(callback)) {
    // Checks the member, because the parameter has already been moved from.
    if (!m_callback || !m_callback->IsInstanceOf(ConnectivityCallbackInterfaceName))
        throw JavaException("java.lang.IllegalArgumentException",
                            std::string(ConnectivityPluginClassName) + ": the callback is " +
                                (m_callback ? m_callback->javaClassName() : "null") + ", not a " +
                                ConnectivityCallbackInterfaceName);
}

PkConnectivityPlugin::~PkConnectivityPlugin() {
    unregister();
}

void PkConnectivityPlugin::Register() {
    if (m_watch) return;
    auto watch = std::make_shared<Watch>();
    watch->callback = m_callback;
    // The starting state is recorded without a callback; the first call comes only when a look
    // differs from it.
    watch->last = CurrentAvailability();
    {
        std::lock_guard lock(shared().mutex);
        watch->generation = shared().generation;
    }
    watch->thread = std::thread([watch] { watch->Run(); });
    m_watch = std::move(watch);
}

void PkConnectivityPlugin::unregister() {
    if (!m_watch) return;
    // The move empties m_watch, so a repeated call returns at once and a later Register can start
    // a new watcher.
    std::shared_ptr<Watch> watch = std::move(m_watch);
    {
        // Set under the lock so the watcher cannot miss it between testing its predicate and going
        // to sleep. The lock must be gone before the join, because the watcher needs it to leave
        // its wait.
        std::lock_guard lock(shared().mutex);
        watch->stop = true;
    }
    shared().wake.notify_all();
    // A thread cannot join itself.
    if (watch->thread.get_id() == std::this_thread::get_id())
        watch->thread.detach(); // stopped from its own callback: it ends when the callback returns
    else if (watch->thread.joinable())
        watch->thread.join();
}

bool PkConnectivityPlugin::isNetworkAvailable() {
    return CurrentAvailability();
}

bool PkConnectivityPlugin::watching() const {
    return static_cast<bool>(m_watch);
}

bool PkConnectivityPlugin::CurrentAvailability() {
    InterfaceSource source;
    {
        Shared& s = shared();
        std::lock_guard lock(s.mutex);
        ReadOverrideSetting(s);
        if (s.availableOverride) return *s.availableOverride;
        // Copied so that the source runs without the lock: a slow one holds up no other caller,
        // and it may call the setters.
        source = s.source;
    }
    auto interfaces = source ? source() : NetworkInterfaces::Read();
    // A failed listing counts as no network.
    return interfaces && NetworkInterfaces::AnyAvailable(*interfaces);
}

void PkConnectivityPlugin::SetAvailabilityOverride(std::optional<bool> available) {
    Shared& s = shared();
    std::lock_guard lock(s.mutex);
    // Keeps a later read of the environment from replacing this value; nullopt therefore selects
    // the interfaces even when ATOMROOM_NETWORK says "offline".
    s.overrideKnown = true;
    s.availableOverride = available;
    WakeWatchers(s);
}

std::optional<bool> PkConnectivityPlugin::availabilityOverride() {
    Shared& s = shared();
    std::lock_guard lock(s.mutex);
    ReadOverrideSetting(s);
    return s.availableOverride;
}

void PkConnectivityPlugin::SetPollInterval(std::chrono::milliseconds interval) {
    Shared& s = shared();
    std::lock_guard lock(s.mutex);
    s.interval = interval;
    // Without the wake, a change from 60 s to 1 s could take up to 60 s to be noticed by a watcher
    // already waiting.
    WakeWatchers(s);
}

void PkConnectivityPlugin::SetInterfaceSource(InterfaceSource source) {
    Shared& s = shared();
    std::lock_guard lock(s.mutex);
    s.source = std::move(source);
    WakeWatchers(s);
}

} // namespace Services::Java
