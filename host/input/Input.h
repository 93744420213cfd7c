#pragma once
// Raw input state of the current frame: touches, mouse, keys.
//
// Sources (the window, a scripted-input file, tests) queue events at any time; the loop applies the
// queue once per frame, right after Loop::OnPollInput, so every reader sees one consistent frame.
// Pixel coordinates: origin at the bottom-left corner of the screen, y up.

#include "host/Math.h"

#include <string_view>
#include <vector>

namespace Host {

enum class TouchPhase { Began = 0, Moved = 1, Stationary = 2, Ended = 3, Canceled = 4 };

struct Touch {
    int fingerId = 0;
    Vector2 position{0, 0};
    Vector2 deltaPosition{0, 0}; // movement since the previous frame
    TouchPhase phase = TouchPhase::Began;
};

enum class KeyCode {
    None,
    Escape,
    Return,
    Space,
    Backspace,
    Tab,
    W,
    A,
    S,
    D,
    Q,
    E,
    Up,
    Down,
    Left,
    Right,
    O,
    LeftControl,
    RightControl
};

// Key by its name in scripts ("escape", "w", "space" ...); KeyCode::None when unknown.
KeyCode KeyFromName(std::string_view name);

class Input {
public:
    // ---- reading (the current frame) --------------------------------------------------------------
    static int touchCount();
    static Touch GetTouch(int index);
    static const std::vector<Touch>& touches();
    static bool touchSupported();
    static bool mousePresent();
    static Vector2 mousePosition();
    static bool GetMouseButtonDown(int button); // pressed this frame
    static bool GetMouseButton(int button);     // held (pressed this frame counts)
    static bool GetMouseButtonUp(int button);   // released this frame
    static bool GetKeyDown(KeyCode key);        // pressed this frame
    static bool GetKey(KeyCode key);            // held
    static bool GetKeyUp(KeyCode key);
    // Wheel movement this frame, in notches: y > 0 rolled away from the user, x > 0 to the right.
    static Vector2 mouseScrollDelta();
    // Whether touches also produce mouse events (the window honours it; the input manager clears it).
    static inline bool simulateMouseWithTouches = true;

    // ---- feeding (applied at the next frame) ------------------------------------------------------
    // A touch event as the platform reports it for the next frame. `Moved` computes the delta.
    static void QueueTouch(int fingerId, TouchPhase phase, Vector2 position);
    static void QueueMouseMove(Vector2 position);
    static void QueueMouseButton(int button, bool down);
    static void QueueKey(KeyCode key, bool down);
    // Wheel notches; several in one frame add up.
    static void QueueMouseScroll(Vector2 delta);
    static void SetTouchSupported(bool supported);
    static void SetMousePresent(bool present);

    // Host internals: called by the loop once per frame after the sources were polled.
    static void ApplyFrame();
};

} // namespace Host
