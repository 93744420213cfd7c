#pragma once
// Levels of log messages, lowest first; a logger with threshold T takes the messages of level >= T.

namespace Halcyra::Log {

enum class LogVerbosity {
    None = 0,
    Debug = 1,
    Info = 2,
    Note = 3,
    WTF = 4,
    Warning = 5,
    Error = 6,
    Fatal = 7
};

// The level's name ("Warning"), or "None" for a value outside the enum.
const char* ToString(LogVerbosity verbosity);

} // namespace Halcyra::Log
