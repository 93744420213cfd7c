/*
 * Finds the user's folders from environment variables, with places under the home folder as the
 * fallback. The four base folders go through OrHome, while Pictures also looks into a file in the
 * config folder before it falls back. An empty path means that no place could be found, so callers
 * have to test for it.
 */
#include "host/paths/UserFolders.h"

#include <cstdlib>
#include <fstream>
#include <pwd.h>
#include <string>
#include <unistd.h>

namespace Host::UserFolders {

namespace fs = std::filesystem;

namespace {
// The variable's value when it is an absolute path (relative ones are ignored, as the convention says).
fs::path Absolute(const char* variable) {
    const char* value = std::getenv(variable);
    if (!value || !*value) return {};
    fs::path path(value);
    return path.is_absolute() ? path : fs::path();
}

// With XDG_CACHE_HOME set to "cache", a relative path, the variable is ignored and the result is
// ".cache" under the home folder. Without a home the result is empty, as joining would give a path
// relative to the working directory.
fs::path OrHome(const char* variable, const char* underHome) {
    fs::path chosen = Absolute(variable);
    if (!chosen.empty()) return chosen;
    fs::path home = Home();
    return home.empty() ? fs::path() : home / underHome;
}

// XDG_PICTURES_DIR="$HOME/Pictures" in user-dirs.dirs: a quoted path, "$HOME/" the only expansion.
fs::path PicturesFromUserDirs() {
    std::ifstream in(ConfigHome() / "user-dirs.dirs");
    std::string line;
    const std::string key = "XDG_PICTURES_DIR=";
    while (std::getline(in, line)) {
        // The key must start the line, so commented-out entries are passed over. The first match
        // decides, even when its value turns out unusable.
        if (line.rfind(key, 0) != 0) continue;
        std::string value = line.substr(key.size());
        if (value.size() < 2 || value.front() != '"' || value.back() != '"') return {};
        value = value.substr(1, value.size() - 2);
        if (value.rfind("$HOME/", 0) == 0) return Home() / value.substr(6);
        fs::path path(value);
        return path.is_absolute() ? path : fs::path();
    }
    return {};
}
} // namespace

fs::path Home() {
    if (const char* home = std::getenv("HOME"); home && *home) return home;
    // The entry lives in storage owned by the C library; the returned path takes its own copy.
    if (const passwd* entry = getpwuid(getuid()); entry && entry->pw_dir) return entry->pw_dir;
    return {};
}

fs::path ConfigHome() {
    return OrHome("XDG_CONFIG_HOME", ".config");
}

fs::path DataHome() {
    return OrHome("XDG_DATA_HOME", ".local/share");
}

fs::path StateHome() {
    return OrHome("XDG_STATE_HOME", ".local/state");
}

fs::path CacheHome() {
    return OrHome("XDG_CACHE_HOME", ".cache");
}

fs::path Pictures() {
    fs::path chosen = Absolute("XDG_PICTURES_DIR");
    if (chosen.empty()) chosen = PicturesFromUserDirs();
    if (chosen.empty() && !Home().empty()) chosen = Home() / "Pictures";
    return chosen;
}

} // namespace Host::UserFolders
