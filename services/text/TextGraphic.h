#pragma once
// The plain text graphic of a canvas: a string laid out by the text engine in the rect transform's
// rect, drawn with the "UIText" signed-distance-field material.
//
// Text that went through the localization's right-to-left fix is already in display order and must
// not be reordered again: set visualOrder with such text. SetTranslation does so by itself, so a text
// showing a translated term is right in every language. Plain assignment leaves visualOrder as it is.
// The layout is made again only when the text, a setting or the rect's size changed since it was
// last drawn or measured. Main thread only.

#include "host/ui/Graphic.h"
#include "services/text/FontRegistry.h"
#include "services/text/TextTypes.h"

#include <memory>
#include <string>
#include <string_view>

namespace Services::Text {

// Values match the host's horizontal and vertical wrap mode enumerations.
enum class HorizontalWrapMode { Wrap = 0, Overflow = 1 };
enum class VerticalWrapMode { Truncate = 0, Overflow = 1 };

class TextGraphic : public Host::Graphic {
public:
    TextGraphic();

    std::string text;
    std::string font = FontRegistry::kDefaultFont; // font resource name; an unknown one shows the default
    float fontSize = 14;                           // pixels (canvas units) per em
    FontStyle fontStyle = FontStyle::Normal;
    TextAnchor alignment = TextAnchor::UpperLeft;
    HorizontalWrapMode horizontalOverflow = HorizontalWrapMode::Wrap; // Wrap breaks lines at the rect's width
    VerticalWrapMode verticalOverflow = VerticalWrapMode::Truncate;   // Truncate drops lines below the rect
    float lineSpacing = 1;
    bool resizeTextForBestFit = false; // the largest whole size in [min, max] that fits the rect
    int resizeTextMinSize = 10;
    int resizeTextMaxSize = 40;
    // The text is in display order already (the right-to-left fix was applied): glyphs go left to
    // right as given, without bidirectional reordering.
    bool visualOrder = false;

    // Sets the text (marks the geometry dirty).
    void SetText(std::string value);
    // Shows the current language's text of `term` (LocalizationManager::GetTranslation); visualOrder
    // is set when the right-to-left fix put it in display order.
    void SetTranslation(std::string_view term, bool fixForRTL = true);

    // Width of the text on one line at fontSize (no wrapping), trailing spaces left out.
    float preferredWidth() const;
    // Height of its lines at fontSize, wrapped at the rect's width when horizontalOverflow is Wrap.
    float preferredHeight() const;

    // The engine settings these fields give.
    TextSettings settings() const;
    // The layout in the current rect, origin at the rect's bottom-left corner (made now if out of date).
    const TextLayout& layout();

    void OnPopulateMesh(Host::UIMesh& mesh) override;
    std::shared_ptr<Host::Material> defaultMaterial() const override;

private:
    struct Cache;
    std::shared_ptr<Cache> m_cache;
};

} // namespace Services::Text
