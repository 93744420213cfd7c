// The network-interfaces reader on an arbitrary interface list: each record is a name length and name,
// four flag bytes, an address family byte and the address bytes. One entry per name, never a crash.
#include "services/java/plugins/NetworkInterfaces.h"

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <deque>
#include <ifaddrs.h>
#include <netinet/in.h>
#include <set>
#include <string>
#include <sys/socket.h>

// Turns the bytes into a linked ifaddrs list in two passes, first filling the records, then
// chaining them, and hands the head to FromList. The records own the names and addresses that the
// entries point to, so they must outlive that call.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    struct Record {
        ifaddrs entry{};
        std::string name;
        sockaddr_storage address{};
    };
    // A deque leaves its elements in place when it grows at the end, so pointers into earlier
    // records stay valid.
    std::deque<Record> records;
    size_t at = 0;
    while (at < size) {
        Record& r = records.emplace_back();
        size_t wanted = data[at++];
        // A length byte of 200 with 5 bytes left gives a 5-byte name, no flags and a null address.
        size_t length = std::min(wanted, size - at);
        r.name.assign(reinterpret_cast<const char*>(data + at), length);
        at += length;
        std::uint32_t flags = 0;
        for (int b = 0; b < 4 && at < size; ++b)
            flags |= std::uint32_t(data[at++]) << (8 * b);
        r.entry.ifa_flags = flags;
        // The two top flag bits also serve as switches: bit 31 makes the name null, bit 30 the
        // address.
        r.entry.ifa_name = (flags & 0x80000000u) ? nullptr : r.name.data();
        if (at < size) {
            int family = data[at++] % 4;
            size_t bytes = std::min(sizeof(sockaddr_in6), size - at);
            std::memcpy(&r.address, data + at, bytes);
            at += bytes;
            // Set after the copy, which overwrites the family field.
            r.address.ss_family = family == 0   ? AF_INET
                                  : family == 1 ? AF_INET6
                                  : family == 2 ? AF_PACKET
                                                : AF_UNSPEC;
            r.entry.ifa_addr = (flags & 0x40000000u) ? nullptr : reinterpret_cast<sockaddr*>(&r.address);
        }
    }
    for (size_t i = 0; i + 1 < records.size(); ++i)
        records[i].entry.ifa_next = &records[i + 1].entry;
    auto interfaces =
        Services::Java::NetworkInterfaces::FromList(records.empty() ? nullptr : &records[0].entry);
    std::set<std::string> names;
    for (const auto& i : interfaces)
        if (!names.insert(i.name).second) std::abort();
    Services::Java::NetworkInterfaces::AnyAvailable(interfaces);
    return 0;
}
