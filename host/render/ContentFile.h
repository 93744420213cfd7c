#pragma once
// Where the renderer finds its files under content/ (shaders, textures).
//
// Looked up, in order: the folder set by SetContentRoot, $ATOMROOM_CONTENT_DIR, content/ next to the
// executable or one folder above it, and the source tree's content/.

#include <optional>
#include <string>
#include <string_view>

namespace Host::ContentFile {

// True for a relative path that stays inside its folder (no "..", no leading "/", no "\\").
bool IsSafeRelative(std::string_view relative);
// Full path of content/<relative> when that file exists, else nullopt. Unsafe paths never resolve.
std::optional<std::string> Find(std::string_view relative);
// Reads a whole text file; nullopt when it cannot be read.
std::optional<std::string> ReadText(const std::string& path);
// Overrides the content folder (tests); empty restores the search.
void SetContentRoot(std::string root);

} // namespace Host::ContentFile
