#pragma once
// The style of text views: font, material, colour and the text graphic's layout settings.
//
// The first TextStyle made creates the class-wide default font every later one starts with: the
// system sans-serif font the font registry gives for "arial". Fonts here are size-free (signed
// distance fields), so the size a dynamic font is made at has no counterpart; fontSize sets it.

#include "host/Math.h"
#include "services/text/TextGraphic.h"
#include "services/text/TextTypes.h"
#include "ui/core/styles/StyleBase.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace Host {
class Material;
}

namespace Halcyra::UI {

class TextStyle : public StyleBase {
public:
    explicit TextStyle(std::string name = {});

    // Not stored (loaded from fontPath / materialPath, restored from colorBytes).
    std::shared_ptr<Services::Text::Font> font;
    std::shared_ptr<Host::Material> material;
    Host::Color color{0, 0, 0, 1};
    // Stored.
    Services::Text::FontStyle fontStyle = Services::Text::FontStyle::Normal;
    Services::Text::TextAnchor alignment = Services::Text::TextAnchor::MiddleLeft;
    Services::Text::HorizontalWrapMode horizontalOverflow = Services::Text::HorizontalWrapMode::Overflow;
    Services::Text::VerticalWrapMode verticalOverflow = Services::Text::VerticalWrapMode::Overflow;
    float lineSpacing = 1;
    int32_t fontSize = 0;
    int32_t resizeTextMaxSize = 0;
    int32_t resizeTextMinSize = 0;
    bool alignByGeometry = false;
    bool resizeTextForBestFit = true;

    // The font every style starts with (made by the first construction).
    static std::shared_ptr<Services::Text::Font> defaultFont();

    const std::string& fontPath() const { return m_fontPath; }
    const std::string& materialPath() const { return m_materialPath; }
    const std::vector<std::uint8_t>& colorBytes() const { return m_colorBytes; }

    // Only on a VidaText: font, material, colour, font style, alignment, overflows, line spacing,
    // font size and best-fit sizes and flag. The text graphic lays glyphs out by their metrics
    // always, so alignByGeometry has nothing to set there.
    void ApplyTo(Host::Graphic* graphic) override;
    // The same settings into `other`; not the name, the paths or colorBytes.
    void CopyTo(TextStyle& other) const;
    // The font and material named by non-empty paths; an empty path keeps the current object.
    void LoadResources() override;
    // The colour from colorBytes, when they hold data.
    void OnAfterDeserialize() override;

private:
    friend struct TextStyleFields;
    std::string m_fontPath;
    std::string m_materialPath;
    std::vector<std::uint8_t> m_colorBytes;
};

} // namespace Halcyra::UI
