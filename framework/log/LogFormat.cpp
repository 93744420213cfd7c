/*
 * Fills the placeholders of a log message through the host's formatter.
 */
#include "framework/log/LogFormat.h"

namespace Halcyra::Log {

std::string FormatLogMessage(std::string_view message, const LogArgs& args) {
    std::string out;
    // A failed attempt may have left text in out, so the result is built from message instead.
    if (!Host::TryFormat(message, args, out)) return std::string(message);
    return out;
}

} // namespace Halcyra::Log
