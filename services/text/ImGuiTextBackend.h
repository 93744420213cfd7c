#pragma once
// The immediate-mode GUI backend that measures and draws labels with the text engine.
//
// Labels of a GUI pass are queued as they come and drawn over the screen in one pass (a draw per
// atlas page) at the end of the pass: Loop::OnGUI, after every component's OnGUI. The render
// pipeline keeps the frame open until the end of the frame, so the labels land over the frame's
// cameras and canvases. Labels are laid out top-left aligned in their rect and cut to it; rich text
// colour tags recolour their glyphs. A style without a font uses "NotoSans-Regular SDF", a size of 0
// means 13 pixels. Layouts of labels that stay the same from frame to frame are kept. Main thread only.

#include "host/gui/ImGui.h"
#include "host/ui/CanvasBatch.h"
#include "services/text/TextTypes.h"

#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace Services::Text {

class ImGuiTextBackend : public Host::Gui::Backend {
public:
    static constexpr int kDefaultFontSize = 13;

    void Label(const Host::Gui::Rect& rect, std::string_view text, const Host::Gui::GUIStyle& style) override;
    // Height of the lines of `content` (markup removed when the style has rich text) at `width`.
    float CalcHeight(const Host::Gui::GUIStyle& style, std::string_view content, float width) const override;

    // Draws the queued labels in one pass when the renderer is in a frame, then empties the queue.
    void Flush();
    size_t pendingLabels() const { return m_pending.size(); }
    // The batches of the last Flush.
    const Host::CanvasBatcher& lastBatches() const { return m_batcher; }

    // Makes a backend the current GUI backend and flushes it at every Loop::OnGUI.
    static std::shared_ptr<ImGuiTextBackend> Install();
    // Stops flushing and restores the recording backend when this one is current.
    static void Uninstall();

private:
    struct Pending {
        Host::Gui::Rect rect;
        const TextLayout* layout;
    };
    struct Cached {
        TextLayout layout;
        bool used = false;
    };
    static TextSettings SettingsFor(const Host::Gui::GUIStyle& style);
    const TextLayout& LayoutFor(const Host::Gui::Rect& rect, std::string_view text,
                                const Host::Gui::GUIStyle& style);
    std::vector<Pending> m_pending;
    std::unordered_map<std::string, Cached> m_layouts;
    Host::CanvasBatcher m_batcher;
    Host::UIMesh m_mesh;
};

} // namespace Services::Text
