/*
 * Reaches Android's current activity through a static field of a Java class, read again on each
 * call, and moves the app's task to the back.
 */
#include "app/platform/android/AndroidUtility.h"

#include "host/Log.h"

Services::Java::JavaObject AndroidUtility::CurrentActivity() {
    return Services::Java::JavaClass(PLAYER_CLASS).GetStatic<Services::Java::JavaObject>("currentActivity");
}

void AndroidUtility::BackgroundApplication() {
    try {
        CurrentActivity().Call<bool>("moveTaskToBack", true);
    } catch (const Services::Java::JavaException& e) {
        Host::Log::Error(std::string("AndroidUtility.BackgroundApplication(): ") + e.what());
    }
}
