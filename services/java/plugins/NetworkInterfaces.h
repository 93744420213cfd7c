#pragma once
// The machine's network interfaces as the connectivity plugin judges them.

#include <optional>
#include <string>
#include <vector>

struct ifaddrs;

namespace Services::Java {

struct NetworkInterface {
    std::string name;
    bool up = false;      // administratively up
    bool running = false; // has a carrier (cable, link)
    bool loopback = false;
    // Holds an IPv4 address, or an IPv6 address beyond link-local (which every up interface gets).
    bool routableAddress = false;
};

class NetworkInterfaces {
public:
    // The interfaces now (one entry per interface, its addresses merged); nullopt when the system
    // could not list them (logged).
    static std::optional<std::vector<NetworkInterface>> Read();
    // The interfaces of a list as the system gives it (entries without a name are skipped).
    static std::vector<NetworkInterface> FromList(const ifaddrs* list);
    // True when some non-loopback interface is up and running with a routable address.
    static bool AnyAvailable(const std::vector<NetworkInterface>& interfaces);
};

} // namespace Services::Java
