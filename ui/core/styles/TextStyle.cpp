/*
 * Carries one set of text settings to VidaText graphics, to other styles and back from storage,
 * and keeps the default font that new styles share. The constructor gives a style that font,
 * LoadResources replaces it when a font path is stored, and OnAfterDeserialize restores the
 * colour. ApplyTo then passes the current values on.
 */
#include "ui/core/styles/TextStyle.h"

#include "host/World.h"
#include "services/text/FontRegistry.h"
#include "ui/controls/VidaText.h"
#include "ui/core/styles/StyleResources.h"

namespace Halcyra::UI {

namespace {
// The flag is kept apart from the pointer so that a null result from the registry also counts as
// made and is not asked for again by each new style.
struct DefaultFont {
    bool made = false;
    std::shared_ptr<Services::Text::Font> font;
};
DefaultFont& Default() {
    static DefaultFont value;
    return value;
}
// Drops the font at a world reset, and the next style constructed fetches it again; styles that
// already exist keep their own pointer.
Host::WorldReset reset{"Halcyra.UI.TextStyle", [] { Default() = {}; }};
} // namespace

// Null until the first style is constructed, and again after a reset: this getter does not fetch
// the font.
std::shared_ptr<Services::Text::Font> TextStyle::defaultFont() {
    return Default().font;
}

TextStyle::TextStyle(std::string name) : StyleBase(std::move(name)) {
    DefaultFont& d = Default();
    if (!d.made) {
        d.made = true;
        d.font = Services::Text::FontRegistry::Get("arial");
    }
    font = d.font;
}

void TextStyle::ApplyTo(Host::Graphic* graphic) {
    auto* text = dynamic_cast<VidaText*>(graphic);
    if (!text) return;
    // The graphic takes the font by name, so a style without a font passes the registry's default
    // name instead.
    text->font = font ? font->name() : Services::Text::FontRegistry::kDefaultFont;
    text->material = material;
    text->color = color;
    text->fontStyle = fontStyle;
    text->alignment = alignment;
    text->horizontalOverflow = horizontalOverflow;
    text->verticalOverflow = verticalOverflow;
    text->lineSpacing = lineSpacing;
    text->fontSize = static_cast<float>(fontSize);
    text->resizeTextMaxSize = resizeTextMaxSize;
    text->resizeTextMinSize = resizeTextMinSize;
    text->resizeTextForBestFit = resizeTextForBestFit;
    text->SetAllDirty();
}

void TextStyle::CopyTo(TextStyle& other) const {
    other.font = font;
    other.material = material;
    other.color = color;
    other.fontStyle = fontStyle;
    other.alignment = alignment;
    other.horizontalOverflow = horizontalOverflow;
    other.verticalOverflow = verticalOverflow;
    other.lineSpacing = lineSpacing;
    other.fontSize = fontSize;
    other.resizeTextMaxSize = resizeTextMaxSize;
    other.resizeTextMinSize = resizeTextMinSize;
    other.alignByGeometry = alignByGeometry;
    other.resizeTextForBestFit = resizeTextForBestFit;
}

void TextStyle::LoadResources() {
    if (!m_fontPath.empty()) font = Services::Text::FontRegistry::Get(m_fontPath);
    if (!m_materialPath.empty()) material = StyleResources::LoadMaterial(m_materialPath);
}

void TextStyle::OnAfterDeserialize() {
    if (m_colorBytes.empty()) return;
    if (auto decoded = StyleResources::ReadColor(m_colorBytes, "TextStyle \"" + name + "\""))
        color = *decoded;
}

} // namespace Halcyra::UI
