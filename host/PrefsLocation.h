#pragma once
// Where the prefs file lives: ATOMROOM_PREFS when set, else <config home>/atomroom/prefs.json.
// Older versions kept it under <data home>/atomroom/; a file found there while none exists in the new
// place is moved over once (logged), so no setting is lost.

#include <filesystem>

namespace Host {

// The prefs file to use, after moving an old one into place; empty when no home folder is known.
std::filesystem::path DefaultPrefsPath();

// Moves `from` to `to` (creating `to`'s folder; copying when they are on different file systems),
// unless `to` exists. True when `to` now holds the file; false, logged, when the move failed and
// `from` is still in place.
bool MovePrefsFile(const std::filesystem::path& from, const std::filesystem::path& to);

} // namespace Host
