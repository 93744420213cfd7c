#pragma once
// The headless demo's way past the launch screens: the camera permission counts as given (unless the
// setting says otherwise) and the splash is skipped with a tap, as a user would, so the demo's frames
// show the HUD and the room.

namespace Host {
class InputScript;
}

namespace AtomRoom {

// Before the scene loads: without a camera permission setting, the demo's user has allowed the camera.
void GrantDemoCameraPermission();
// Starts the run: with `demoAtoms`, one frame to wake the scene, the launch screens passed and the atoms
// placed; then the script starts, so its frame 0 is the first frame after this, whatever ran before.
void BeginRun(int demoAtoms, Host::InputScript* script);
// Runs frames until the permission and splash screens are gone (a tap skips the splash); false, logged,
// when they are still there after `maxFrames` (the permission refused, for example).
bool PassLaunchScreens(int maxFrames = 600);

} // namespace AtomRoom
