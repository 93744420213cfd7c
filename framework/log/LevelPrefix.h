#pragma once
// The text every logger puts in front of a line of a level.

#include "framework/log/LogVerbosity.h"

namespace Halcyra::Log {

// "Debug: ", "Info: ", "Note: ", "WTF (What's this for?): ", "Warning: ", "Error: ", "Fatal: "; empty
// for None and values outside the enum.
const char* LevelPrefix(LogVerbosity verbosity);

} // namespace Halcyra::Log
