#pragma once
// Immediate-mode GUI drawing: labels with a style, drawn during the host's GUI pass (OnGUI).
//
// Calls go to the current backend. The default backend records what the pass would draw (the
// renderer draws the recording; tests read it) and measures text with a fixed monospaced estimate
// until a backend with real font metrics is installed. Main thread only.

#include "host/Math.h"

#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace Host::Gui {

// Screen rectangle in pixels, origin top left, y down.
struct Rect {
    float x = 0, y = 0, width = 0, height = 0;
    bool operator==(const Rect&) const = default;
};

// How a label's text looks: font resource name, size in pixels, wrapping and colour.
struct GUIStyle {
    std::string font;
    int fontSize = 0; // 0: the backend's default size
    bool wordWrap = false;
    bool richText = true; // "<color=...>" ... "</color>" markup is interpreted, not shown
    Color textColor{0, 0, 0, 1};

    // Height in pixels of `content` laid out in this style at `width` (wrapped when wordWrap is on).
    float CalcHeight(std::string_view content, float width) const;
    bool operator==(const GUIStyle&) const = default;
};

// Draws `text` in `rect` with `style` (clipped to the rectangle, top left aligned).
void Label(const Rect& rect, std::string_view text, const GUIStyle& style);

// Size of the screen (Host::Screen: the window or the headless frame) in pixels.
int ScreenWidth();
int ScreenHeight();
// Sets Host::Screen's size; the window or headless driver calls it when the frame size changes.
void SetScreenSize(int width, int height);

// What a GUI backend does: draw a label, measure text.
class Backend {
public:
    virtual ~Backend() = default;
    virtual void Label(const Rect& rect, std::string_view text, const GUIStyle& style) = 0;
    virtual float CalcHeight(const GUIStyle& style, std::string_view content, float width) const = 0;
};

// One label drawn in a pass.
struct DrawnLabel {
    Rect rect;
    std::string text;
    GUIStyle style;
};

// The default backend: keeps the labels of the latest GUI pass. A pass starts at BeginPass() or at
// the first label of a new frame.
class Recorder : public Backend {
public:
    void Label(const Rect& rect, std::string_view text, const GUIStyle& style) override;
    float CalcHeight(const GUIStyle& style, std::string_view content, float width) const override;

    const std::vector<DrawnLabel>& labels() const { return m_labels; }
    void BeginPass();

private:
    std::vector<DrawnLabel> m_labels;
    int m_frame = -1;
};

// The backend in use; never null (a Recorder unless another was installed).
Backend& CurrentBackend();
// Installs `backend`; null restores a fresh Recorder.
void SetBackend(std::shared_ptr<Backend> backend);
// The current backend as a Recorder, or null when another backend is installed.
Recorder* CurrentRecorder();
// Starts a new pass on the recorder (no-op for other backends).
void BeginPass();

// `text` without the rich-text colour markup, as a rich-text label shows it.
std::string StripMarkup(std::string_view text);

} // namespace Host::Gui
