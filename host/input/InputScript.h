#pragma once
// Scripted input: a text file of timed touch, mouse and key events that the headless driver replays.
//
// One event per line; '#' starts a comment. Frame 0 is the first frame after Play().
//   <frame> touch <finger> <began|moved|stationary|ended|canceled> <x> <y>
//   <frame> mouse <down|up|move> <x> <y>       (down and up also move the pointer there)
//   <frame> key <name> [down|up|press]         (press: down at <frame>, up at <frame>+1; the default)
//   <frame> tap <x> <y>                        (finger 0: began at <frame>, ended at <frame>+2)
//   <frame> scroll <dx> <dy>                   (mouse wheel notches; dy > 0 rolls away from the user)
// Several fingers down at once (touch lines with different finger ids) make multi-finger gestures.
// Frames must not decrease. Positions are screen pixels, origin bottom-left, y up.

#include "host/Event.h"
#include "host/input/Input.h"

#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace Host {

class InputScript {
public:
    struct Step {
        int frame = 0;
        enum Kind { TouchEvent, MouseMove, MouseButton, Key, MouseScroll } kind = TouchEvent;
        int id = 0; // finger, mouse button or key
        TouchPhase phase = TouchPhase::Began;
        Vector2 position{0, 0}; // the wheel's delta for MouseScroll
        bool down = false;
    };

    // Parses a script; a bad line is reported once ("<name>:<line>: <what>") and rejects the script.
    static std::optional<InputScript> Parse(const std::string& text, const std::string& name);
    static std::optional<InputScript> Load(const std::string& path);

    // Starts replaying from the next frame; replaces any script playing.
    void Play();
    // Stops the script playing, if any.
    static void Stop();
    // True while a played script still has steps to send.
    static bool Playing();

    const std::vector<Step>& steps() const { return m_steps; }
    int lastFrame() const { return m_steps.empty() ? -1 : m_steps.back().frame; }

private:
    std::vector<Step> m_steps;
};

} // namespace Host
