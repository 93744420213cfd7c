/*
 * Maps a log level to the text shown before its messages. The results are string literals, so
 * callers may keep the pointer and must not free it.
 */
#include "framework/log/LevelPrefix.h"

namespace Halcyra::Log {

const char* LevelPrefix(LogVerbosity verbosity) {
    switch (verbosity) {
    case LogVerbosity::None:
        break;
    case LogVerbosity::Debug:
        return "Debug: ";
    case LogVerbosity::Info:
        return "Info: ";
    case LogVerbosity::Note:
        return "Note: ";
    case LogVerbosity::WTF:
        return "WTF (What's this for?): ";
    case LogVerbosity::Warning:
        return "Warning: ";
    case LogVerbosity::Error:
        return "Error: ";
    case LogVerbosity::Fatal:
        return "Fatal: ";
    }
    return "";
}

} // namespace Halcyra::Log
