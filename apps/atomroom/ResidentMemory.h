#pragma once
// The process's resident memory, for the soak's progress lines.

#include <cstdint>
#include <optional>

namespace AtomRoom {

// Resident set size in bytes (from /proc/self/statm); nullopt where the system does not say.
std::optional<std::uint64_t> ResidentBytes();

} // namespace AtomRoom
