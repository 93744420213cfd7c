#include "host/scenes/SceneNames.h"

#include "host/Resources.h"

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <system_error>

namespace Host::SceneNames {

namespace {
bool SameIgnoringCase(std::string_view a, std::string_view b) {
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               return std::tolower(static_cast<unsigned char>(x)) ==
                      std::tolower(static_cast<unsigned char>(y));
           });
}
} // namespace

std::string Resolve(std::string_view scene) {
    const bool bare = !scene.empty() && scene.find_first_of("/\\.") == std::string_view::npos;
    if (!bare) return std::string(scene);
    const std::string fallback = "scenes/" + std::string(scene) + ".json";
    const std::filesystem::path root = Resources::ContentRoot();
    if (root.empty()) return fallback;
    std::error_code error;
    // An exact match first, so two files differing only in case resolve predictably.
    if (std::filesystem::is_regular_file(root / fallback, error)) return fallback;
    // Otherwise the first match by name, whatever order the folder lists its files in.
    std::string found;
    for (const auto& entry : std::filesystem::directory_iterator(root / "scenes", error)) {
        const std::filesystem::path& file = entry.path();
        const std::string name = file.filename().string();
        if (file.extension() == ".json" && entry.is_regular_file(error) &&
            SameIgnoringCase(file.stem().string(), scene) && (found.empty() || name < found))
            found = name;
    }
    return found.empty() ? fallback : "scenes/" + found;
}

} // namespace Host::SceneNames
