#pragma once
// The running application as the host sees it: frame rate, screen sleep, version, its data folder,
// quitting.

#include <string>

namespace Host {

struct Application {
    // Frames per second the window driver aims at; -1: as fast as the display allows.
    static inline int targetFrameRate = -1;
    // True keeps the screen from dimming or sleeping while the app runs (the window driver tells the
    // desktop not to blank it).
    static inline bool screenNeverSleeps = false;
    // The application's version string.
    static std::string version();
    // The folder where the application keeps files across runs, without a trailing separator:
    // <data home>/atomroom (see host/paths/UserFolders.h) unless set. Need not exist yet.
    static std::string persistentDataPath();
    // Puts the persistent data elsewhere (tests, a portable install); empty goes back to the default.
    static void SetPersistentDataPath(std::string path);
    // Asks the driver to end the run after the current frame.
    static void Quit();
    static bool quitRequested();
    static void Reset();
};

} // namespace Host
