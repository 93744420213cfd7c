#pragma once
// Number and time-span formatting behind Host::Format (invariant culture). Each call appends the value
// formatted with `spec` to `out` and returns false, appending nothing, when the value does not take it.

#include <cstdint>
#include <string>
#include <string_view>

namespace Host::FormatDetail {

// `value` holds a uint64_t when `isUnsigned`; `bits` (32 or 64) is the width hex shows negatives in.
bool FormatInteger(std::int64_t value, bool isUnsigned, int bits, std::string_view spec, std::string& out);

// `isFloat`: the value came from a float (shortest text and precision of a float).
bool FormatReal(double value, bool isFloat, std::string_view spec, std::string& out);

// `ticks`: 100 ns units.
bool FormatTimeSpan(std::int64_t ticks, std::string_view spec, std::string& out);

} // namespace Host::FormatDetail
