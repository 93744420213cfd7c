#pragma once
// The monkey: a seeded stream of random user input (taps, drags, holds, back presses, language
// changes, pauses and resumes) fed to the app one frame at a time. The same seed gives the same stream.

#include "host/Math.h"

#include <cstdint>
#include <optional>
#include <random>
#include <string>
#include <vector>

namespace Host {
class RectTransform;
}

namespace AtomRoom {

class Monkey {
public:
    explicit Monkey(std::uint32_t seed);
    // Queues this frame's input; call before each frame.
    void Step();
    // What was done so far, e.g. "412 taps, 90 drags, ...".
    std::string Summary() const;

private:
    enum class Gesture { None, Tap, Drag, Hold };
    int Below(int n) { return static_cast<int>(m_random() % static_cast<std::uint32_t>(n)); }
    float Between(float low, float high);
    std::optional<Host::Vector2> PointIn(Host::RectTransform* rect);
    std::optional<Host::Vector2> PickerTile();
    std::optional<Host::Vector2> AddButton();
    std::optional<Host::Vector2> TutorialAdvance();
    std::optional<Host::Vector2> Target();
    void StartSomething();
    void ContinueGesture();

    std::mt19937 m_random;
    std::vector<std::string> m_languages;
    Gesture m_gesture = Gesture::None;
    float m_x = 0, m_y = 0, m_dx = 0, m_dy = 0; // the finger and its step per frame
    int m_framesLeft = 0;                       // of the gesture, the pause or the idle spell
    bool m_paused = false;
    bool m_backHeld = false;
    int m_taps = 0, m_drags = 0, m_holds = 0, m_backs = 0, m_languageChanges = 0, m_pauses = 0;
};

} // namespace AtomRoom
