#pragma once
// Calls on the current Android activity, the one the engine host's player class holds.

#include "services/java/JavaObject.h"

class AndroidUtility {
public:
    static constexpr const char* PLAYER_CLASS = "org.atomroom.host.HostPlayer";

    // The activity in the player class's static "currentActivity". Throws Services::Java::JavaException.
    static Services::Java::JavaObject CurrentActivity();
    // Sends the application to the background ("moveTaskToBack"(true)); the result is ignored. A failing
    // call is logged.
    static void BackgroundApplication();

    AndroidUtility() = delete;
};
