// The environment settings the app reads (one value per line, in the order of `names`): each is used or
// refused with a warning, never a crash.
#include "host/Log.h"
#include "host/World.h"
#include "services/ar/ARSession.h"
#include "services/java/plugins/PkConnectivityPlugin.h"
#include "services/localization/LocalizationManager.h"

#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static bool quiet = (Host::Log::SetEcho(false), true);
    (void)quiet;
    static const char* const names[] = {
        "ATOMROOM_CAMERA_PERMISSION", "ATOMROOM_NETWORK", "LANGUAGE", "LC_ALL", "LC_MESSAGES", "LANG"};
    std::vector<std::string> values(1);
    for (size_t i = 0; i < size; ++i) {
        char c = static_cast<char>(data[i]);
        if (c == '\n')
            values.emplace_back();
        else if (c != '\0')
            values.back() += c;
    }
    for (size_t i = 0; i < std::size(names); ++i)
        if (i < values.size())
            setenv(names[i], values[i].c_str(), 1);
        else
            unsetenv(names[i]);
    Host::World::Reset();
    Services::Ar::ARPermissions::answer();
    Services::Localization::LocalizationManager::GetDeviceLanguage(true);
    Services::Java::PkConnectivityPlugin::availabilityOverride();
    Host::World::Reset();
    return 0;
}
