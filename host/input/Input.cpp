/*
 * Turns queued input events into state that stays constant between frames. The Queue functions
 * only append; ApplyFrame first ages the previous frame's state, then replays the queue in arrival
 * order, and the getters read the result. A queued event is therefore invisible until the next
 * ApplyFrame, and a second ApplyFrame in the same frame would discard the press, release and
 * scroll results of the first. All of this lives in one State object, which the world reset
 * replaces.
 */
#include "host/input/Input.h"

#include "host/World.h"

#include <algorithm>
#include <array>
#include <set>
#include <string>

namespace Host {

namespace {

// One record serves all event kinds, and `kind` decides which fields count. A scroll event carries
// its delta in `position`.
struct QueuedEvent {
    enum Kind { TouchEvent, MouseMove, MouseButton, Key, MouseScroll } kind;
    int id = 0; // finger, button or key
    TouchPhase phase = TouchPhase::Began;
    Vector2 position{0, 0};
    bool down = false;
};

struct State {
    std::vector<QueuedEvent> queue;
    std::vector<Touch> touches;
    bool touchSupported = true;
    bool mousePresent = true;
    Vector2 mouse{0, 0};
    Vector2 scroll{0, 0};
    // downNow and upNow are edges that last until the next ApplyFrame, while held carries over
    // between frames. The key sets below split the same way.
    std::array<bool, 3> held{}, downNow{}, upNow{};
    std::set<KeyCode> keysHeld, keysDown, keysUp;
};

// A function-local static is built on first use, so it is ready even if another file's static
// initializer calls in early.
State& S() {
    static State s;
    return s;
}

// Replacing the whole State also drops events still waiting in the queue. simulateMouseWithTouches
// lives outside State and needs its own line.
WorldReset reset{"Host.Input", [] {
                     S() = State();
                     Input::simulateMouseWithTouches = true;
                 }};

// Merges one event into the finger's entry, matched by id; an unknown finger is added with
// whatever phase it arrives in. A finger that begins and moves within one frame still reports
// Began, but one that begins and ends within it reports Ended.
void ApplyTouch(State& s, const QueuedEvent& e) {
    auto it =
        std::find_if(s.touches.begin(), s.touches.end(), [&](const Touch& t) { return t.fingerId == e.id; });
    if (it == s.touches.end()) {
        s.touches.push_back({e.id, e.position, {0, 0}, e.phase});
        return;
    }
    // Must run before the position is overwritten. Deltas add up over the frame: moves from x = 0
    // to 3 and then to 5 give 3 + 2 = 5.
    it->deltaPosition += e.position - it->position;
    it->position = e.position;
    // Within one frame the strongest phase wins: an end beats a move, a move beats standing still.
    if (it->phase != TouchPhase::Began || e.phase == TouchPhase::Ended || e.phase == TouchPhase::Canceled)
        it->phase = e.phase;
}

bool ValidButton(int b) {
    return b >= 0 && b < 3;
}

} // namespace

// Ignores case and scans the table linearly; an unknown or empty name gives KeyCode::None. Several
// names may share one key, as "return" and "enter" do.
KeyCode KeyFromName(std::string_view name) {
    static const std::pair<const char*, KeyCode> names[] = {{"escape", KeyCode::Escape},
                                                            {"return", KeyCode::Return},
                                                            {"enter", KeyCode::Return},
                                                            {"space", KeyCode::Space},
                                                            {"backspace", KeyCode::Backspace},
                                                            {"tab", KeyCode::Tab},
                                                            {"w", KeyCode::W},
                                                            {"a", KeyCode::A},
                                                            {"s", KeyCode::S},
                                                            {"d", KeyCode::D},
                                                            {"q", KeyCode::Q},
                                                            {"e", KeyCode::E},
                                                            {"up", KeyCode::Up},
                                                            {"down", KeyCode::Down},
                                                            {"left", KeyCode::Left},
                                                            {"right", KeyCode::Right},
                                                            {"o", KeyCode::O},
                                                            {"ctrl", KeyCode::LeftControl},
                                                            {"leftctrl", KeyCode::LeftControl},
                                                            {"rightctrl", KeyCode::RightControl}};
    std::string lower(name);
    // The lambda takes unsigned char because tolower is undefined for negative values other than
    // EOF.
    std::transform(lower.begin(), lower.end(), lower.begin(),
                   [](unsigned char c) { return std::tolower(c); });
    for (auto& [n, k] : names)
        if (lower == n) return k;
    return KeyCode::None;
}

int Input::touchCount() {
    return static_cast<int>(S().touches.size());
}
Touch Input::GetTouch(int index) {
    // at() throws std::out_of_range for a bad index, including a negative one, which the cast
    // turns into a huge value.
    return S().touches.at(static_cast<size_t>(index));
}
// Returns the live list, which ApplyFrame edits, so iterators and element references must not be
// kept across frames.
const std::vector<Touch>& Input::touches() {
    return S().touches;
}
bool Input::touchSupported() {
    return S().touchSupported;
}
bool Input::mousePresent() {
    return S().mousePresent;
}
Vector2 Input::mousePosition() {
    return S().mouse;
}
bool Input::GetMouseButtonDown(int b) {
    return ValidButton(b) && S().downNow[b];
}
bool Input::GetMouseButton(int b) {
    // held is set from downNow only at the next ApplyFrame, so downNow has to cover the frame of
    // the press.
    return ValidButton(b) && (S().held[b] || S().downNow[b]);
}
bool Input::GetMouseButtonUp(int b) {
    return ValidButton(b) && S().upNow[b];
}
bool Input::GetKeyDown(KeyCode k) {
    return S().keysDown.count(k) > 0;
}
bool Input::GetKey(KeyCode k) {
    return S().keysHeld.count(k) > 0 || GetKeyDown(k);
}
bool Input::GetKeyUp(KeyCode k) {
    return S().keysUp.count(k) > 0;
}
Vector2 Input::mouseScrollDelta() {
    return S().scroll;
}

void Input::QueueTouch(int fingerId, TouchPhase phase, Vector2 position) {
    S().queue.push_back({QueuedEvent::TouchEvent, fingerId, phase, position, false});
}
void Input::QueueMouseMove(Vector2 position) {
    S().queue.push_back({QueuedEvent::MouseMove, 0, {}, position, false});
}
void Input::QueueMouseButton(int button, bool down) {
    S().queue.push_back({QueuedEvent::MouseButton, button, {}, {}, down});
}
void Input::QueueKey(KeyCode key, bool down) {
    // The key code travels as an int in `id` and is cast back in ApplyFrame.
    S().queue.push_back({QueuedEvent::Key, static_cast<int>(key), {}, {}, down});
}
void Input::QueueMouseScroll(Vector2 delta) {
    S().queue.push_back({QueuedEvent::MouseScroll, 0, {}, delta, false});
}
void Input::SetTouchSupported(bool supported) {
    // Takes effect at once, without passing through the queue.
    S().touchSupported = supported;
}
void Input::SetMousePresent(bool present) {
    S().mousePresent = present;
}

void Input::ApplyFrame() {
    State& s = S();
    // Fingers that ended last frame are gone; the others stand still until an event says otherwise.
    std::erase_if(s.touches, [](const Touch& t) {
        return t.phase == TouchPhase::Ended || t.phase == TouchPhase::Canceled;
    });
    for (Touch& t : s.touches) {
        // This limits Began and Moved to a single frame; clearing the delta lets ApplyTouch sum
        // afresh.
        t.phase = TouchPhase::Stationary;
        t.deltaPosition = {0, 0};
    }
    for (int b = 0; b < 3; ++b) {
        // Presses are folded in before releases, so a button clicked and let go within one frame
        // ends up not held. The key loops below keep the same order for the same reason.
        if (s.downNow[b]) s.held[b] = true;
        if (s.upNow[b]) s.held[b] = false;
    }
    s.downNow = {};
    s.upNow = {};
    for (KeyCode k : s.keysDown)
        s.keysHeld.insert(k);
    for (KeyCode k : s.keysUp)
        s.keysHeld.erase(k);
    s.keysDown.clear();
    s.keysUp.clear();
    // Scroll is a per-frame sum and restarts at zero, whereas the mouse position persists until
    // the next move.
    s.scroll = {0, 0};

    auto queue = std::move(s.queue);
    // A moved-from vector has unspecified contents, so it is cleared explicitly before new events
    // arrive.
    s.queue.clear();
    for (const QueuedEvent& e : queue) {
        switch (e.kind) {
        case QueuedEvent::TouchEvent:
            ApplyTouch(s, e);
            break;
        case QueuedEvent::MouseMove:
            s.mouse = e.position;
            break;
        case QueuedEvent::MouseScroll:
            s.scroll += e.position;
            break;
        case QueuedEvent::MouseButton:
            // QueueMouseButton accepts any number; invalid ones are dropped here, before they can
            // index the three-entry arrays.
            if (!ValidButton(e.id)) break;
            // A repeated down event for a button already held produces no second press edge.
            if (e.down && !s.held[e.id]) s.downNow[e.id] = true;
            // A release without a known press is ignored. Checking downNow too lets a click that
            // fits in one frame report both its press and its release.
            if (!e.down && (s.held[e.id] || s.downNow[e.id])) {
                s.upNow[e.id] = true;
                s.held[e.id] = false;
            }
            break;
        case QueuedEvent::Key: {
            KeyCode k = static_cast<KeyCode>(e.id);
            // Repeated down events for a held key are ignored, so GetKeyDown fires only on the
            // initial press.
            if (e.down && !s.keysHeld.count(k)) s.keysDown.insert(k);
            if (!e.down && (s.keysHeld.count(k) || s.keysDown.count(k))) s.keysUp.insert(k);
            break;
        }
        }
    }
}

} // namespace Host
