#pragma once
// The user's folders as the desktop's base-directory conventions name them: where settings, state
// (logs), caches and pictures of this user go. Each is the environment's choice when that is an absolute
// path, else the conventional place under the home folder.

#include <filesystem>

namespace Host::UserFolders {

// $XDG_CONFIG_HOME, else ~/.config.
std::filesystem::path ConfigHome();
// $XDG_DATA_HOME, else ~/.local/share.
std::filesystem::path DataHome();
// $XDG_STATE_HOME, else ~/.local/state.
std::filesystem::path StateHome();
// $XDG_CACHE_HOME, else ~/.cache.
std::filesystem::path CacheHome();
// The pictures folder: XDG_PICTURES_DIR from the environment or from <config>/user-dirs.dirs, else
// ~/Pictures.
std::filesystem::path Pictures();
// $HOME, else the password database's home folder of this user; empty when neither is known.
std::filesystem::path Home();

} // namespace Host::UserFolders
