#pragma once
// Joining paths with the platform's rules (std::filesystem): "a" + "b" is "a/b", and a later absolute
// part replaces what came before ("a" + "/b" is "/b").

#include <filesystem>
#include <string>
#include <string_view>

namespace Halcyra::Utilities {

struct PathUtility {
    template <class... Parts> static std::string Combine(std::string_view first, const Parts&... parts) {
        std::filesystem::path path(first);
        ((path /= std::filesystem::path(parts)), ...);
        return path.string();
    }
};

} // namespace Halcyra::Utilities
