/*
 * Simulates a visit to the application's settings page by pausing the host loop, optionally
 * changing the camera permission, and resuming the loop later. Opening the page only marks it open
 * and subscribes a step function to the end-of-frame event; that step does the rest over the
 * following frame ends and is unsubscribed when the page closes. One process-wide state holds both
 * the page's progress and its settings, which are seeded from the environment before their first
 * use or override.
 */
#include "services/java/plugins/FhPermissionsPlugin.h"

#include "host/Log.h"
#include "host/Loop.h"
#include "host/Time.h"
#include "host/World.h"
#include "services/java/JavaRegistry.h"

#include <cstdlib>

namespace Services::Java {

namespace {

constexpr float kDefaultStay = 2.0f;

struct State {
    bool settingsKnown = false;
    std::optional<Ar::PermissionAnswer> answer;
    float stay = kDefaultStay;
    bool open = false;
    bool sentToBackground = false;
    // On the clock of realtimeSinceStartup, in seconds; it has a meaning only once
    // sentToBackground is true.
    double returnAt = 0;
    int openCount = 0;
};

// Built on first use, so it does not depend on the order in which static objects are initialised.
State& S() {
    static State s;
    return s;
}

const char* AnswerText(Ar::PermissionAnswer a) {
    switch (a) {
    case Ar::PermissionAnswer::Granted:
        return "granted";
    case Ar::PermissionAnswer::Denied:
        return "denied";
    case Ar::PermissionAnswer::DeniedForGood:
        return "denied-for-good";
    }
    return "?";
}

void ReadSettings() {
    State& s = S();
    // The environment is read once per world: the flag is set before parsing, so a bad value is
    // warned about once, and only the world reset makes the next call read again.
    if (s.settingsKnown) return;
    s.settingsKnown = true;
    if (const char* env = std::getenv("ATOMROOM_SETTINGS_CAMERA_PERMISSION"); env && *env) {
        Ar::PermissionAnswer a;
        if (Ar::ARPermissions::ParseAnswer(env, a))
            s.answer = a;
        else
            Host::Log::Warning(
                std::string("FhPermissionsPlugin: unknown ATOMROOM_SETTINGS_CAMERA_PERMISSION '") + env +
                "' (granted, denied, denied-for-good); the settings page changes nothing");
    }
    if (const char* env = std::getenv("ATOMROOM_SETTINGS_PAGE_SECONDS"); env && *env) {
        char* end = nullptr;
        float seconds = std::strtof(env, &end);
        // strtof leaves `end` at the first character it could not use, so "1.5" is taken whole,
        // while "2s" stops at the 's' and leaves the stay as it was.
        if (end && *end == '\0')
            s.stay = seconds;
        else
            Host::Log::Warning(std::string("FhPermissionsPlugin: ATOMROOM_SETTINGS_PAGE_SECONDS '") + env +
                               "' is not a number; the page stays 2 seconds");
    }
}

// Declared ahead because ClosePage unsubscribes the step and the step calls ClosePage.
void SettingsPageStep();

void ClosePage() {
    S().open = false;
    S().sentToBackground = false;
    Host::Loop::OnEndOfFrame -= Host::Delegate<>(&SettingsPageStep);
}

// Runs at the end of each frame while the page is open: first sends the application away, then
// brings it back once the stay is over.
void SettingsPageStep() {
    State& s = S();
    double now = Host::Time::realtimeSinceStartup();
    if (!s.sentToBackground) {
        s.sentToBackground = true;
        // The stay counts from this frame end, not from the openAppSettings call: with a stay of 2
        // and a clock at 10.0, the page closes at the first step at or after 12.0.
        s.returnAt = now + s.stay;
        Host::Loop::SetPaused(true);
        if (s.answer) {
            Host::Log::Info(std::string("FhPermissionsPlugin: on the settings page the camera permission is "
                                        "set to ") +
                            AnswerText(*s.answer));
            Ar::ARPermissions::SetAnswer(*s.answer);
        }
        // Returning here leaves the checks below to a later frame end, so even a stay of 0 spends
        // one step in the background.
        return;
    }
    // Tested before the timer, so a resume from elsewhere ends the visit without a second
    // SetPaused(false).
    if (!Host::Loop::paused()) { // resumed by someone else: the user left the page
        ClosePage();
        return;
    }
    if (s.stay >= 0 && now >= s.returnAt) {
        Host::Log::Info("FhPermissionsPlugin: the settings page closes; the application returns");
        // Closed before resuming, so code that reacts to the resume already finds the page closed
        // and may open it again.
        ClosePage();
        Host::Loop::SetPaused(false);
    }
}

// The step does not look at `open`, so a subscription that outlived the reset would find
// sentToBackground false and pause the application again.
Host::WorldReset reset{"Services.Java.FhPermissionsPlugin", [] {
                           Host::Loop::OnEndOfFrame -= Host::Delegate<>(&SettingsPageStep);
                           S() = State();
                       }};

const JavaClassRegistration pluginClass =
    JavaClassBuilder<FhPermissionsPlugin>(PermissionsPluginClassName)
        .Constructor<>()
        .Method("shouldShowRequestPermissionRationale",
                &FhPermissionsPlugin::shouldShowRequestPermissionRationale)
        .Method("openAppSettings", &FhPermissionsPlugin::openAppSettings)
        .Register();

} // namespace

bool FhPermissionsPlugin::shouldShowRequestPermissionRationale(const std::string& permission) {
    return Ar::ARPermissions::ShouldShowRationale(permission);
}

void FhPermissionsPlugin::openAppSettings() {
    ReadSettings();
    State& s = S();
    if (s.open) {
        Host::Log::Info("FhPermissionsPlugin: openAppSettings: the settings page is already open");
        return;
    }
    // Counts real openings only, since a call while the page is open has already returned.
    ++s.openCount;
    s.open = true;
    s.sentToBackground = false;
    Host::Log::Info("FhPermissionsPlugin: openAppSettings: the application's settings page opens; the "
                    "application goes to the background");
    // Removing first keeps the step from being subscribed twice.
    Host::Loop::OnEndOfFrame -= Host::Delegate<>(&SettingsPageStep);
    Host::Loop::OnEndOfFrame += Host::Delegate<>(&SettingsPageStep);
}

bool FhPermissionsPlugin::settingsPageOpen() {
    return S().open;
}

int FhPermissionsPlugin::openAppSettingsCount() {
    return S().openCount;
}

void FhPermissionsPlugin::SetSettingsPageAnswer(std::optional<Ar::PermissionAnswer> answer) {
    // Reading the environment first marks it as known, so a later read cannot overwrite the value
    // set here.
    ReadSettings();
    S().answer = answer;
}

std::optional<Ar::PermissionAnswer> FhPermissionsPlugin::settingsPageAnswer() {
    ReadSettings();
    return S().answer;
}

void FhPermissionsPlugin::SetSettingsPageStay(float seconds) {
    ReadSettings();
    S().stay = seconds;
}

float FhPermissionsPlugin::settingsPageStay() {
    ReadSettings();
    return S().stay;
}

} // namespace Services::Java
