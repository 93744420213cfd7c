// The prefs file from arbitrary bytes: every file is read or set aside, never a crash; what was read
// saves and reads back with the same values.
#include "host/Log.h"
#include "host/Prefs.h"
#include "host/World.h"

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <unistd.h>

namespace fs = std::filesystem;

// Writes the input as a prefs file in a directory of this process, reads three keys, saves, then
// loads the file again and compares them. SetPath follows each Reset that comes before a read.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const fs::path dir = [] {
        Host::Log::SetEcho(false);
        fs::path d = fs::temp_directory_path() / ("atomroom-prefs-fuzz-" + std::to_string(getpid()));
        fs::create_directories(d);
        return d;
    }();
    const fs::path file = dir / "prefs.json";
    // Emptied for each input, so that no file from an earlier run affects this one.
    fs::remove_all(dir);
    fs::create_directories(dir);
    // The temporary stream closes at the end of this statement, so the bytes are written before
    // SetPath.
    std::ofstream(file, std::ios::binary).write(reinterpret_cast<const char*>(data), std::streamsize(size));
    Host::World::Reset();
    Host::Prefs::SetPath(file);
    const int i = Host::Prefs::GetInt("PREF_ELECTRON_DISPLAY", -7);
    const float f = Host::Prefs::GetFloat("PREF_TIME_FACTOR", -7.0f);
    const std::string s = Host::Prefs::GetString("camera_permission", "none");
    if (Host::Prefs::Save()) {
        Host::World::Reset();
        Host::Prefs::SetPath(file);
        if (Host::Prefs::GetInt("PREF_ELECTRON_DISPLAY", -7) != i ||
            Host::Prefs::GetString("camera_permission", "none") != s)
            std::abort();
        // Compared exactly: a float must come through the file without rounding.
        float again = Host::Prefs::GetFloat("PREF_TIME_FACTOR", -7.0f);
        if (again != f) std::abort();
    }
    Host::World::Reset();
    return 0;
}
