/*
 * Reads the second field of /proc/self/statm, a count of pages, and multiplies it by the page size
 * to get bytes.
 */
#include "ResidentMemory.h"

#include <fstream>
#include <unistd.h>

namespace AtomRoom {

std::optional<std::uint64_t> ResidentBytes() {
    std::ifstream statm("/proc/self/statm");
    std::uint64_t size = 0, resident = 0;
    if (!(statm >> size >> resident)) return std::nullopt;
    long page = sysconf(_SC_PAGESIZE);
    if (page <= 0) return std::nullopt;
    return resident * static_cast<std::uint64_t>(page);
}

} // namespace AtomRoom
