#pragma once
// Persisted key-value preferences: ints, floats and texts by key.
//
// Values live in memory; Save() writes them all to one JSON file, atomically (a temporary file in the
// same folder, flushed to disk, then renamed over the old one), so a failed or interrupted write leaves
// the previous file whole. The file is read on first use. Its place, first match wins:
//   SetPath(path); the environment variable ATOMROOM_PREFS; $XDG_CONFIG_HOME/atomroom/prefs.json, else
//   ~/.config/atomroom/prefs.json (a file in the older place, under $XDG_DATA_HOME or ~/.local/share,
//   is moved there once: host/PrefsLocation.h).
// A file that cannot be read as prefs (bad JSON, a value that is not an int, float or text) is logged
// once as an error naming the file and the place, renamed to "<file>.corrupt", and replaced at the next
// Save(); the prefs start empty. A missing file is a first start: empty, nothing logged.
// A key holds one type at a time; setting it with another type replaces it, and getting it as another
// type gives the default.

#include <filesystem>
#include <functional>
#include <string>
#include <string_view>

namespace Host {

class Prefs {
public:
    static void SetInt(std::string_view key, int value);
    static int GetInt(std::string_view key, int defaultValue = 0);
    // Only finite values are kept (the file could not hold others); a NaN or infinity is refused with a
    // logged warning and the key is left as it was.
    static void SetFloat(std::string_view key, float value);
    static float GetFloat(std::string_view key, float defaultValue = 0.0f);
    static void SetString(std::string_view key, std::string_view value);
    static std::string GetString(std::string_view key, std::string_view defaultValue = {});

    // True when the key holds a value of any type.
    static bool HasKey(std::string_view key);
    static void DeleteKey(std::string_view key);
    // Removes every key (the file keeps them until the next Save()).
    static void DeleteAll();

    // Writes every value to the file. False (logged as an error) when it could not; the file on disk
    // is then the one of the last successful Save().
    static bool Save();

    // Uses `path` from now on; values in memory are dropped and the new file is read on next use.
    static void SetPath(std::filesystem::path path);
    // The file in use (resolved on first call).
    static std::filesystem::path Path();

    // Test seam: called with the temporary file once the data is written to it, before it is flushed
    // and renamed; returning false makes the write fail there. Cleared by the world reset.
    static void SetWriteHook(std::function<bool(const std::filesystem::path& tempFile)> hook);
};

} // namespace Host
