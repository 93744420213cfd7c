#pragma once
// Composite format texts of log messages: "{0}", "{1,-5}", "{0:F2}", "{{" and "}}" for braces.
//
// Every log message is formatted through FormatLogMessage, so a text that is not a valid format (host
// messages with braces, an index beyond the arguments) is logged as it stands and never throws.

#include "host/Format.h"

#include <string>
#include <string_view>
#include <vector>

namespace Halcyra::Log {

// One value for a placeholder: an integer, a floating-point number, a text, a bool or a time span.
using LogArg = Host::FormatArg;
using LogArgs = std::vector<LogArg>;

// `message` with its placeholders replaced by `args`, or `message` unchanged when it is not valid.
// Logs nothing (it runs inside the loggers).
std::string FormatLogMessage(std::string_view message, const LogArgs& args);

} // namespace Halcyra::Log
