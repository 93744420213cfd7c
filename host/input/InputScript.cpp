/*
 * Turns a text of timed input events into a sorted list of steps and replays it into Input, one
 * frame per poll of the loop. Parse hands each line that holds an event to ParseLine, which
 * appends one or two steps; Load reads a file's text and passes it to Parse. Play copies the list
 * into the one shared player and hooks Feed to Loop::OnPollInput, and Feed queues the steps whose
 * frame has come. As the player is shared, a new Play replaces the script before it.
 */
#include "host/input/InputScript.h"

#include "host/Log.h"
#include "host/Loop.h"
#include "host/World.h"

#include <algorithm>
#include <fstream>
#include <sstream>

namespace Host {

namespace {

struct Player {
    std::vector<InputScript::Step> steps;
    size_t next = 0;
    int frame = 0;
    bool active = false;
};

Player& P() {
    static Player p;
    return p;
}

void Feed() {
    Player& p = P();
    if (!p.active) return;
    // The steps are sorted by frame, so the loop can stop at the first one still ahead. Several
    // steps of one frame all go out in the same call, in script order.
    while (p.next < p.steps.size() && p.steps[p.next].frame <= p.frame) {
        const auto& s = p.steps[p.next++];
        switch (s.kind) {
        case InputScript::Step::TouchEvent:
            Input::QueueTouch(s.id, s.phase, s.position);
            break;
        case InputScript::Step::MouseMove:
            Input::QueueMouseMove(s.position);
            break;
        case InputScript::Step::MouseButton:
            // The pointer moves first, so the button event happens at the position given on its
            // line.
            Input::QueueMouseMove(s.position);
            Input::QueueMouseButton(s.id, s.down);
            break;
        case InputScript::Step::Key:
            Input::QueueKey(static_cast<KeyCode>(s.id), s.down);
            break;
        case InputScript::Step::MouseScroll:
            Input::QueueMouseScroll(s.position);
            break;
        }
    }
    p.frame++;
    // The player goes idle in the same call that queues the last step, so Playing() is already
    // false when that step's event takes effect. An empty script goes idle at its first poll.
    if (p.next >= p.steps.size()) p.active = false;
}

// Feed may still be subscribed after the reset; the fresh player is inactive, so it returns at
// once.
WorldReset reset{"Host.InputScript", [] { P() = Player(); }};

std::optional<TouchPhase> PhaseFromName(const std::string& n) {
    if (n == "began") return TouchPhase::Began;
    if (n == "moved") return TouchPhase::Moved;
    if (n == "stationary") return TouchPhase::Stationary;
    if (n == "ended") return TouchPhase::Ended;
    if (n == "canceled") return TouchPhase::Canceled;
    return std::nullopt;
}

// Parses one non-empty line into steps; returns an error text or "".
std::string ParseLine(std::istringstream& in, std::vector<InputScript::Step>& out) {
    using Step = InputScript::Step;
    int frame;
    std::string kind;
    if (!(in >> frame) || frame < 0) return "expected a frame number (0 or more)";
    if (!(in >> kind)) return "expected an event kind after the frame";
    auto position = [&](Vector2& p) { return static_cast<bool>(in >> p.x >> p.y); };
    Step s;
    s.frame = frame;
    if (kind == "touch") {
        std::string phase;
        if (!(in >> s.id)) return "touch: expected a finger id";
        if (!(in >> phase) || !PhaseFromName(phase))
            return "touch: expected began, moved, stationary, ended or canceled";
        s.phase = *PhaseFromName(phase);
        if (!position(s.position)) return "touch: expected x and y";
        s.kind = Step::TouchEvent;
        out.push_back(s);
    } else if (kind == "tap") {
        if (!position(s.position)) return "tap: expected x and y";
        // Finger 0 and phase Began come from the defaults of Step. "5 tap 100 200" gives Began at
        // frame 5 and Ended at frame 7, both at (100, 200).
        s.kind = Step::TouchEvent;
        out.push_back(s);
        s.frame = frame + 2;
        s.phase = TouchPhase::Ended;
        out.push_back(s);
    } else if (kind == "mouse") {
        std::string action;
        in >> action;
        if (!position(s.position)) return "mouse: expected x and y";
        if (action == "move") {
            s.kind = Step::MouseMove;
        } else if (action == "down" || action == "up") {
            s.kind = Step::MouseButton;
            s.down = action == "down";
        } else {
            return "mouse: expected down, up or move";
        }
        out.push_back(s);
    } else if (kind == "scroll") {
        if (!position(s.position)) return "scroll: expected dx and dy (wheel notches)";
        s.kind = Step::MouseScroll;
        out.push_back(s);
    } else if (kind == "key") {
        // When the line ends after the key name, the extraction fails before it touches the
        // string, so "press" stays.
        std::string name, action = "press";
        in >> name;
        KeyCode key = KeyFromName(name);
        if (key == KeyCode::None) return "key: unknown key '" + name + "'";
        in >> action;
        s.kind = Step::Key;
        s.id = static_cast<int>(key);
        if (action == "down" || action == "up") {
            s.down = action == "down";
            out.push_back(s);
        } else if (action == "press") {
            s.down = true;
            out.push_back(s);
            s.frame = frame + 1;
            s.down = false;
            out.push_back(s);
        } else {
            return "key: expected down, up or press";
        }
    } else {
        return "unknown event kind '" + kind + "'";
    }
    // Text left over rejects the line even though its steps are already in the list; Parse then
    // drops the whole script.
    std::string extra;
    if (in >> extra) return "unexpected text '" + extra + "'";
    return "";
}

} // namespace

std::optional<InputScript> InputScript::Parse(const std::string& text, const std::string& name) {
    InputScript script;
    std::istringstream lines(text);
    std::string line;
    int number = 0, lastFrame = 0;
    while (std::getline(lines, line)) {
        ++number;
        if (auto hash = line.find('#'); hash != std::string::npos) line.resize(hash);
        if (line.find_first_not_of(" \t\r") == std::string::npos) continue;
        std::istringstream in(line);
        // Index of the first step this line adds. A line parsed without error adds at least one,
        // so the reads of m_steps[before] below stay in range.
        size_t before = script.m_steps.size();
        std::string error = ParseLine(in, script.m_steps);
        if (error.empty() && script.m_steps[before].frame < lastFrame) error = "frames must not decrease";
        if (!error.empty()) {
            Log::Error(name + ":" + std::to_string(number) + ": " + error);
            return std::nullopt;
        }
        // Remembers the frame as written, not that of an expanded step. After "10 tap 1 1", which
        // also adds a step at 12, a line for frame 11 is accepted, and the sort below puts it
        // between the two.
        lastFrame = script.m_steps[before].frame;
    }
    // Expanded steps (taps, presses) may reach past later lines: keep frame order, stable.
    std::stable_sort(script.m_steps.begin(), script.m_steps.end(),
                     [](const Step& a, const Step& b) { return a.frame < b.frame; });
    return script;
}

std::optional<InputScript> InputScript::Load(const std::string& path) {
    std::ifstream in(path);
    if (!in) {
        Log::Error("InputScript: cannot open '" + path + "'");
        return std::nullopt;
    }
    std::stringstream text;
    text << in.rdbuf();
    return Parse(text.str(), path);
}

void InputScript::Play() {
    Player& p = P();
    // The player holds its own copy of the steps, so the script object may go away during the
    // replay.
    p = Player{m_steps, 0, 0, true};
    // Removing Feed before adding it keeps one subscription however often Play runs; two would
    // advance the frame counter twice per poll.
    Loop::OnPollInput -= Delegate<>(&Feed);
    Loop::OnPollInput += Delegate<>(&Feed);
}

void InputScript::Stop() {
    P().active = false;
}

bool InputScript::Playing() {
    return P().active;
}

} // namespace Host
