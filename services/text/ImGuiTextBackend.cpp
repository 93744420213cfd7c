/*
 * Draws GUI labels as one batch. Label looks up or builds a layout and queues it with its rect;
 * Flush, called through Loop::OnGUI once Install has run, turns the queue into meshes, batches
 * them and executes a single render pass. The queue holds pointers into m_layouts, which stay good
 * because an unordered_map does not move its elements when it grows, and because Flush empties the
 * queue before it drops layouts. A layout survives a Flush only if a label asked for it since the
 * one before.
 */
#include "services/text/ImGuiTextBackend.h"

#include "host/Loop.h"
#include "host/Screen.h"
#include "host/Time.h"
#include "host/World.h"
#include "host/render/Renderer.h"
#include "services/text/FontRegistry.h"
#include "services/text/RichText.h"
#include "services/text/TextLayout.h"
#include "services/text/TextMesh.h"

#include <algorithm>

namespace Services::Text {

namespace {
void FlushCurrent() {
    if (auto* backend = dynamic_cast<ImGuiTextBackend*>(&Host::Gui::CurrentBackend())) backend->Flush();
}
Host::WorldReset reset{"Services.Text.ImGuiTextBackend",
                       [] { Host::Loop::OnGUI -= Host::Delegate<>(&FlushCurrent); }};

// Everything a label's layout depends on, as one key.
std::string KeyOf(const Host::Gui::Rect& rect, std::string_view text, const Host::Gui::GUIStyle& style) {
    // Position is left out, so a label that only moves keeps its layout. Colour is in, because the
    // finished quads carry it. The zero byte after the font keeps font "A" with text "Bc" apart
    // from font "AB" with text "c".
    std::string key;
    key.reserve(text.size() + style.font.size() + 48);
    auto add = [&key](const auto& value) {
        key.append(reinterpret_cast<const char*>(&value), sizeof(value));
    };
    add(rect.width);
    add(rect.height);
    add(style.fontSize);
    add(style.wordWrap);
    add(style.richText);
    add(style.textColor);
    key += style.font;
    key += '\0';
    key += text;
    return key;
}
} // namespace

TextSettings ImGuiTextBackend::SettingsFor(const Host::Gui::GUIStyle& style) {
    TextSettings s;
    s.font = FontRegistry::Get(style.font.empty() ? FontRegistry::kDefaultFont : style.font);
    s.fontSize = float(style.fontSize > 0 ? style.fontSize : kDefaultFontSize);
    s.colour = {style.textColor.r, style.textColor.g, style.textColor.b, style.textColor.a};
    s.alignment = TextAnchor::UpperLeft;
    s.wrap = style.wordWrap;
    s.overflow = TextOverflow::Overflow; // cut to the rect when drawn
    return s;
}

const TextLayout& ImGuiTextBackend::LayoutFor(const Host::Gui::Rect& rect, std::string_view text,
                                              const Host::Gui::GUIStyle& style) {
    std::string key = KeyOf(rect, text, style);
    auto [it, added] = m_layouts.try_emplace(std::move(key));
    Cached& cached = it->second;
    if (added) {
        TextSettings settings = SettingsFor(style);
        if (style.richText) {
            // The layout sees only the plain text, and the spans count bytes of that same text, so
            // colours are applied afterwards without affecting line breaks.
            RichText rich = ParseColorMarkup(text);
            cached.layout = Layout(rich.text, settings, rect.width, rect.height);
            ApplyColorSpans(cached.layout, rich.spans);
        } else {
            cached.layout = Layout(text, settings, rect.width, rect.height);
        }
    }
    cached.used = true;
    return cached.layout;
}

void ImGuiTextBackend::Label(const Host::Gui::Rect& rect, std::string_view text,
                             const Host::Gui::GUIStyle& style) {
    if (text.empty()) return;
    m_pending.push_back({rect, &LayoutFor(rect, text, style)});
}

float ImGuiTextBackend::CalcHeight(const Host::Gui::GUIStyle& style, std::string_view content,
                                   float width) const {
    TextSettings settings = SettingsFor(style);
    if (style.richText) return PreferredHeight(Host::Gui::StripMarkup(content), settings, width);
    return PreferredHeight(content, settings, width);
}

void ImGuiTextBackend::Flush() {
    m_batcher.Clear();
    const float screenHeight = float(Host::Screen::height);
    auto material = DefaultTextMaterial();
    for (const Pending& p : m_pending) {
        // GUI rects run down from the top; the layout's origin is the rect's bottom-left corner, or its
        // top when the rect has no height (the lines then grow downwards from y = 0).
        float originY = screenHeight - p.rect.y - std::max(p.rect.height, 0.0f);
        m_mesh.Clear();
        AppendTextMesh(*p.layout, p.rect.x, originY, m_mesh);
        // The same rect with y counted from the bottom: on a screen 600 high, y = 10 and height 20
        // give 570 to 590.
        Host::Rect clip{p.rect.x, screenHeight - p.rect.y - p.rect.height, p.rect.width, p.rect.height};
        // A rect without width or height is drawn uncut, not cut to nothing.
        bool clipped = p.rect.width > 0 && p.rect.height > 0;
        m_batcher.Add(m_mesh, Host::Matrix4x4(1.0f), {1, 1, 1, 1}, material, clipped ? &clip : nullptr);
    }
    m_pending.clear();
    m_batcher.Finish();
    for (auto it = m_layouts.begin(); it != m_layouts.end();) { // keep what this pass used
        if (!it->second.used) {
            it = m_layouts.erase(it);
        } else {
            it->second.used = false;
            ++it;
        }
    }

    Host::Renderer& renderer = Host::Renderer::Active();
    // Returning only here means the queue and the layout cache are tidied even when nothing can be
    // drawn.
    if (m_batcher.size() == 0 || !renderer.inFrame()) return;
    Host::RenderPass pass;
    // At least 1, since a zero width or height would make the projection divide by zero.
    float w = float(std::max(Host::Screen::width, 1)), h = float(std::max(Host::Screen::height, 1));
    pass.viewport = {0, 0, int(w), int(h)};
    // No clearing, so the labels go on top of what the frame already holds.
    pass.clearColor = false;
    pass.clearDepth = false;
    pass.projection = glm::ortho(0.0f, w, 0.0f, h, -1.0f, 1.0f);
    pass.orthographic = true;
    pass.time = Host::Time::time;
    m_batcher.AppendDraws(pass, Host::Matrix4x4(1.0f), true);
    renderer.Execute(pass);
}

std::shared_ptr<ImGuiTextBackend> ImGuiTextBackend::Install() {
    auto backend = std::make_shared<ImGuiTextBackend>();
    Host::Gui::SetBackend(backend);
    // Removed before being added, so calling Install again does not flush twice per pass.
    Host::Loop::OnGUI -= Host::Delegate<>(&FlushCurrent);
    Host::Loop::OnGUI += Host::Delegate<>(&FlushCurrent);
    return backend;
}

void ImGuiTextBackend::Uninstall() {
    Host::Loop::OnGUI -= Host::Delegate<>(&FlushCurrent);
    if (dynamic_cast<ImGuiTextBackend*>(&Host::Gui::CurrentBackend())) Host::Gui::SetBackend(nullptr);
}

} // namespace Services::Text
