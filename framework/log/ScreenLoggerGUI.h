#pragma once
// The on-screen log overlay: draws the screen log lines top down in every GUI pass and scrolls the
// oldest line away, one per pass, while they do not fit on the screen. Main thread only.

#include "framework/log/LogVerbosity.h"
#include "host/Component.h"
#include "host/gui/ImGui.h"

#include <string>
#include <vector>

namespace Halcyra::Log {

// One line on the overlay.
struct ScreenLog {
    LogVerbosity verbosity = LogVerbosity::None;
    Host::Gui::GUIStyle style;
    std::string content;
    float height = 0; // pixels, with a quarter line of spacing
};

class ScreenLoggerGUI : public Host::Component {
public:
    // The styles of the seven levels, built when an overlay is created.
    static inline Host::Gui::GUIStyle guiDebug, guiInfo, guiNote, guiWTF, guiWarning, guiError, guiFatal;
    // The lines on screen, oldest first; shared by every overlay and kept when one is destroyed.
    static inline std::vector<ScreenLog> screenLogs;
    // Font size × 1.25 once an overlay exists.
    static inline float logsGUILineHeight = 16;

    // The font resource of the overlay (a monospaced font).
    static constexpr const char* FontName = "CONSOLA";

    // Appends a line in the style of `verbosity`, measured at the full screen width.
    static void AddScreenLog(LogVerbosity verbosity, const std::string& log);
    static void ClearScreenLogs();
    // The style of a level; guiDebug for any value outside Info to Fatal.
    static const Host::Gui::GUIStyle& StyleFor(LogVerbosity verbosity);

    // Builds the styles for the current screen size.
    void Awake() override;
    // The overlay's object is left out of listings and never saved with the scene.
    void OnEnable() override;
    void OnGUI() override;
};

} // namespace Halcyra::Log
