/*
 * Gives the plain name of a log level as a string literal. There is no default label, so a
 * compiler can warn when a level added to the enum has no case here.
 */
#include "framework/log/LogVerbosity.h"

namespace Halcyra::Log {

const char* ToString(LogVerbosity verbosity) {
    switch (verbosity) {
    case LogVerbosity::None:
        break;
    case LogVerbosity::Debug:
        return "Debug";
    case LogVerbosity::Info:
        return "Info";
    case LogVerbosity::Note:
        return "Note";
    case LogVerbosity::WTF:
        return "WTF";
    case LogVerbosity::Warning:
        return "Warning";
    case LogVerbosity::Error:
        return "Error";
    case LogVerbosity::Fatal:
        return "Fatal";
    }
    return "None";
}

} // namespace Halcyra::Log
