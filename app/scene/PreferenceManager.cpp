/*
 * Changes the shared display settings, records them in the prefs and tells subscribers. The value
 * is stored before the event is raised, so handlers already read the new one.
 */
#include "app/scene/PreferenceManager.h"

#include "host/Prefs.h"
#include "host/World.h"

namespace {
// Assigns the fields directly, not through the setters, so a reset writes no prefs and notifies
// nobody.
Host::WorldReset reset{"PreferenceManager", [] {
                           PreferenceManager::electronDisplay = ElectronDisplay::Bohr;
                           PreferenceManager::timeFactor = 1.0f;
                           PreferenceManager::OnElectronDisplayChanged.Clear();
                           PreferenceManager::OnTimeFactorChanged.Clear();
                       }};
} // namespace

void PreferenceManager::SetElectronDisplay(ElectronDisplay display) {
    electronDisplay = display;
    Host::Prefs::SetInt(PREF_ELECTRON_DISPLAY, display == ElectronDisplay::Bohr ? 0 : 1);
    Host::Prefs::Save(); // a failed write is logged by Save; the new mode still applies
    OnElectronDisplayChanged.Invoke();
}

void PreferenceManager::SetTimeFactor(float factor) {
    timeFactor = factor;
    Host::Prefs::SetFloat(PREF_TIME_FACTOR, factor);
    Host::Prefs::Save();
    OnTimeFactorChanged.Invoke();
}
