#pragma once
// The maker's connectivity plugin on the desktop: watches the machine's network interfaces and calls
// its callback back when the state changes.
//
//   com.fernholt.util.net.PkConnectivityPlugin          (PkConnectivityPluginCallback callback)
//       register(), unregister()                        start and stop watching
//       isNetworkAvailable() -> boolean                 the state now
//   com.fernholt.util.net.PkConnectivityPluginCallback  pkOnNetworkAvailableChanged(boolean)
//
// The network is available when a non-loopback interface is up and running with an IPv4 or a routable
// IPv6 address. While registered, a watcher thread checks the interfaces every poll interval (and at
// once when the availability setting changes) and calls the callback on that thread, once per change.
// The availability setting replaces what the interfaces say, so tests and scripts can switch the
// network: SetAvailabilityOverride, or the environment variable ATOMROOM_NETWORK ("online",
// "offline"; "auto" or unset: the interfaces). Settings are class-wide and reset with Host::World.

#include "services/java/JavaInstance.h"
#include "services/java/plugins/NetworkInterfaces.h"

#include <chrono>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

namespace Services::Java {

inline constexpr const char* ConnectivityPluginClassName = "com.fernholt.util.net.PkConnectivityPlugin";
inline constexpr const char* ConnectivityCallbackInterfaceName =
    "com.fernholt.util.net.PkConnectivityPluginCallback";

class PkConnectivityPlugin : public JavaInstance {
public:
    // `callback` must implement PkConnectivityPluginCallback (java.lang.IllegalArgumentException if not).
    explicit PkConnectivityPlugin(JavaRef callback);
    // Stops watching.
    ~PkConnectivityPlugin() override;

    // Java "register": starts the watcher; a second call while watching does nothing.
    void Register();
    // Java "unregister": stops the watcher and waits for it, so no callback follows; idempotent.
    void unregister();
    bool isNetworkAvailable();
    bool watching() const;

    // The availability now: the setting when it is set, else the interfaces.
    static bool CurrentAvailability();
    // The availability setting (nullopt: follow the interfaces); wakes every watcher.
    static void SetAvailabilityOverride(std::optional<bool> available);
    static std::optional<bool> availabilityOverride();
    // How often a watcher looks at the interfaces (default 1 s).
    static void SetPollInterval(std::chrono::milliseconds interval);
    // Test seam: what the interfaces are (nullptr: the machine's, NetworkInterfaces::Read).
    using InterfaceSource = std::function<std::optional<std::vector<NetworkInterface>>()>;
    static void SetInterfaceSource(InterfaceSource source);

private:
    struct Watch;
    JavaRef m_callback;
    std::shared_ptr<Watch> m_watch;
};

} // namespace Services::Java
