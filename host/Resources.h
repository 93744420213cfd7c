#pragma once
// Resources by name: files under the content folder, named by their path relative to it
// ("shaders/ElectronCompute.comp").
//
// The content folder, first match wins: SetContentRoot(path); the environment variable ATOMROOM_CONTENT;
// the installed content (share/atomroom beside the executable's bin folder); the first folder named
// "content" in the executable's folder or above it; the source tree's "content" folder. Names come from scene
// files, so a name that could leave the content folder (absolute, or with a ".." segment) is refused with a
// logged error, whatever exists there.

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace Host {

class Resources {
public:
    // The file a name stands for; nullopt, with one logged error naming it, when the name is refused or
    // no such file exists.
    static std::optional<std::filesystem::path> Find(std::string_view relativePath);
    // Whether a file of that name exists; logs nothing (for trying alternatives).
    static bool Exists(std::string_view relativePath);
    // The file's whole contents; nullopt with one logged error when it cannot be found or read.
    static std::optional<std::string> ReadText(std::string_view relativePath);
    static std::optional<std::vector<std::uint8_t>> ReadBytes(std::string_view relativePath);

    // The content folder in use (absolute), resolved on first use; empty when none was found (logged
    // once).
    static std::filesystem::path ContentRoot();
    // Uses `root` from now on. Cleared by the world reset.
    static void SetContentRoot(std::filesystem::path root);

    // The first folder named "content" in `start` or one of its parents.
    static std::optional<std::filesystem::path> ContentFolderAbove(const std::filesystem::path& start);
};

} // namespace Host
