/*
 * Forwards label drawing and text measurement to one shared backend and implements the default
 * one, which stores labels and estimates heights. Label and GUIStyle::CalcHeight both go through
 * CurrentBackend(), so installing another backend changes drawing and layout together. Screen size
 * is kept apart from the backend, in Host::Screen, and the world reset restores both.
 */
#include "host/gui/ImGui.h"

#include "host/Screen.h"
#include "host/Time.h"
#include "host/World.h"

#include <algorithm>
#include <cmath>

namespace Host::Gui {

namespace {
constexpr int kDefaultScreenWidth = 1280;
constexpr int kDefaultScreenHeight = 720;
constexpr int kDefaultFontSize = 13;
// Monospaced estimate: advance and line height as fractions of the font size.
constexpr float kAdvance = 0.6f;
constexpr float kLineHeight = 1.2f;

// Never null: this initializer, the reset and SetBackend all store an object, so CurrentBackend
// can dereference it unchecked.
std::shared_ptr<Backend> backend = std::make_shared<Recorder>();

WorldReset reset{"Host.Gui", [] {
                     Screen::width = kDefaultScreenWidth;
                     Screen::height = kDefaultScreenHeight;
                     backend = std::make_shared<Recorder>();
                 }};

// Counts UTF-8 code points by skipping continuation bytes (binary 10xxxxxx), so a two-byte "é"
// counts once.
size_t CodePoints(std::string_view text) {
    return static_cast<size_t>(std::count_if(
        text.begin(), text.end(), [](char c) { return (static_cast<unsigned char>(c) & 0xC0) != 0x80; }));
}

// Lines one paragraph takes when wrapped greedily at `columns` characters.
size_t WrappedLines(std::string_view paragraph, size_t columns) {
    // Starting at 1 gives an empty paragraph one line. `columns` must be at least 1, because it is
    // a divisor below.
    size_t lines = 1, used = 0;
    size_t pos = 0;
    while (pos < paragraph.size()) {
        size_t end = paragraph.find(' ', pos);
        if (end == std::string_view::npos) end = paragraph.size();
        size_t word = CodePoints(paragraph.substr(pos, end - pos));
        // The separating space costs a column only after earlier text on the line.
        size_t needed = used == 0 ? word : used + 1 + word;
        if (needed <= columns) {
            used = needed;
        } else if (used != 0 && word <= columns) {
            ++lines;
            used = word;
        } else { // a word longer than a line starts a new line and is broken where it is full
            if (used != 0) ++lines;
            // With 10 columns, a 25-character word adds 24 / 10 = 2 lines and leaves 5 columns
            // used. Subtracting 1 makes a 20-character word end on a full line (used = 10) instead
            // of opening an empty one.
            lines += (word - 1) / columns;
            used = (word - 1) % columns + 1;
        }
        pos = end + 1;
    }
    return lines;
}
} // namespace

float GUIStyle::CalcHeight(std::string_view content, float width) const {
    return CurrentBackend().CalcHeight(*this, content, width);
}

void Label(const Rect& rect, std::string_view text, const GUIStyle& style) {
    CurrentBackend().Label(rect, text, style);
}

int ScreenWidth() {
    return Screen::width;
}
int ScreenHeight() {
    return Screen::height;
}
void SetScreenSize(int width, int height) {
    Screen::width = std::max(width, 0);
    Screen::height = std::max(height, 0);
}

void Recorder::BeginPass() {
    m_labels.clear();
    m_frame = Time::frameCount;
}

void Recorder::Label(const Rect& rect, std::string_view text, const GUIStyle& style) {
    // The first label of a new frame drops the old recording, so callers need not call BeginPass
    // themselves.
    if (m_frame != Time::frameCount) BeginPass();
    m_labels.push_back({rect, std::string(text), style});
}

float Recorder::CalcHeight(const GUIStyle& style, std::string_view content, float width) const {
    float size = static_cast<float>(style.fontSize > 0 ? style.fontSize : kDefaultFontSize);
    std::string shown = style.richText ? StripMarkup(content) : std::string(content);
    // At size 13 and width 100 this is 100 / 7.8, rounded down to 12 columns. The minimum of 1
    // protects the division in WrappedLines.
    size_t columns = std::max<size_t>(1, static_cast<size_t>(std::floor(width / (size * kAdvance))));
    size_t lines = 0;
    std::string_view rest = shown;
    // Empty content counts as one line and a trailing newline adds another: "a\n" at size 13
    // measures 2 * 13 * 1.2 = 31.2.
    while (true) {
        size_t newline = rest.find('\n');
        std::string_view paragraph = rest.substr(0, newline);
        lines += style.wordWrap ? WrappedLines(paragraph, columns) : 1;
        if (newline == std::string_view::npos) break;
        rest.remove_prefix(newline + 1);
    }
    return static_cast<float>(lines) * size * kLineHeight;
}

Backend& CurrentBackend() {
    return *backend;
}

void SetBackend(std::shared_ptr<Backend> next) {
    backend = next ? std::move(next) : std::make_shared<Recorder>();
}

Recorder* CurrentRecorder() {
    return dynamic_cast<Recorder*>(backend.get());
}

void BeginPass() {
    if (Recorder* recorder = CurrentRecorder()) recorder->BeginPass();
}

std::string StripMarkup(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    size_t pos = 0;
    while (pos < text.size()) {
        if (text[pos] == '<') {
            size_t close = text.find('>', pos);
            // Without a closing '>' the tag stays empty and matches nothing, so the '<' is copied
            // as text, as are tags other than colour.
            std::string_view tag =
                close == std::string_view::npos ? std::string_view() : text.substr(pos, close - pos + 1);
            if (tag.starts_with("<color=") || tag == "</color>") {
                pos = close + 1;
                continue;
            }
        }
        out += text[pos++];
    }
    return out;
}

} // namespace Host::Gui
