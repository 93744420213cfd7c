#pragma once
// The application's side of the maker's connectivity plugin: the network state and its change event.
//
// Construction creates the Java plugin with this object as its callback, starts it watching and reads
// the state, so `networkIsAvailable` is current from then on. The event fires only when the state
// changes, from Refresh() (on every resume) or from the plugin's callback. The callback may arrive on
// any thread; it is handed to the main thread (the framework's dispatcher, next frame) and compared and
// raised there, so listeners always run on the main thread. Main thread only otherwise.

#include "host/Event.h"
#include "services/java/JavaObject.h"

#include <memory>

class ConnectivityPlugin {
public:
    static constexpr const char* PLUGIN_CLASS = "com.fernholt.util.net.PkConnectivityPlugin";
    static constexpr const char* CALLBACK_INTERFACE = "com.fernholt.util.net.PkConnectivityPluginCallback";

    // Throws Services::Java::JavaException when the plugin cannot be created or started.
    ConnectivityPlugin();
    ~ConnectivityPlugin();
    ConnectivityPlugin(const ConnectivityPlugin&) = delete;
    ConnectivityPlugin& operator=(const ConnectivityPlugin&) = delete;

    // The last known state.
    bool networkIsAvailable = false;
    // Raised with the new state when it changes.
    Host::Event<bool> OnNetworkAvailableChanged;

    // Asks the plugin for the state now and raises the event if it changed. A failing call is logged and
    // leaves the state as it was.
    void Refresh();
    // Removes the listener if held, then adds it: held once.
    void RegisterOnNetworkAvailableChangedListener(const Host::Delegate<bool>& listener);
    void UnregisterOnNetworkAvailableChangedListener(const Host::Delegate<bool>& listener);
    // Stops the plugin watching ("unregister").
    void Destroy();

    // The Java plugin object.
    const Services::Java::JavaObject& javaObject() const { return m_plugin; }

private:
    class Callback;
    struct Link; // what queued callbacks reach this object through; cut at destruction
    void OnCallback(bool isAvailable);
    void Apply(bool isAvailable);

    std::shared_ptr<Link> m_link;
    std::shared_ptr<Callback> m_callback;
    Services::Java::JavaObject m_plugin;
};
