#pragma once
// Time stamps of log lines and the caller's stack trace for Error and Fatal lines.

#include <chrono>
#include <string>

namespace Halcyra::Log {

// "[hh:mm:ss.fff] " for the time elapsed since a logger started; whole days are not shown.
std::string TimeStamp(std::chrono::nanoseconds elapsed);

// The calling code's stack, innermost first, one "   at function in file:line n" line per frame
// (each ending with a newline); frames of the logging code itself are left out. Empty when the
// platform offers no stack walk.
std::string CaptureStackTrace();

} // namespace Halcyra::Log
