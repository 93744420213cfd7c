#pragma once
// The two user-visible display settings: the electron display mode and the animation time factor.
//
// Class-wide state, starting at Bohr and 1.0 on every launch (the persisted keys only record the last
// choice; nothing reads them back). Each set operation stores the value, writes it to the persisted
// prefs, flushes them to storage and then notifies its event's subscribers in subscription order, also
// when the value did not change. Main thread only; reset with Host::World.

#include "app/scene/ElectronDisplay.h"
#include "host/Event.h"

class PreferenceManager {
public:
    static constexpr const char* PREF_ELECTRON_DISPLAY = "PREF_ELECTRON_DISPLAY";
    static constexpr const char* PREF_TIME_FACTOR = "PREF_TIME_FACTOR";

    // Current electron display mode.
    static inline ElectronDisplay electronDisplay = ElectronDisplay::Bohr;
    // Current animation speed factor (0 to 3 from the time slider).
    static inline float timeFactor = 1.0f;

    // Raised after every SetElectronDisplay / SetTimeFactor. Subscribers remove their handler before
    // adding it and at their end.
    static inline Host::Event<> OnElectronDisplayChanged;
    static inline Host::Event<> OnTimeFactorChanged;

    // Stores the mode, writes 0 (Bohr) or 1 (any other mode) under PREF_ELECTRON_DISPLAY, flushes, notifies.
    static void SetElectronDisplay(ElectronDisplay electronDisplay);
    // Stores the factor, writes it under PREF_TIME_FACTOR, flushes, notifies.
    static void SetTimeFactor(float timeFactor);

    PreferenceManager() = delete;
};
