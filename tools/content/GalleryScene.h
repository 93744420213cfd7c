#pragma once
// Builds the toolkit gallery (content/scenes/Gallery.json) with the real components: the engine core,
// the UI camera and canvas of the main scene, an orthographic camera over a table of the element
// icons, the gallery's root and one page per control family.

#include <string>

namespace AtomRoomContent {

// The scene file text. Builds into the active scene and clears it again.
std::string BuildGalleryScene();

} // namespace AtomRoomContent
