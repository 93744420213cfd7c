#include "Monkey.h"

#include "host/Loop.h"
#include "host/Screen.h"
#include "host/input/Input.h"
#include "services/localization/LocalizationManager.h"

#include <algorithm>

namespace AtomRoom {

using Services::Localization::LocalizationManager;

Monkey::Monkey(std::uint32_t seed)
    : m_random(seed), m_languages(LocalizationManager::GetAllLanguagesCodes()) {}

float Monkey::Between(float low, float high) {
    return low + (high - low) * static_cast<float>(m_random() % 10001u) / 10000.0f;
}

void Monkey::Step() {
    if (m_backHeld) {
        Host::Input::QueueKey(Host::KeyCode::Escape, false);
        m_backHeld = false;
    }
    if (m_framesLeft > 0) {
        --m_framesLeft;
        if (m_gesture != Gesture::None) ContinueGesture();
        return;
    }
    if (m_paused) { // a pause (with or without a language change) ends in a resume
        Host::Loop::SetPaused(false);
        m_paused = false;
        return;
    }
    StartSomething();
}

void Monkey::StartSomething() {
    const float w = static_cast<float>(Host::Screen::width), h = static_cast<float>(Host::Screen::height);
    // Half the touches land on the lower third, where the buttons are.
    m_x = Between(0, w);
    m_y = Below(2) ? Between(0, h / 3) : Between(0, h);
    int roll = Below(100);
    if (roll < 40) {
        m_gesture = Gesture::Tap;
        m_framesLeft = 1 + Below(3);
        ++m_taps;
    } else if (roll < 60) {
        m_gesture = Gesture::Drag;
        m_framesLeft = 5 + Below(30);
        m_dx = Between(-w, w) / static_cast<float>(m_framesLeft);
        m_dy = Between(-h, h) / static_cast<float>(m_framesLeft);
        ++m_drags;
    } else if (roll < 66) {
        m_gesture = Gesture::Hold;
        m_framesLeft = 30 + Below(90);
        ++m_holds;
    } else if (roll < 76) {
        Host::Input::QueueKey(Host::KeyCode::Escape, true);
        m_backHeld = true;
        m_framesLeft = 1 + Below(20);
        m_gesture = Gesture::None;
        ++m_backs;
        return;
    } else if (roll < 80 && !m_languages.empty()) {
        // The app reads the device language again when it comes back to the foreground.
        LocalizationManager::SetDeviceLanguageOverride(
            m_languages[Below(static_cast<int>(m_languages.size()))]);
        Host::Loop::SetPaused(true);
        m_paused = true;
        m_framesLeft = 1 + Below(10);
        ++m_languageChanges;
        return;
    } else if (roll < 84) {
        Host::Loop::SetPaused(true);
        m_paused = true;
        m_framesLeft = 1 + Below(30);
        ++m_pauses;
        return;
    } else {
        m_framesLeft = Below(30); // idle
        return;
    }
    Host::Input::QueueTouch(0, Host::TouchPhase::Began, {m_x, m_y});
}

void Monkey::ContinueGesture() {
    if (m_gesture == Gesture::Drag) {
        m_x += m_dx;
        m_y += m_dy;
        Host::Input::QueueTouch(0, Host::TouchPhase::Moved, {m_x, m_y});
    }
    if (m_framesLeft > 0) return; // a finger that does not move stays down on its own
    Host::Input::QueueTouch(0, Host::TouchPhase::Ended, {m_x, m_y});
    m_gesture = Gesture::None;
}

std::string Monkey::Summary() const {
    return std::to_string(m_taps) + " taps, " + std::to_string(m_drags) + " drags, " +
           std::to_string(m_holds) + " holds, " + std::to_string(m_backs) + " back presses, " +
           std::to_string(m_languageChanges) + " language changes, " + std::to_string(m_pauses) + " pauses";
}

} // namespace AtomRoom
