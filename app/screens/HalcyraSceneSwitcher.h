#pragma once
// Replaces the running scene with another one of content/scenes/, named without its folder and
// extension ("Main" is content/scenes/Main.json).
//
// Scenes are swapped only between frames: SwitchTo loads at the end of the current frame; SwitchToAsync
// reads the file on a worker thread and loads it at the end of the first frame after the read is done.
// A newer request replaces one not yet loaded. A name that cannot be found or read is logged and the
// current scene stays. Main thread only (the worker only reads the file).

#include "host/Component.h"

#include <string>

class HalcyraSceneSwitcher : public Host::Component {
public:
    // Loads the named scene at the end of this frame, replacing the current one.
    void SwitchTo(std::string sceneName);
    // Reads the named scene in the background and lets it take over once it is read.
    void SwitchToAsync(std::string sceneName);

    // The file a scene name stands for ("scenes/<name>.json" under the content folder).
    static std::string ScenePath(const std::string& sceneName);
    // True while a requested scene has not been loaded yet.
    static bool switchPending();
};
