#pragma once
// The whole app, headless, driven the way a user drives it: the real scenes from the content folder,
// frames of a fixed length, taps, drags and the back key aimed at canvas objects found by name, the
// app sent to the background and back, and a screenshot per step.
//
// Frames are 1/16 s of real time (sums of it are exact in binary, so "past 2 s" lands on a known
// frame); the animation clock is that times the time scale. A screenshot is a frame of zero length
// rendered on the headless GL context: taking one changes no timing, so a flow runs the same with or
// without GL. Without a context the pictures are skipped (logged once) and the flow still runs.
// Pictures go to <build dir>/e2e_screens/<flow>/<NN>-<step>.png, never into the source tree.

#include "app/AppTestSupport.h"
#include "host/Math.h"
#include "host/Scene.h"
#include "host/SceneObject.h"
#include "host/render/Bitmap.h"
#include "services/ar/ARSession.h"
#include "ui/core/layers/UILayer.h"

#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace E2e {

struct Launch {
    // What the user answers when the app asks for the camera.
    Services::Ar::PermissionAnswer permission = Services::Ar::PermissionAnswer::Granted;
    // What the user sets on the system settings page, if it is opened (none: nothing changes there).
    std::optional<Services::Ar::PermissionAnswer> settingsPage = std::nullopt;
    // Real seconds spent on the settings page before coming back.
    float settingsPageSeconds = 0.5f;
    // The device language at launch.
    std::string language = "en";
    // Screen size in pixels (an upright phone, small so the pictures stay quick).
    int width = 540;
    int height = 960;
    // The scene under content/ (after the atom templates and the banner template).
    std::string scene = "scenes/Main.json";
};

class App {
public:
    // Real seconds of one frame.
    static constexpr float kStep = 1.0f / 16;

    // Loads the atom templates and the main scene and runs no frame yet. `flow` names the picture
    // folder. Loading errors fail the calling test.
    explicit App(std::string flow, Launch launch = {});
    ~App();
    App(const App&) = delete;
    App& operator=(const App&) = delete;
    // Both scene files loaded without errors.
    bool loaded() const { return m_loaded; }

    // ---- time -------------------------------------------------------------------------------------
    void Frames(int count);
    // Enough frames to cover `seconds` of real time.
    void Seconds(float seconds);
    // With `on`, frames are drawn on the GL renderer (when there is one) as a device draws them, for
    // what renders into textures while it runs (the snapshot fade). Off at start: flows stay quick.
    void Drawn(bool on) { m_drawn = on; }
    // Runs frames until `done` holds, at most `seconds` of real time; true when it held.
    template <class F> bool Until(F done, float seconds = 5) {
        for (int i = 0; i * kStep <= seconds; ++i) {
            if (done()) return true;
            Frames(1);
        }
        return done();
    }

    // Plays the launch as a user in a hurry does: waits for the camera permission's countdown, taps
    // the splash away and waits until both screens are gone. True when they went (within 10 s).
    bool LaunchToHud();

    // ---- finding ------------------------------------------------------------------------------------
    // An object by path from a scene root ("Canvas/HUD/AddButton") or, when no path matches, the first
    // object of that name anywhere in the scene, inactive ones included. Null when none.
    Host::SceneObject* Find(const std::string& nameOrPath) const;
    template <class T> T* Get(const std::string& nameOrPath) const {
        Host::SceneObject* object = Find(nameOrPath);
        return object ? object->GetComponent<T>() : nullptr;
    }
    // The screen pixel of a point of a canvas object's rect; `at` is the fraction of its width and
    // height from the bottom-left corner. Seen through its canvas's camera.
    static std::optional<Host::Vector2> ScreenPoint(const Host::SceneObject* object,
                                                    Host::Vector2 at = {0.5f, 0.5f});
    std::optional<Host::Vector2> ScreenPoint(const std::string& nameOrPath,
                                             Host::Vector2 at = {0.5f, 0.5f}) const {
        return ScreenPoint(Find(nameOrPath), at);
    }
    // The screen rect (pixels) of a canvas object's rect; empty when it is not seen.
    static Host::Rect ScreenRect(const Host::SceneObject* object);
    // True when the object is active and its centre lies on the screen.
    static bool OnScreen(const Host::SceneObject* object);
    bool OnScreen(const std::string& nameOrPath) const { return OnScreen(Find(nameOrPath)); }

    // ---- input ----------------------------------------------------------------------------------------
    // Finger 0 down at the object's centre for one frame, then up, then `settle` more frames. Fails the
    // calling test (and taps nothing) when the object is missing or off the screen.
    void Tap(const std::string& nameOrPath, int settle = 2);
    void Tap(const Host::SceneObject* object, const std::string& what, int settle = 2);
    void TapAt(Host::Vector2 pixel, int settle = 2, int finger = 0);
    // The two halves of a tap on an object: finger 0 down for one frame, and up again where it went down.
    void Press(const std::string& nameOrPath);
    void Release(int settle = 2);
    // Finger 0 pressed at `from`, moved to `to` over `moveFrames` frames, released.
    void Drag(Host::Vector2 from, Host::Vector2 to, int moveFrames = 6, int settle = 2);
    // The back key (Escape) pressed for one frame.
    void Back(int settle = 2);
    // The app leaves for the background (OnApplicationPause(true)) and comes back.
    void Pause();
    void Resume();

    // ---- the picker and placement -------------------------------------------------------------------
    // The background of the picker cell showing that element, when the list shows all of it now.
    static Host::SceneObject* PickerCell(int atomicNumber);
    // Scrolls the open picker with upward (or downward) drags until the element's cell is in full
    // view; null when it never comes into view.
    Host::SceneObject* ScrollPickerTo(int atomicNumber);
    // What a user does to add an element: the add button, the element's cell, then a tap that leaves
    // the new atom where it hangs. Fails the calling test at the first step that does not happen.
    void PlaceAtom(int atomicNumber);

    // ---- state ----------------------------------------------------------------------------------------
    // The state of the layer on that object; nullopt when the object or layer is missing.
    std::optional<Halcyra::UI::UILayer::State> LayerState(const std::string& nameOrPath) const;
    // True when the layer on that object is pushed or on its way in.
    bool Showing(const std::string& nameOrPath) const;
    static int HapticTicks();
    // Pages the in-app browser was asked to open (nothing is started: the flows stay in the process).
    const std::vector<std::string>& openedPages() const { return *m_opened; }
    // Times the app asked to be sent to the background.
    static int BackgroundRequests();

    // ---- pictures ---------------------------------------------------------------------------------------
    // Renders the current state and writes <NN>-<step>.png; false (nothing written) without GL.
    bool Shot(const std::string& step);
    // The picture of the last Shot, when there was one.
    const std::optional<Host::Bitmap>& lastShot() const { return m_lastShot; }
    // Renders the current state as Shot does and returns it (no file written); nullopt without GL.
    std::optional<Host::Bitmap> Picture();

private:
    AppTest::ScratchPrefs m_prefs;
    std::string m_flow;
    std::filesystem::path m_folder;
    int m_shots = 0;
    Host::Vector2 m_pressed{0, 0};
    std::shared_ptr<std::vector<std::string>> m_opened = std::make_shared<std::vector<std::string>>();
    bool m_loaded = false;
    bool m_drawn = false;
    std::optional<Host::Bitmap> m_lastShot;
};

// The number of atoms standing or being placed.
int AtomCount();

} // namespace E2e
