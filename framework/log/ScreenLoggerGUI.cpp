/*
 * Keeps the list of on-screen log lines and draws it. Awake builds the level styles and the line
 * height from the screen size, AddScreenLog stores each line with its style and measured height,
 * and OnGUI stacks the lines by those heights. Styles and lines are static, so they outlive a
 * single overlay, and no lock guards them. Awake should run before lines are added, since
 * measuring uses its values.
 */
#include "framework/log/ScreenLoggerGUI.h"

#include "host/SceneObject.h"
#include "host/World.h"

#include <algorithm>

namespace Halcyra::Log {

namespace {
Host::WorldReset reset{"Halcyra.Log.ScreenLoggerGUI", [] {
                           ScreenLoggerGUI::guiDebug = ScreenLoggerGUI::guiInfo = ScreenLoggerGUI::guiNote =
                               ScreenLoggerGUI::guiWTF = ScreenLoggerGUI::guiWarning =
                                   ScreenLoggerGUI::guiError = ScreenLoggerGUI::guiFatal = {};
                           ScreenLoggerGUI::screenLogs.clear();
                           ScreenLoggerGUI::logsGUILineHeight = 16;
                       }};

Host::Gui::GUIStyle WithColor(const Host::Gui::GUIStyle& style, Host::Color color) {
    Host::Gui::GUIStyle copy = style;
    copy.textColor = color;
    return copy;
}
} // namespace

void ScreenLoggerGUI::OnEnable() {
    sceneObject()->hideFlags = Host::HideFlags::HideInHierarchy | Host::HideFlags::DontSave;
}

void ScreenLoggerGUI::Awake() {
    // The other styles are copies of guiDebug, so its font, size and wrapping must be set before
    // the first copy.
    guiDebug = {};
    guiDebug.font = FontName;
    // The shorter side decides: a 1280 by 1024 screen gives 1024 / 64 = 16, and the line height
    // below becomes 16 * 1.25 = 20.
    guiDebug.fontSize = std::min(Host::Gui::ScreenWidth(), Host::Gui::ScreenHeight()) / 64;
    guiDebug.wordWrap = true;
    guiDebug.textColor = {0.5f, 0.5f, 0.5f, 1};
    guiInfo = WithColor(guiDebug, {1, 1, 1, 1});
    guiNote = WithColor(guiDebug, {0, 0, 1, 1});
    guiWTF = WithColor(guiDebug, {1, 0, 1, 1});
    guiWarning = WithColor(guiDebug, {1, 0.9215686f, 0.0156863f, 1});
    guiError = WithColor(guiDebug, {1, 0, 0, 1});
    guiFatal = WithColor(guiDebug, {1, 0, 0, 1});
    logsGUILineHeight = static_cast<float>(guiDebug.fontSize) * 1.25f;
}

const Host::Gui::GUIStyle& ScreenLoggerGUI::StyleFor(LogVerbosity verbosity) {
    switch (verbosity) {
    case LogVerbosity::Info:
        return guiInfo;
    case LogVerbosity::Note:
        return guiNote;
    case LogVerbosity::WTF:
        return guiWTF;
    case LogVerbosity::Warning:
        return guiWarning;
    case LogVerbosity::Error:
        return guiError;
    case LogVerbosity::Fatal:
        return guiFatal;
    default:
        return guiDebug;
    }
}

void ScreenLoggerGUI::AddScreenLog(LogVerbosity verbosity, const std::string& log) {
    ScreenLog line;
    line.verbosity = verbosity;
    // The line keeps its own copy of the style, so styles rebuilt later do not change lines
    // already listed.
    line.style = StyleFor(verbosity);
    line.content = log;
    // With font size 16 and line height 20 this adds 4 pixels to the measured text, once per entry
    // even when the text wraps over several rows.
    line.height = line.style.CalcHeight(log, static_cast<float>(Host::Gui::ScreenWidth())) +
                  logsGUILineHeight - static_cast<float>(guiDebug.fontSize);
    screenLogs.push_back(std::move(line));
}

void ScreenLoggerGUI::ClearScreenLogs() {
    screenLogs.clear();
}

void ScreenLoggerGUI::OnGUI() {
    if (screenLogs.empty()) return;
    float width = static_cast<float>(Host::Gui::ScreenWidth());
    float height = static_cast<float>(Host::Gui::ScreenHeight());
    float y = 0;
    for (const ScreenLog& line : screenLogs) {
        Host::Gui::Label({0, y, width, height}, line.content, line.style);
        y += line.height;
    }
    if (y > height) screenLogs.erase(screenLogs.begin());
}

} // namespace Halcyra::Log
