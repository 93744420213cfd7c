/*
 * Settles on one path for the prefs file and carries an older file into the config folder.
 * DefaultPrefsPath tries the environment variable, then the config folder, and turns to the data
 * folder only when neither gives a file. MovePrefsFile's result then decides which of the two
 * paths is returned.
 */
#include "host/PrefsLocation.h"

#include "host/Log.h"
#include "host/paths/UserFolders.h"

#include <cstdlib>
#include <system_error>

namespace Host {

namespace fs = std::filesystem;

bool MovePrefsFile(const fs::path& from, const fs::path& to) {
    std::error_code ec;
    if (fs::exists(to, ec)) return true;
    auto fail = [&](const std::string& why) {
        Log::Warning("Prefs: could not move " + from.string() + " to " + to.string() + " (" + why +
                     "); using it where it is");
        return false;
    };
    fs::create_directories(to.parent_path(), ec);
    if (ec) return fail(ec.message());
    fs::rename(from, to, ec);
    // A rename cannot cross file systems, so this one error gets a second way; others fall through
    // to the check below.
    if (ec == std::errc::cross_device_link) {
        // Another file system: copy, then remove the old one only once the copy is whole.
        ec.clear();
        fs::copy_file(from, to, ec);
        if (ec) {
            std::error_code ignored;
            fs::remove(to, ignored);
            return fail(ec.message());
        }
        // A leftover original does not undo the move: the next start finds the new file first.
        fs::remove(from, ec);
        ec.clear();
    }
    if (ec) return fail(ec.message());
    Log::Info("Prefs: moved " + from.string() + " to " + to.string());
    return true;
}

fs::path DefaultPrefsPath() {
    if (const char* file = std::getenv("ATOMROOM_PREFS"); file && *file) return file;
    fs::path config = UserFolders::ConfigHome();
    if (config.empty()) return {};
    fs::path path = config / "atomroom" / "prefs.json";
    std::error_code ec;
    if (fs::exists(path, ec)) return path;
    fs::path data = UserFolders::DataHome();
    fs::path old = data.empty() ? fs::path() : data / "atomroom" / "prefs.json";
    if (old.empty() || !fs::is_regular_file(old, ec)) return path;
    // After a failed move the settings are still read from the old place.
    return MovePrefsFile(old, path) ? path : old;
}

} // namespace Host
