/*
 * Runs the session's state changes and answers camera permission requests from one shared State.
 * Enabling a session starts initializing, and Update moves it to tracking once the permission is
 * there. Requests are queued and answered from the loop's input poll, so a callback never runs
 * inside RequestPermission. The permission setting is read lazily, on the first call that needs
 * it.
 */
#include "services/ar/ARSession.h"

#include "host/Log.h"
#include "host/Loop.h"
#include "host/Prefs.h"
#include "host/World.h"

#include <cstdlib>
#include <vector>

namespace Services::Ar {

Host::Event<ARSessionState> ARSession::stateChanged;

namespace {
struct State {
    ARSessionState session = ARSessionState::None;
    bool answerKnown = false;
    PermissionAnswer answer = PermissionAnswer::Denied;
    bool granted = false; // the user granted it at some point (or the setting says so)
    bool askedBefore = false;
    struct Pending {
        std::string permission;
        std::function<void(const std::string&, bool)> answer;
    };
    std::vector<Pending> pending;
};
State& S() {
    static State s;
    return s;
}

void DeliverAnswers() {
    // The queue is emptied before any callback runs, so a callback that asks again adds to a fresh
    // queue, answered at a later poll, and does not disturb this loop.
    auto pending = std::move(S().pending);
    S().pending.clear();
    for (auto& p : pending) {
        // The dialog's answer: a user who allows it grants the permission from now on.
        bool camera = p.permission == ARPermissions::CAMERA;
        // The grant is recorded before HasPermission is read, so the callback's result and later
        // queries agree. Any permission other than the camera is answered with false.
        if (camera && ARPermissions::answer() == PermissionAnswer::Granted) S().granted = true;
        bool granted = camera && ARPermissions::HasPermission(p.permission);
        if (p.answer) p.answer(p.permission, granted);
    }
}

// The reset also clears answerKnown, so the setting is read again at the next query.
Host::WorldReset reset{"Services.Ar.Session", [] {
                           S() = State();
                           ARSession::stateChanged.Clear();
                       }};
} // namespace

// ---- session -------------------------------------------------------------------------------------------

ARSessionState ARSession::state() {
    return S().session;
}

void ARSession::SetState(ARSessionState s) {
    // Listeners hear only real changes; the new state is stored before they are called, so state()
    // already returns it inside a handler.
    if (S().session == s) return;
    S().session = s;
    stateChanged.Invoke(s);
}

void ARSession::OnEnable() {
    SetState(ARSessionState::SessionInitializing);
}

void ARSession::OnDisable() {
    SetState(ARSessionState::Ready);
}

void ARSession::Update() {
    if (state() != ARSessionState::SessionInitializing) return;
    // Checked on every update while initializing, so a grant that comes later lets the session go
    // on without being enabled again. The warning is logged once per component.
    if (!ARPermissions::HasPermission(ARPermissions::CAMERA)) {
        if (!m_toldWaiting) Host::Log::Warning("ARSession: no camera permission, the session waits");
        m_toldWaiting = true;
        return;
    }
    SetState(ARSessionState::SessionTracking);
}

// ---- permissions ---------------------------------------------------------------------------------------

bool ARPermissions::ParseAnswer(const std::string& text, PermissionAnswer& out) {
    if (text == "granted")
        out = PermissionAnswer::Granted;
    else if (text == "denied")
        out = PermissionAnswer::Denied;
    else if (text == "denied-for-good")
        out = PermissionAnswer::DeniedForGood;
    else
        return false;
    return true;
}

PermissionAnswer ARPermissions::answer() {
    State& s = S();
    if (!s.answerKnown) {
        s.answerKnown = true;
        std::string text = Host::Prefs::GetString("camera_permission", "ask");
        // A non-empty environment variable wins over the stored pref.
        if (const char* env = std::getenv("ATOMROOM_CAMERA_PERMISSION"); env && *env) text = env;
        // Handled before ParseAnswer, which does not accept "ask". The answer is Granted while
        // granted stays false: HasPermission reports false until a request has been delivered.
        if (text == "ask") {
            // Not allowed yet; the dialog, when it comes, is answered with "allow".
            s.answer = PermissionAnswer::Granted;
            s.granted = false;
            return s.answer;
        }
        if (!ParseAnswer(text, s.answer)) {
            Host::Log::Warning("ARPermissions: unknown camera permission setting '" + text +
                               "' (granted, ask, denied or denied-for-good), asking as usual");
            s.answer = PermissionAnswer::Granted;
            s.granted = false;
            return s.answer;
        }
        s.granted = s.answer == PermissionAnswer::Granted;
    }
    return s.answer;
}

void ARPermissions::SetAnswer(PermissionAnswer a) {
    // Loads the setting first; otherwise the first later call to answer() would load it and
    // overwrite the value set here.
    answer();
    S().answer = a;
    S().granted = a == PermissionAnswer::Granted;
}

bool ARPermissions::HasPermission(const std::string& permission) {
    if (permission != CAMERA) return false;
    answer();
    return S().granted;
}

bool ARPermissions::ShouldShowRationale(const std::string& permission) {
    if (permission != CAMERA) return false;
    return answer() != PermissionAnswer::DeniedForGood;
}

void ARPermissions::RequestPermission(const std::string& permission,
                                      std::function<void(const std::string&, bool)> callback) {
    answer();
    S().askedBefore = true;
    S().pending.push_back({permission, std::move(callback)});
    // Removing before adding keeps a single subscription however many requests are made. It stays
    // in place afterwards, and a poll with an empty queue does nothing.
    Host::Loop::OnPollInput -= Host::Delegate<>(&DeliverAnswers);
    Host::Loop::OnPollInput += Host::Delegate<>(&DeliverAnswers);
}

} // namespace Services::Ar
