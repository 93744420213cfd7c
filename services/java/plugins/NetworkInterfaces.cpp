/*
 * Turns the system's address list into one record per interface name and judges from those records
 * whether a network is available. Reading fetches and frees the system list, while merging and
 * judging work on their arguments alone and so also accept hand-made lists.
 */
#include "services/java/plugins/NetworkInterfaces.h"

#include "host/Log.h"

#include <cerrno>
#include <cstring>

#include <ifaddrs.h>
#include <net/if.h>
#include <netinet/in.h>

namespace Services::Java {

namespace {

bool IsRoutable(const sockaddr* address) {
    if (!address) return false;
    if (address->sa_family == AF_INET) return true;
    if (address->sa_family == AF_INET6) {
        const auto* v6 = reinterpret_cast<const sockaddr_in6*>(address);
        return !IN6_IS_ADDR_LINKLOCAL(&v6->sin6_addr) && !IN6_IS_ADDR_LOOPBACK(&v6->sin6_addr);
    }
    return false; // AF_PACKET and the like: the link itself, not an address
}

} // namespace

std::optional<std::vector<NetworkInterface>> NetworkInterfaces::Read() {
    ifaddrs* list = nullptr;
    if (getifaddrs(&list) != 0) {
        Host::Log::Error(std::string("Network interfaces: getifaddrs failed: ") + std::strerror(errno));
        return std::nullopt;
    }
    std::vector<NetworkInterface> out = FromList(list);
    // The records hold their own copies of the names, so nothing in `out` points into the freed
    // list.
    freeifaddrs(list);
    return out;
}

std::vector<NetworkInterface> NetworkInterfaces::FromList(const ifaddrs* list) {
    std::vector<NetworkInterface> out;
    for (const ifaddrs* entry = list; entry; entry = entry->ifa_next) {
        if (!entry->ifa_name) continue;
        NetworkInterface* found = nullptr;
        for (auto& i : out)
            if (i.name == entry->ifa_name) found = &i;
        if (!found) {
            out.push_back({entry->ifa_name});
            // Taken after push_back, since growing the vector may move its elements.
            found = &out.back();
        }
        // Flags only ever turn on: if eth0 has a link-level, an IPv4 and an IPv6 entry, the IPv4
        // one alone makes routableAddress true, whatever the order.
        found->up = found->up || (entry->ifa_flags & IFF_UP);
        found->running = found->running || (entry->ifa_flags & IFF_RUNNING);
        found->loopback = found->loopback || (entry->ifa_flags & IFF_LOOPBACK);
        found->routableAddress = found->routableAddress || IsRoutable(entry->ifa_addr);
    }
    return out;
}

bool NetworkInterfaces::AnyAvailable(const std::vector<NetworkInterface>& interfaces) {
    // One interface must meet all the conditions: an up interface without an address and a down
    // one with an address do not add up to a network.
    for (const auto& i : interfaces)
        if (!i.loopback && i.up && i.running && i.routableAddress) return true;
    return false;
}

} // namespace Services::Java
