#pragma once
// SIGTERM and SIGINT end the program the way closing its window does: the frame loop stops at the
// next frame and the scene, the prefs and the logs are closed properly.

namespace AtomRoom {

// Installs the handlers; call before the window opens (the window library then keeps them).
void CatchStopSignals();
// True once one of the signals arrived.
bool StopRequested();

} // namespace AtomRoom
