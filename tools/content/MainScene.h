#pragma once
// Builds the app's main scene with the real components and writes it in the scene-file format: the
// engine core, the AR session and camera, the UI camera and canvas (a phone held upright), the input
// event system, the application root and the HUD.

#include <set>
#include <string>

namespace AtomRoomContent {

// The scene file text (content/scenes/Main.json). Builds into the active scene and clears it again;
// the HUD's textures must already be where Host::Resources finds them.
std::string BuildMainScene();
// The active scene in the scene-file format, roots made with InactiveRoot stored inactive and the
// templates named in `leaveOut` (loaded from other files) left out.
std::string ActiveSceneText(const std::set<std::string>& leaveOut);

} // namespace AtomRoomContent
