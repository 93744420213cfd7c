#pragma once
// Replacing a file so that a reader only ever sees the old contents or the new ones.

#include <filesystem>
#include <functional>
#include <string>
#include <string_view>

namespace Host {

// Writes `data` to a new temporary file next to `path`, flushes it to disk, renames it over `path` and
// flushes the folder, creating the folder when missing. On failure the temporary file is removed,
// `path` is untouched and `error` says what failed. `beforeCommit`, when set, runs once the data is
// written (before the flush); returning false fails the write at that point.
bool WriteFileAtomically(const std::filesystem::path& path, std::string_view data, std::string& error,
                         const std::function<bool(const std::filesystem::path& tempFile)>& beforeCommit = {});

// Removes the temporary files WriteFileAtomically left next to `path` when its process was killed
// mid-write: those of processes that no longer run. Returns how many were removed.
int RemoveStaleTemporaries(const std::filesystem::path& path);

} // namespace Host
