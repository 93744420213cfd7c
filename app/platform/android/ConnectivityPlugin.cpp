/*
 * Mirrors the network state held by a Java plugin object and tells listeners when it changes. A
 * callback from Java queues an action for the main thread, which reaches this object through the
 * shared Link, while Refresh() asks Java directly. Both end in Apply(), which drops repeats.
 * Destroy() unregisters the Java side and has to be called before the object is let go, as the
 * destructor only cuts the Link.
 */
#include "app/platform/android/ConnectivityPlugin.h"

#include "framework/threading/HalcyraThreadingModule.h"
#include "host/Log.h"
#include "services/java/JavaProxy.h"

struct ConnectivityPlugin::Link {
    ConnectivityPlugin* owner = nullptr; // read and cleared on the main thread only
};

// What Java sees as the PkConnectivityPluginCallback. Called on the plugin's thread: it only queues.
class ConnectivityPlugin::Callback : public Services::Java::JavaProxy {
public:
    explicit Callback(std::shared_ptr<Link> link) : JavaProxy(CALLBACK_INTERFACE), m_link(std::move(link)) {
        Bind("pkOnNetworkAvailableChanged", &Callback::pkOnNetworkAvailableChanged);
    }

    void pkOnNetworkAvailableChanged(bool isAvailable) {
        // The action shares ownership of the Link and holds no pointer to the plugin itself, so
        // one that runs after the plugin's destruction finds a null owner and does nothing.
        Halcyra::Threading::HalcyraThreadingModule::QueueActionMainThread([link = m_link, isAvailable] {
            if (link->owner) link->owner->OnCallback(isAvailable);
        });
    }

private:
    std::shared_ptr<Link> m_link;
};

ConnectivityPlugin::ConnectivityPlugin()
    : m_link(std::make_shared<Link>()), m_callback(std::make_shared<Callback>(m_link)) {
    m_plugin = Services::Java::JavaObject(PLUGIN_CLASS, m_callback);
    // Registering before reading leaves no gap: a change between the two calls still arrives as a
    // callback.
    m_plugin.Call("register");
    networkIsAvailable = m_plugin.Call<bool>("isNetworkAvailable");
    // Only a finished object takes callbacks; those queued meanwhile run later, on the main thread.
    m_link->owner = this;
}

ConnectivityPlugin::~ConnectivityPlugin() {
    m_link->owner = nullptr;
}

void ConnectivityPlugin::Refresh() {
    bool available;
    try {
        available = m_plugin.Call<bool>("isNetworkAvailable");
    } catch (const Services::Java::JavaException& e) {
        Host::Log::Error(std::string("ConnectivityPlugin.Refresh(): ") + e.what());
        return;
    }
    Apply(available);
}

void ConnectivityPlugin::OnCallback(bool isAvailable) {
    Apply(isAvailable);
}

void ConnectivityPlugin::Apply(bool isAvailable) {
    if (isAvailable == networkIsAvailable) return;
    // Stored before the event is raised, so a listener that reads networkIsAvailable sees the new
    // value.
    networkIsAvailable = isAvailable;
    OnNetworkAvailableChanged.Invoke(isAvailable);
}

void ConnectivityPlugin::RegisterOnNetworkAvailableChangedListener(const Host::Delegate<bool>& listener) {
    OnNetworkAvailableChanged -= listener;
    OnNetworkAvailableChanged += listener;
}

void ConnectivityPlugin::UnregisterOnNetworkAvailableChangedListener(const Host::Delegate<bool>& listener) {
    OnNetworkAvailableChanged -= listener;
}

void ConnectivityPlugin::Destroy() {
    try {
        m_plugin.Call("unregister");
    } catch (const Services::Java::JavaException& e) {
        Host::Log::Error(std::string("ConnectivityPlugin.Destroy(): ") + e.what());
    }
}
