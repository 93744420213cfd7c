#pragma once
// Scene files by short name: "gallery" stands for content/scenes/Gallery.json, so a command line or a
// scene switch can name a scene without its folder, extension or exact case.

#include <string>
#include <string_view>

namespace Host::SceneNames {

// The resource name a scene argument stands for. A bare name (no path separator, no extension) is
// the file of content/scenes/ whose stem matches it ignoring case, "scenes/<Stem>.json"; when none
// matches it is "scenes/<name>.json" (so the loader reports the missing file by that name). Anything
// else is returned as it is.
std::string Resolve(std::string_view scene);

} // namespace Host::SceneNames
